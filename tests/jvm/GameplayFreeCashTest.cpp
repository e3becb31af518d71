// The gameplay state's free-cash offers reach the host's Java methods: asked for when the state
// is made, then its readiness and showing them.
#include "app/android/Bridge.h"
#include "app/game/GS_GamePlay.h"
#include "gui/InterfaceManager.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {

TEST(GameplayFreeCashTest, ReadinessIsTheHostsAnswerAndShowingLoadsThenShowsTheOffers) {
    BridgeSetJavaVM(JvmHarness::Vm());
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(
        JvmHarness::Env(), JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game"));
    JvmHarness::ResetCalls();
    InterfaceManager menus;
    // Made as the loader makes it: the offers are asked for at once, ready or not.
    GS_GamePlay gameplay;
    EXPECT_EQ(JvmHarness::CallCount("Game.loadFreeCash"), 1);
    EXPECT_EQ(JvmHarness::CallCount("Game.showFreeCash"), 0);
    for (const bool ready : {false, true}) {
        JvmHarness::SetBoolean("Game.checkFreeCashReady", ready);
        EXPECT_EQ(gameplay.IsFreeCashReady(), ready);
    }
    gameplay.ShowFreeCashOffers();
    // Without a game the language index is the first.
    EXPECT_EQ(JvmHarness::CallArgs("Game.loadFreeCash"), "0");
    EXPECT_EQ(JvmHarness::CallCount("Game.loadFreeCash"), 2);
    EXPECT_EQ(JvmHarness::CallCount("Game.showFreeCash"), 1);
}

} // namespace
