/*
 * Steps a gameplay state on a started test bed and uses a running fade as the measure of its work:
 * a full step takes GetStepMs off the fade, while the step that reads the version leaves it alone.
 * The done flag lives in the Game and the pending flag in the state, so a new state can tell that
 * the check was already made. The configuration is static and is reset after each test.
 */
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "online/ZoltPlayerSereverConfig.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

namespace {

// The fade has to outlast the two steps a test counts.
constexpr int32_t FadeMs = 400;

class GameVersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = &bed.Start();
        play.StartFade(1, FadeMs, 1.0f);
    }
    void TearDown() override { ZoltPlayerSereverConfig::Reset(); }

    GameTestBed bed;
    Game* game = nullptr;
    GS_GamePlay play;
};

TEST_F(GameVersionCheckTest, TheStepAfterTheConfigurationOnlyReadsTheVersion) {
    play.Update();
    EXPECT_EQ(play.GetFadeMs(), FadeMs - game->GetStepMs()) << "no configuration yet: a step";
    EXPECT_FALSE(game->versionCheckDone);

    ZoltPlayerSereverConfig::Configure("1.0.4");
    play.Update();
    EXPECT_TRUE(game->versionCheckDone);
    EXPECT_TRUE(play.IsVersionCheckPending());
    EXPECT_EQ(play.GetFadeMs(), FadeMs - game->GetStepMs()) << "the rest of that step is skipped";

    play.Update();
    EXPECT_FALSE(play.IsVersionCheckPending());
    EXPECT_EQ(play.GetFadeMs(), FadeMs - 2 * game->GetStepMs()) << "once only";
}

TEST_F(GameVersionCheckTest, ADoneCheckIsNotRepeatedByANewState) {
    game->versionCheckDone = true;
    ZoltPlayerSereverConfig::Configure("1.0.4");
    play.Update();
    EXPECT_FALSE(play.IsVersionCheckPending());
    EXPECT_EQ(play.GetFadeMs(), FadeMs - game->GetStepMs());
}

} // namespace
