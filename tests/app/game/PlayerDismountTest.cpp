// Getting the player off a vehicle when no side is free, in the demo level: the game's player
// controller takes the player off and ends the saddle aim; a player the controller does not
// control gets off by itself.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class PlayerDismountTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
        controller = PlayerController::GetInstance();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->GetControlledPlayer(), player);
    }

    Player* player = nullptr;
    PlayerController* controller = nullptr;
};

} // namespace

TEST_F(PlayerDismountTest, TheControllerTakesItsPlayerOffWhenNoSideIsFree) {
    Vehicle horse;
    player->Mount(&horse);
    ASSERT_TRUE(player->IsRiding());
    controller->ridingAim = true;
    const int32_t exits = controller->aimModeExits;
    player->OnMountKilled();
    EXPECT_FALSE(player->IsRiding());
    EXPECT_FALSE(controller->ridingAim);
    EXPECT_EQ(controller->aimModeExits, exits + 1);

    Player stranger;
    stranger.Mount(&horse);
    stranger.OnMountKilled();
    EXPECT_FALSE(stranger.IsRiding());
    EXPECT_EQ(controller->aimModeExits, exits + 1);
}
