// The share dialog's host calls through the game's popup services reach the host's stand-ins:
// the e-mail and SMS composers with their parameters in order, the toast, the portal launch
// with the host's code of the language, and the network state the host answers.
#include "app/android/Bridge.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GamePopupServices.h"
#include "game/characters/ControllerMath.h"
#include "gui/menus/ShareSettings.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {
class PopupShareHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(
            JvmHarness::Env(), JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game"));
        JvmHarness::ResetCalls();
    }
    GamePopupServices services;
};
} // namespace

TEST_F(PopupShareHostTest, TheComposersGetTheirTextsInOrderWithTheLabelLine) {
    ShareSettings settings;
    settings.links[0].link = "https://s.example/g";
    services.PostEmail("title", "text", settings.LabelLineOf("1851").c_str());
    services.PostSms("sms", settings.LinkOf("1851").c_str());
    EXPECT_EQ(JvmHarness::CallArgs("Game.PostEmail"),
              "title|text|Google Market: https://s.example/g");
    EXPECT_EQ(JvmHarness::CallArgs("Game.PostSms"), "sms|https://s.example/g");
    // A game id outside the table: an empty line and an empty link.
    services.PostEmail("title", "text", settings.LabelLineOf("77").c_str());
    EXPECT_EQ(JvmHarness::CallArgs("Game.PostEmail"), "title|text|");
}

TEST_F(PopupShareHostTest, TheNetworkStateToastAndPortalLaunchAreTheHosts) {
    JvmHarness::SetInt("Game.IsInternetAvaliable", 0);
    EXPECT_FALSE(services.IsInternetAvailable());
    JvmHarness::SetInt("Game.IsInternetAvaliable", 1);
    EXPECT_TRUE(services.IsInternetAvailable());
    services.ShowToast("offline");
    EXPECT_EQ(JvmHarness::CallArgs("Game.showToast"), "offline");
    // Language 5 launches the portal with the host's code 8.
    services.LaunchQVLive(PromotionHostCode(5));
    EXPECT_EQ(JvmHarness::CallArgs("Game.launchQVLive"), "8");
}

TEST_F(PopupShareHostTest, TheBannerIsHiddenOnceBeforeAComposer) {
    GS_GamePlay::adBannerShown = true;
    EXPECT_TRUE(services.IsAdBannerShown());
    services.HideAdBanner();
    services.HideAdBanner();
    EXPECT_FALSE(GS_GamePlay::adBannerShown);
    EXPECT_EQ(JvmHarness::CallCount("Game.hideAds"), 1);
}
