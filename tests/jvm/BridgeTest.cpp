#include "app/android/Bridge.h"
#include "app/android/NVThread.h"
#include "platform/AndroidLog.h"
#include "platform/HostFolders.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        BridgeForgetFolders();
        JvmHarness::ResetCalls();
        AndroidLogClearCapture();
    }
};
} // namespace

TEST_F(BridgeTest, EmptySdPreferenceGivesTheDefaultAndIsCached) {
    EXPECT_EQ(BridgeGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN");
    EXPECT_EQ(JvmHarness::CallArgs("SUtils.getPreferenceString"), "SDFolder|QuorvRVDNPrefs");
    EXPECT_EQ(BridgeGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN");
    EXPECT_EQ(JvmHarness::CallCount("SUtils.getPreferenceString"), 1);
}

TEST_F(BridgeTest, FoldersComeFromTheHost) {
    JvmHarness::SetText("SUtils.getPreferenceString.SDFolder", "/mnt/card/game");
    JvmHarness::SetText("SUtils.getSaveFolder", "/data/user/0/game");
    EXPECT_EQ(BridgeGetSDFolder(), "/mnt/card/game");
    EXPECT_EQ(BridgeGetSaveFolder(), "/data/user/0/game");
    EXPECT_EQ(BridgeGetSaveFolder(), "/data/user/0/game");
    EXPECT_EQ(JvmHarness::CallCount("SUtils.getSaveFolder"), 1);
}

TEST_F(BridgeTest, DefaultsAreTheFolderSettings) {
    SetHostSdGameFolder("/tmp/sd-game");
    SetHostDataFolder("/tmp/data");
    EXPECT_EQ(BridgeGetSDFolder(), "/tmp/sd-game");
    EXPECT_EQ(BridgeGetSaveFolder(), "/tmp/data");
    SetHostSdGameFolder(nullptr);
    SetHostDataFolder(nullptr);
}

TEST_F(BridgeTest, OverlongFolderIsRefusedWithALogLine) {
    const std::string longFolder(300, 'd');
    JvmHarness::SetText("SUtils.getPreferenceString.SDFolder", ("/" + longFolder).c_str());
    EXPECT_EQ(BridgeGetSDFolder(), "/sdcard/quorvel/games/QuorvRVDN");
    EXPECT_TRUE(AndroidLogContains("GAME", "SD folder of 301 characters refused"));
    const std::string fits = "/" + std::string(254, 'f');
    BridgeForgetFolders();
    JvmHarness::SetText("SUtils.getPreferenceString.SDFolder", fits.c_str());
    EXPECT_EQ(BridgeGetSDFolder(), fits);
}

TEST_F(BridgeTest, UserAgentIsAskedEachTime) {
    JvmHarness::SetText("Device.getUserAgent", "Mozilla/5.0 (Linux; desktop)");
    EXPECT_EQ(BridgeGetUserAgent(), "Mozilla/5.0 (Linux; desktop)");
    EXPECT_EQ(BridgeGetUserAgent(), "Mozilla/5.0 (Linux; desktop)");
    EXPECT_EQ(JvmHarness::CallCount("Device.getUserAgent"), 2);
}

TEST_F(BridgeTest, NewStringAndReplaceChar) {
    jstring s = BridgeNewString("a b c");
    ASSERT_NE(s, nullptr);
    JNIEnv* env = BridgeGetEnv();
    EXPECT_EQ(env->GetStringUTFLength(s), 5);
    env->DeleteLocalRef(s);
    EXPECT_EQ(BridgeNewString(nullptr), nullptr);

    char text[] = "a b c";
    BridgeReplaceChar(text, ' ', '_');
    EXPECT_STREQ(text, "a_b_c");
}

TEST_F(BridgeTest, EachThreadGetsItsOwnEnvironment) {
    JNIEnv* mainEnv = BridgeGetEnv();
    EXPECT_EQ(mainEnv, JvmHarness::Env());
    EXPECT_EQ(BridgeGetEnv(), mainEnv);

    JNIEnv* workerEnv = nullptr;
    JNIEnv* workerAgain = nullptr;
    std::string agent;
    std::thread worker([&] {
        workerEnv = BridgeGetEnv();
        workerAgain = BridgeGetEnv();
        agent = BridgeGetUserAgent();
    });
    worker.join();
    ASSERT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, mainEnv);
    EXPECT_EQ(workerAgain, workerEnv);
    EXPECT_EQ(agent, "");
    BridgeGetUserAgent();
    ASSERT_EQ(JvmHarness::CallCount("Device.getUserAgent"), 2);
    EXPECT_NE(JvmHarness::CallThread("Device.getUserAgent", 0),
              JvmHarness::CallThread("Device.getUserAgent", 1));
}
