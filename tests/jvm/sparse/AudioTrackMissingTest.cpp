#include "audio/AudioTrackDriver.h"
#include "platform/AndroidLog.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

TEST(AudioTrackMissing, WithoutTheTrackClassTheDriverStaysSilent) {
    SetAudioJavaVM(JvmHarness::Vm());
    AndroidLogClearCapture();
    AudioTrackDriver driver;
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_TRUE(AndroidLogContains("SONRA", "_InitAT:183 : Could not get class reference"));
    EXPECT_EQ(driver.CreateDriverSource(TrackParams{1, 32000, 16, 0}, nullptr), nullptr);
    driver.Suspend();
    driver.Shutdown();
    // The lookup is tried again by a later driver and fails the same way, without a crash.
    AndroidLogClearCapture();
    AudioTrackDriver second;
    EXPECT_TRUE(AndroidLogContains("SONRA", "Could not get class reference"));
}
