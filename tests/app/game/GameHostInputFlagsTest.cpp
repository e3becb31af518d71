// The host's input flags reach the game at the next frame: a device with a slide-out game pad
// (either compact-device answer) drives the game with its hardware pad, and the touch pad's mode
// is the one the host last set; the menus then take hardware keys.
#include "app/android/GlueState.h"
#include "app/game/Game.h"
#include "app/game/GameMenuServices.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

namespace {

class GameHostInputFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { game = &bed.Start(); }
    void TearDown() override {
        glueZeusDevice.store(0);
        glueDocomoZeusDevice.store(0);
        glueTouchPadMode.store(0);
        bed.Stop();
    }
    void Frame() {
        bed.clock.AdvanceMs(Game::NominalStepMs);
        game->Tick();
    }

    GameTestBed bed;
    Game* game = nullptr;
};

} // namespace

TEST_F(GameHostInputFlagsTest, TheHostsFlagsReachTheGameAtTheNextFrame) {
    GameMenuServices menus;
    Frame();
    EXPECT_FALSE(game->hardwarePadInUse);
    EXPECT_EQ(game->touchPadMode, 0);
    EXPECT_EQ(menus.GetInputMode(), 0);

    const struct {
        int zeus, docomo, touchPad;
        bool pad;
    } rows[] = {
        {1, 0, 0, true}, {0, 1, 1, true}, {1, 1, 1, true}, {0, 0, 1, false}, {0, 0, 0, false}};
    for (const auto& row : rows) {
        glueZeusDevice.store(row.zeus);
        glueDocomoZeusDevice.store(row.docomo);
        glueTouchPadMode.store(row.touchPad);
        Frame();
        EXPECT_EQ(game->hardwarePadInUse, row.pad) << row.zeus << row.docomo;
        EXPECT_EQ(game->touchPadMode, row.touchPad) << row.zeus << row.docomo;
        EXPECT_EQ(menus.GetInputMode(), row.pad ? 1 : 0) << row.zeus << row.docomo;
    }

    // A flag the game set itself stays until the host's answer changes.
    game->hardwarePadInUse = true;
    Frame();
    EXPECT_TRUE(game->hardwarePadInUse);
}
