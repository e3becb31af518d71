/*
 * Calls an audio driver that has no Java VM to work with: it reports the error, creates no source,
 * and its other calls still return.
 */
#include "audio/AudioTrackDriver.h"
#include "platform/AndroidLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AudioTrackDriverNoVm, StaysSilentAndReturnsAtOnce) {
    SetAudioJavaVM(nullptr);
    AndroidLogClearCapture();
    AudioTrackDriver driver;
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_TRUE(AndroidLogContains("SONRA", "Cannot initialize AutioTrack Driver without JavaVM"));
    EXPECT_EQ(driver.CreateDriverSource(TrackParams{2, 44100, 16, 0}, nullptr), nullptr);
    // The 7s tell an untouched buffer from one filled with silence.
    std::vector<int16_t> out(64, 7);
    driver.FillBuffer(out.data(), 32);
    EXPECT_EQ(out[0], 7);
    driver.Suspend();
    driver.Resume();
    driver.Shutdown();
    const float position[3] = {1, 2, 3};
    driver.SetGlobal3DParameter(Global3DListenerPosition, position);
    EXPECT_EQ(driver.GetOutputMode(), 1);
    EXPECT_EQ(driver.SetOutputMode(2), 0);
}
