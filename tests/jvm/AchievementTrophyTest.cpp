// An unlock reaches the host's trophy method through the game's services, with the trophy
// index of the achievement rather than the achievement's own index.
#include "app/android/Bridge.h"
#include "app/game/GameQuestServices.h"
#include "game/quests/AchievementManager.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {

class AchievementTrophyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The VM and the native init come first, because the unlock has to reach a Java method
        // through them. The reset after them drops whatever calls the init recorded, and the
        // services are installed last.
        BridgeSetJavaVM(JvmHarness::Vm());
        static jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JvmHarness::Env(), game);
        JvmHarness::ResetCalls();
        QuestServices::Install(std::make_unique<GameQuestServices>());
    }
    void TearDown() override { QuestServices::Install(nullptr); }

    AchievementManager achievements;
};

TEST_F(AchievementTrophyTest, AnUnlockSendsItsTrophyIndexOnce) {
    // Expected indices are text because the harness records arguments as strings. Achievements 19
    // and 45 both give "0", so a trophy index does not identify one achievement.
    const std::pair<int32_t, const char*> cases[] = {{0, "2"}, {9, "3"}, {19, "0"}, {45, "0"}};
    for (const auto& [n, trophy] : cases) {
        JvmHarness::ResetCalls();
        ASSERT_TRUE(achievements.Unlock(n));
        EXPECT_EQ(JvmHarness::CallCount("Game.notifyTrophy"), 1) << n;
        EXPECT_EQ(JvmHarness::CallArgs("Game.notifyTrophy"), trophy) << n;
    }
    JvmHarness::ResetCalls();
    // Achievement 0 was unlocked in the loop on this same manager, so this repeat must stay
    // silent.
    achievements.Unlock(0);
    EXPECT_EQ(JvmHarness::CallCount("Game.notifyTrophy"), 0) << "already unlocked";
}

} // namespace
