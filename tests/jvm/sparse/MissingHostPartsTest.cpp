// The host classes on this class path lack methods (push), and the bundle, storage-utility,
// device and installer classes are missing altogether: every wrapper stays silent.
#include "app/android/Bridge.h"
#include "app/android/Bundle.h"
#include "app/android/C2DMAndroidUtils.h"
#include "app/android/CGameConfig.h"
#include "app/android/HostMethods.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

extern "C" JNIEXPORT void JNICALL
Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(JNIEnv* env,
                                                                                     jclass cls);

namespace {
class MissingHostParts : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        BridgeSetJavaVM(JvmHarness::Vm());
        BridgeForgetFolders();
        static jclass push = JvmHarness::Class(
            "com/quorvel/android/KTPA/QuorvRVDN/PushNotification/C2DMAndroidUtils");
        ASSERT_NE(push, nullptr);
        Java_com_quorvel_android_KTPA_QuorvRVDN_PushNotification_C2DMAndroidUtils_nativeInit(
            JvmHarness::Env(), push);
        JvmHarness::ResetCalls();
    }
};
} // namespace

TEST_F(MissingHostParts, PushMethodsThatExistAreCalledAndMissingOnesAreSkipped) {
    EXPECT_EQ(C2DMAndroidUtils::SetOfflineDeviceCredential(), 1);
    JvmHarness::SetInt("C2DMAndroidUtils.HasPushNotification", 3);
    EXPECT_EQ(C2DMAndroidUtils::HasPushNotification(), 3);
    EXPECT_EQ(C2DMAndroidUtils::SendPushToMyself(nullptr, "60", "remind_play"), "");
    EXPECT_EQ(C2DMAndroidUtils::DeletePush("message-1"), 0);
    EXPECT_EQ(C2DMAndroidUtils::GetTokenID(), "");
    EXPECT_EQ(C2DMAndroidUtils::GetBundleData(), nullptr);
    C2DMAndroidUtils::ShowAlert();
    EXPECT_EQ(JvmHarness::CallCount("C2DMAndroidUtils.SetOfflineDeviceCredential"), 1);
    EXPECT_TRUE(AndroidLogContains("GAME", "C2DMAndroidUtils.SendPushToMyself not available"));
    EXPECT_FALSE(JvmHarness::Env()->ExceptionCheck());
}

TEST_F(MissingHostParts, MissingBundleClassLeavesTheWrappersSilent) {
    EXPECT_TRUE(AndroidLogContains("GAME", "class android/os/Bundle not found"));
    AndroidLogClearCapture();
    BundleInit(); // tries again, finds nothing again
    EXPECT_TRUE(AndroidLogContains("GAME", "class android/os/Bundle not found"));
    EXPECT_EQ(BundleNew(), nullptr);
    EXPECT_EQ(BundleGetInt("k", nullptr), -1);
    EXPECT_FALSE(BundleContainsKey("k", nullptr));
    EXPECT_EQ(JvmHarness::CallCount("Bundle.<init>"), 0);
}

TEST_F(MissingHostParts, MissingUtilityClassesGiveTheDefaults) {
    EXPECT_EQ(BridgeGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN");
    EXPECT_EQ(BridgeGetSaveFolder(), "/data/data/com.quorvel.android.KTPA.QuorvRVDN");
    EXPECT_EQ(BridgeGetUserAgent(), "");
    EXPECT_FALSE(JvmHarness::Env()->ExceptionCheck());
}

extern "C" JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*,
                                                                                          jclass);

TEST_F(MissingHostParts, MissingGameMethodsLeaveTheirWrappersSilent) {
    static jclass game = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    JvmHarness::SetText("Game.GetPhoneManufacturer", "Quorvel");
    JvmHarness::SetText("Game.getSDFolder", "/sdcard/game");
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JvmHarness::Env(), game);
    EXPECT_TRUE(HostHasMethod(HostMethod::HostGetPhoneManufacturer));
    EXPECT_FALSE(HostHasMethod(HostMethod::HostGetPhoneModel));
    EXPECT_FALSE(HostHasMethod(HostMethod::HostShowAds));
    EXPECT_STREQ(CGameConfig::GetManufacturerBuffer(), "Quorvel");
    EXPECT_STREQ(CGameConfig::GetModelBuffer(), "");
    EXPECT_EQ(*CGameConfig::GetCPUFreqPtr(), 0.0f);

    EXPECT_EQ(HostShowAds(6, 1, 2), 6);
    EXPECT_EQ(HostGetPhoneLanguage(), 0);
    EXPECT_EQ(HostCheckFreeCashReady(), 0);
    HostHideAds();
    HostSetProgress(1);
    HostExit();
    HostOpenBrowser("http://example.org/");
    EXPECT_EQ(HostGetSDFolder(), "/sdcard/game");
    EXPECT_EQ(JvmHarness::CallCount("Game.getSDFolder"), 1);
    EXPECT_EQ(JvmHarness::CallCount("Game.GetPhoneManufacturer"), 1);
    EXPECT_FALSE(JvmHarness::Env()->ExceptionCheck());
}
