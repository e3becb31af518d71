// The promotion screen reaches the host's stand-in with the host's code of the game's language.
#include "app/game/Promotion.h"
#include "app/android/Bridge.h"
#include "app/game/Game.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

TEST(PromotionTest, TheHostGetsTheCodeOfTheCurrentLanguage) {
    BridgeSetJavaVM(JvmHarness::Vm());
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(
        JvmHarness::Env(), JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game"));
    Game game;
    // Languages 5, 6 and 8 become 8, 5 and 6, while 0 and 9 keep their number. 12 gives 0. The
    // language is streamed on failure to tell which pair broke.
    const struct {
        int32_t language, code;
    } cases[] = {{5, 8}, {6, 5}, {8, 6}, {0, 0}, {9, 9}, {12, 0}};
    for (const auto& k : cases) {
        game.language = k.language;
        // Leaves only this round's launch on record, so an earlier code cannot satisfy the check.
        JvmHarness::ResetCalls();
        LaunchPromotion();
        EXPECT_EQ(JvmHarness::CallArgs("Game.launchIGP"), std::to_string(k.code)) << k.language;
    }
}
