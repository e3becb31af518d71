#include "app/android/HostMethods.h"
#include "app/android/Bridge.h"
#include "app/android/CGameConfig.h"
#include "app/android/GlueState.h"
#include "app/android/JniStaticMethods.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
JNIEXPORT jint JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeCanInterrupt(JNIEnv*,
                                                                                       jclass);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeGetInfo(JNIEnv*, jclass,
                                                                                  jstring, jstring,
                                                                                  jstring, jstring,
                                                                                  jstring);
JNIEXPORT jint JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer(
    JNIEnv*, jclass, jobject, jobject, jboolean);
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeKeyboardEnabled(JNIEnv*,
                                                                                          jclass,
                                                                                          jint);
}

namespace {
jclass GameClass() {
    static jclass cls = JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game");
    return cls;
}

class HostMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        JvmHarness::ResetCalls();
        AndroidLogClearCapture();
    }
    void InitGame() {
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JvmHarness::Env(), GameClass());
    }
};
} // namespace

TEST_F(HostMethodsTest, NativeInitFindsEveryMethodAndFillsTheDeviceProfile) {
    JvmHarness::SetText("Game.GetPhoneManufacturer",
                        "Quorvel Devices Incorporated of Somewhere Far");
    JvmHarness::SetText("Game.GetPhoneModel", "QX-1");
    JvmHarness::SetText("Game.GetPhoneCPUName", "ARMv7 Processor rev 9 (v7l)");
    JvmHarness::SetFloat("Game.GetPhoneCPUFreq", 1200000.0f);
    JvmHarness::SetText("Game.GetPhoneGPUName", "Adreno (TM) 205");
    InitGame();
    for (int i = 0; i < HostMethod::Count; ++i)
        EXPECT_TRUE(HostHasMethod(HostMethod::Id(i))) << HostMethods[i].name;
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: Game_nativeInit"));
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: JNIEnv 0x"));

    const CGameConfig* config = CGameConfig::GetInstance();
    EXPECT_STREQ(config->m_sManufacturer, "Quorvel Devices Incorporated of Somewhe"); // 39
    EXPECT_STREQ(config->m_sModel, "QX-1");
    EXPECT_STREQ(config->m_sCPUName, "ARMv7 Processor rev 9 (v7l)");
    EXPECT_EQ(config->m_fCPUFreq, 1200000.0f);
    EXPECT_STREQ(config->m_sGPUName, "Adreno (TM) 205");
    EXPECT_TRUE(AndroidLogContains("GAME", "1200000.000000"));
    EXPECT_TRUE(AndroidLogContains("GAME", "QX-1"));
    // The device profile is read in table order and nothing else is called.
    EXPECT_EQ(JvmHarness::CallCount("Game.GetPhoneModel"), 1);
    EXPECT_EQ(JvmHarness::CallCount("Game.isZeusDevice"), 0);
}

TEST_F(HostMethodsTest, NullDeviceTextsLeaveTheProfileAlone) {
    InitGame();
    strcpy(CGameConfig::GetModelBuffer(), "kept");
    JvmHarness::SetText("Game.GetPhoneModel", nullptr);
    InitGame();
    EXPECT_STREQ(CGameConfig::GetModelBuffer(), "kept");
}

TEST_F(HostMethodsTest, WrappersPassTheirArgumentsAndAnswers) {
    InitGame();
    JvmHarness::ResetCalls();
    JvmHarness::SetInt("Game.isZeusDevice", 1);
    JvmHarness::SetInt("Game.isDocomoZeusDevice", 0);
    JvmHarness::SetInt("Game.IsInternetAvaliable", 1);
    JvmHarness::SetInt("Game.GetPhoneLanguage", 6);
    JvmHarness::SetInt("Game.gameLunchedfromPN", 1);
    JvmHarness::SetText("Game.getSDFolder", "/sdcard/quorvel/games/QuorvRVDN/data");
    JvmHarness::SetBoolean("Game.checkFreeCashReady", true);
    EXPECT_EQ(HostIsZeusDevice(), 1);
    EXPECT_EQ(HostIsDocomoZeusDevice(), 0);
    EXPECT_EQ(HostIsInternetAvaliable(), 1);
    EXPECT_EQ(HostGetPhoneLanguage(), 6);
    EXPECT_EQ(HostGameLunchedfromPN(), 1);
    EXPECT_EQ(HostGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN/data");
    EXPECT_EQ(HostCheckFreeCashReady(), 1);
    HostOpenBrowser("http://example.org/");
    HostPostSms("ride", "link");
    HostPostEmail("subject", "body", "Google Market: link");
    HostShowToast("toast");
    HostLaunchQVLive(3);
    HostNotifyTrophy(12);
    HostTouchTwitter();
    HostTouchFacebook();
    HostLaunchIGP(2);
    HostRestoreManageditems();
    HostHideAds();
    HostLoadFreeCash(4);
    HostShowFreeCash();
    HostSetProgress(1);
    HostExit();

    EXPECT_EQ(JvmHarness::CallArgs("Game.openBrowser"), "http://example.org/");
    EXPECT_EQ(JvmHarness::CallArgs("Game.PostSms"), "ride|link");
    EXPECT_EQ(JvmHarness::CallArgs("Game.PostEmail"), "subject|body|Google Market: link");
    EXPECT_EQ(JvmHarness::CallArgs("Game.showToast"), "toast");
    EXPECT_EQ(JvmHarness::CallArgs("Game.launchQVLive"), "3");
    EXPECT_EQ(JvmHarness::CallArgs("Game.notifyTrophy"), "12");
    EXPECT_EQ(JvmHarness::CallArgs("Game.launchIGP"), "2");
    EXPECT_EQ(JvmHarness::CallArgs("Game.loadFreeCash"), "4");
    EXPECT_EQ(JvmHarness::CallArgs("Game.SetProgress"), "1");
    for (const char* name : {"Game.TouchTwitter", "Game.TouchFacebook", "Game.RestoreManageditems",
                             "Game.hideAds", "Game.showFreeCash", "Game.Exit"})
        EXPECT_EQ(JvmHarness::CallCount(name), 1) << name;
    EXPECT_TRUE(AndroidLogContains("GAME", "GLUE: nativeExit - THIS WILL NOT GET CALLED"));
}

TEST_F(HostMethodsTest, AdvertisementKindsAreRemapped) {
    InitGame();
    JvmHarness::ResetCalls();
    const int cases[][2] = {{6, 5}, {8, 6}, {5, 8}, {1, 1}, {7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(HostShowAds(c[0], 10, 20), c[1]);
        EXPECT_EQ(JvmHarness::CallArgs("Game.showAds"), std::to_string(c[1]) + "|10|20");
    }
}

TEST_F(HostMethodsTest, WrappersCalledFromANativeThreadUseItsEnvironment) {
    InitGame();
    JvmHarness::ResetCalls();
    std::thread worker([] { HostShowToast("from a worker"); });
    worker.join();
    EXPECT_EQ(JvmHarness::CallArgs("Game.showToast"), "from a worker");
    EXPECT_NE(JvmHarness::CallThread("Game.showToast"), "main");
}

TEST_F(HostMethodsTest, InfoTextsAreKeptAndTheIdentifiersNeverLogged) {
    JNIEnv* env = JvmHarness::Env();
    jstring texts[5];
    const char* values[5] = {"a", "device-1234", "c", "d", "01:23:45:67:89:ab"};
    for (int i = 0; i < 5; ++i) texts[i] = env->NewStringUTF(values[i]);
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeGetInfo(env, GameClass(), texts[0], texts[1],
                                                               texts[2], texts[3], texts[4]);
    for (jstring t : texts) env->DeleteLocalRef(t);
    EXPECT_EQ(GetDeviceIdentifier(), "device-1234");
    EXPECT_EQ(GetMacAddress(), "01:23:45:67:89:ab");
    EXPECT_EQ(GlueDeviceInfo(2), "c");
    for (const AndroidLogLine& line : AndroidLogCapture()) {
        EXPECT_EQ(line.text.find("device-1234"), std::string::npos);
        EXPECT_EQ(line.text.find("01:23:45"), std::string::npos);
    }
}

TEST_F(HostMethodsTest, SmallExports) {
    JNIEnv* env = JvmHarness::Env();
    EXPECT_EQ(Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeCanInterrupt(env, GameClass()), 1);
    Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeKeyboardEnabled(env, GameClass(), 1);
    EXPECT_EQ(glueKeyboardEnabled.load(), 1);

    jclass viewRootClass = JvmHarness::Class("android/view/ViewRoot");
    jobject viewRoot = env->AllocObject(viewRootClass);
    EXPECT_EQ(Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer(
                  env, GameClass(), nullptr, viewRoot, JNI_TRUE),
              1);
    EXPECT_EQ(JvmHarness::CallArgs("ViewRoot.setProcessPositionEvents"), "true");
    EXPECT_EQ(glueTouchPadMode.load(), 1);
    JvmHarness::SetText("ViewRoot.setProcessPositionEvents", "throw");
    EXPECT_EQ(Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer(
                  env, GameClass(), nullptr, viewRoot, JNI_FALSE),
              0);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(AndroidLogContains("GAME", "setProcessPositionEvents() threw exception!"));
    EXPECT_EQ(glueTouchPadMode.load(), 1); // a failed call leaves the mode as it was
    EXPECT_EQ(Java_com_quorvel_android_KTPA_QuorvRVDN_Game_processTouchpadAsPointer(
                  env, GameClass(), nullptr, nullptr, JNI_TRUE),
              0);
    env->DeleteLocalRef(viewRoot);
}

// The host's activity made again looks the same class up a second time while other threads may
// be calling through the class reference they already read: that reference stays valid.
TEST_F(HostMethodsTest, ALaterLookupOfTheSameClassKeepsTheHeldReference) {
    JNIEnv* env = JvmHarness::Env();
    const HostMethodName row[1] = {{"isZeusDevice", "()I"}};
    JniStaticMethods<1> table(row, {[] { return JvmHarness::Env(); }, nullptr, false});
    table.LookUp(env, GameClass());
    jclass held;
    jmethodID id;
    ASSERT_TRUE(table.Get(0, held, id));
    table.LookUp(env, GameClass());
    jclass now;
    jmethodID again;
    ASSERT_TRUE(table.Get(0, now, again));
    EXPECT_EQ(now, held);
    JvmHarness::SetInt("Game.isZeusDevice", 3);
    EXPECT_EQ(env->CallStaticIntMethod(held, id), 3);
    EXPECT_FALSE(env->ExceptionCheck());
}

namespace {
struct MissRecord {
    int environmentAsked = 0;
    int misses = 0;
    bool environmentMissing = false;
} record;

JNIEnv* NoEnvironment() {
    ++record.environmentAsked;
    return nullptr;
}

void RecordMiss(int, bool environmentMissing) {
    ++record.misses;
    record.environmentMissing = environmentMissing;
}
} // namespace

// A call that cannot be made answers the default and reports why; a bridge that checks its
// methods first asks for no environment (which may attach the thread) before its lookup.
TEST_F(HostMethodsTest, ACallThatCannotBeMadeReportsWhyInTheBridgesOrder) {
    const HostMethodName row[1] = {{"isZeusDevice", "()I"}};
    JvmHarness::SetInt("Game.isZeusDevice", 3);
    record = {};
    JniStaticMethods<1> methodsFirst(row, {NoEnvironment, RecordMiss, true});
    EXPECT_EQ(methodsFirst.CallInt(0), 0);
    EXPECT_EQ(record.environmentAsked, 0);
    EXPECT_EQ(record.misses, 1);
    EXPECT_FALSE(record.environmentMissing);
    methodsFirst.LookUp(JvmHarness::Env(), GameClass());
    EXPECT_EQ(methodsFirst.CallInt(0), 0);
    EXPECT_EQ(record.environmentAsked, 1);
    EXPECT_TRUE(record.environmentMissing);

    JniStaticMethods<1> environmentFirst(row, {NoEnvironment, RecordMiss, false});
    EXPECT_FALSE(environmentFirst.CallVoid(0));
    EXPECT_EQ(record.environmentAsked, 2);
    EXPECT_EQ(record.misses, 3);
    EXPECT_TRUE(record.environmentMissing);
    EXPECT_EQ(JvmHarness::CallCount("Game.isZeusDevice"), 0);
}
