/*
 * Runs the audio driver against a Java AudioTrack whose calls, arguments and threads are recorded
 * by the JVM harness. In the default mode a writer thread mixes sources into blocks and writes
 * them, so the tests poll the write count before they check anything. In pulled mode the caller's
 * thread does that work. Samples are read back from the track's capture or from a WAV file. The
 * harness settings must be in place before a driver is constructed, as its constructor already
 * queries the track.
 */
#include "audio/AudioTrackDriver.h"
#include "audio/SonraMixingSource.h"
#include "platform/AndroidLog.h"
#include "tests/support/SineGenerator.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;

jclass Track() {
    static jclass cls = JvmHarness::Class("android/media/AudioTrack");
    return cls;
}

// Gives the captured bytes as interleaved 16-bit samples, two per stereo frame. The result is
// empty when the Java call throws or returns null, so callers see a wrong size rather than a
// crash.
std::vector<int16_t> Captured() {
    JNIEnv* env = JvmHarness::Env();
    auto bytes = static_cast<jbyteArray>(
        env->CallStaticObjectMethod(Track(), env->GetStaticMethodID(Track(), "captured", "()[B")));
    if (env->ExceptionCheck() || !bytes) return {};
    std::vector<int16_t> samples(size_t(env->GetArrayLength(bytes)) / 2);
    env->GetByteArrayRegion(bytes, 0, jsize(samples.size() * 2),
                            reinterpret_cast<jbyte*>(samples.data()));
    env->DeleteLocalRef(bytes);
    return samples;
}

// Waits (a few seconds at most) until the track has had that many writes.
bool WaitForWrites(int count) {
    // 400 polls of 10 ms allow about 4 seconds. The count runs from the last ResetCalls, and a
    // count already reached returns at once.
    for (int i = 0; i < 400; ++i) {
        if (JvmHarness::CallCount("AudioTrack.write") >= count) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class AudioTrackDriverTest : public ::testing::Test {
protected:
    // Recorded calls, captured samples and log lines outlive a test, so all three are cleared
    // here. Turning capture on again also matters after the test that sends the track's output to
    // a file.
    void SetUp() override {
        JvmHarness::ResetCalls();
        JvmHarness::CallStaticVoid(Track(), "captureWrites");
        JvmHarness::CallStaticVoid(Track(), "clearCapture");
        SetAudioJavaVM(JvmHarness::Vm());
        AndroidLogClearCapture();
    }
    // One failure case sets the VM to null; putting it back keeps that from leaking into later
    // tests.
    void TearDown() override { SetAudioJavaVM(JvmHarness::Vm()); }
};

// A stereo 16-bit frame takes 4 bytes, so 3000 bytes are 750 frames and 8192 are 2048. The block
// is the whole minimum in the first case and 1024 frames in the second. The threshold is minus the
// minimum buffer's duration: 750 / 32000 = 0.0234375 s and 2048 / 32000 = 0.064 s.
TEST_F(AudioTrackDriverTest, MinimumBuffersGiveTheBlocksAndThresholds) {
    struct Case {
        int minBytes, minFrames, blockFrames;
        double blockSeconds, threshold;
        const char* thresholdLine;
    };
    for (const Case& c :
         {Case{3000, 750, 750, 0.0234375, -0.0234375,
               "threshold for AudioTrack : -0.023438 seconds"},
          Case{8192, 2048, 1024, 0.032, -0.064, "threshold for AudioTrack : -0.064000 seconds"}}) {
        JvmHarness::ResetCalls();
        JvmHarness::CallStaticVoid(Track(), "clearCapture");
        AndroidLogClearCapture();
        JvmHarness::SetInt("AudioTrack.getMinBufferSize", c.minBytes);
        AudioTrackDriver driver;
        EXPECT_TRUE(driver.IsRunning());
        EXPECT_EQ(driver.GetMinBufferFrames(), c.minFrames);
        EXPECT_EQ(driver.GetBlockFrames(), c.blockFrames);
        EXPECT_DOUBLE_EQ(driver.GetBlockSeconds(), c.blockSeconds);
        EXPECT_DOUBLE_EQ(driver.GetThreshold(), c.threshold);
        EXPECT_TRUE(AndroidLogContains("SONRA", c.thresholdLine));
        ASSERT_TRUE(WaitForWrites(3));
        driver.Shutdown();
        EXPECT_FALSE(driver.IsRunning());

        // The recorded arguments are joined by bars in call order, starting here with the sample
        // rate.
        EXPECT_EQ(JvmHarness::CallArgs("AudioTrack.getMinBufferSize"), "32000|12|2");
        EXPECT_EQ(JvmHarness::CallArgs("AudioTrack.<init>"),
                  "3|32000|12|2|" + std::to_string(c.minBytes / 4 * 4) + "|1");
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.play"), 1);
        // Counted after Shutdown, when the writer has stopped, so the number cannot change while
        // the loop and the capture check use it.
        const int writes = JvmHarness::CallCount("AudioTrack.write");
        for (int i = 0; i < writes; ++i)
            ASSERT_EQ(JvmHarness::CallArgs("AudioTrack.write", i),
                      std::to_string(c.blockFrames * 4));
        // The writer thread, attached to the VM, makes the track and writes to it.
        EXPECT_EQ(JvmHarness::CallThread("AudioTrack.write"),
                  JvmHarness::CallThread("AudioTrack.<init>"));
        // The minimum size is queried on the thread that constructs the driver, not on the
        // writer's.
        EXPECT_NE(JvmHarness::CallThread("AudioTrack.write"),
                  JvmHarness::CallThread("AudioTrack.getMinBufferSize"));
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.stop"), 1);
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.release"), 1);
        EXPECT_EQ(int(Captured().size()), writes * c.blockFrames * 2);
    }
}

TEST_F(AudioTrackDriverTest, ASourceCreatedRightAfterStartIsHeard) {
    JvmHarness::SetBoolean("AudioTrack.blocking", false);
    const std::vector<int16_t> data = ConstantWave(1234, 4096, 2);
    AudioTrackDriver driver;
    SonraDriverSource* source = driver.CreateDriverSource(TrackParams{2, 32000, 16, 0}, nullptr);
    ASSERT_NE(source, nullptr);
    // The size is in bytes: 4096 frames of two samples make 8192 samples, or 16384 bytes.
    source->UploadBuffer(data.data(), int32_t(data.size() * 2));
    source->Play();
    for (int i = 0; i < 400 && source->GetState() == SourcePlaying; ++i)
        std::this_thread::sleep_for(5ms);
    // Stopping the driver first means no writer is still mixing the source when it is destroyed,
    // and the capture is complete when read.
    driver.Shutdown();
    driver.DestroyDriverSource(source);
    const std::vector<int16_t> out = Captured();
    int heard = 0;
    // Only the exact value counts, so a faded or dropped sample would make the total fall short.
    for (int16_t v : out) heard += v == 1234;
    // Four whole blocks: the data never ends inside one, so nothing fades.
    EXPECT_EQ(heard, 2 * 4096);
}

TEST_F(AudioTrackDriverTest, SuspendKeepsTheLeadAcrossTheWait) {
    // Declared before the driver, so it is destroyed after it.
    TestClock clock;
    AudioTrackDriver driver;
    ASSERT_TRUE(WaitForWrites(2));
    driver.Suspend();
    const int writesAtSuspend = JvmHarness::CallCount("AudioTrack.write");
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.pause"), 1);
    // A block in flight may still land, however late the writer is scheduled; then it parks.
    std::this_thread::sleep_for(100ms);
    // Read after the pause of 100 ms, so that a block in flight at the suspend is already part of
    // the lead.
    const double lead = driver.GetLeadSeconds();
    std::this_thread::sleep_for(100ms);
    EXPECT_LE(JvmHarness::CallCount("AudioTrack.write"), writesAtSuspend + 1);
    // Ten seconds pass on the test clock while suspended. If they counted as playback, the lead
    // would drop by that much and fail the lower bound below; the upper bound leaves room for two
    // blocks written after the resume.
    clock.AdvanceMs(10000);
    driver.Resume();
    // One play from the start and one from the resume.
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.play"), 2);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.getPlayState"), 1);
    EXPECT_FALSE(AndroidLogContains("SONRA", "Audio Track failed to resume"));
    const double after = driver.GetLeadSeconds();
    EXPECT_GE(after, lead);
    EXPECT_LE(after, lead + 2 * driver.GetBlockSeconds());
    // Past the block in flight, a write comes only after the resume.
    ASSERT_TRUE(WaitForWrites(writesAtSuspend + 2));
}

TEST_F(AudioTrackDriverTest, ShutdownWhileSuspendedStopsAndReleasesTheTrack) {
    AudioTrackDriver driver;
    ASSERT_TRUE(WaitForWrites(1));
    driver.Suspend();
    // There is no Resume before this, so a parked writer has to wake up for the shutdown to
    // finish.
    driver.Shutdown();
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.stop"), 1);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.release"), 1);
    // Suspend and Resume after the writer stopped do nothing.
    driver.Resume();
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.play"), 1);
}

TEST_F(AudioTrackDriverTest, FailuresLeaveTheDriverSilentWithTheirLine) {
    struct Case {
        const char* what;
        bool withVm;
        int minBytes;
        bool failTrack;
        const char* line;
    };
    for (const Case& c :
         {Case{"no VM", false, 8192, false, "Cannot initialize AutioTrack Driver without JavaVM"},
          Case{"no buffer", true, 0, false, "AudioTrack minimum buffer size 0 is not usable"},
          Case{"error code", true, -2, false, "AudioTrack minimum buffer size -2 is not usable"},
          Case{"no track", true, 8192, true, "AudioTrack driver could not initialize"}}) {
        JvmHarness::ResetCalls();
        AndroidLogClearCapture();
        SetAudioJavaVM(c.withVm ? JvmHarness::Vm() : nullptr);
        JvmHarness::SetInt("AudioTrack.getMinBufferSize", c.minBytes);
        JvmHarness::SetBoolean("AudioTrack.fail", c.failTrack);
        AudioTrackDriver driver;
        // Checked right after construction without polling, so even a track that fails on the
        // writer thread must be known to have failed by the time the constructor returns.
        EXPECT_FALSE(driver.IsRunning()) << c.what;
        EXPECT_TRUE(AndroidLogContains("SONRA", c.line)) << c.what;
        EXPECT_EQ(driver.CreateDriverSource(TrackParams{1, 32000, 16, 0}, nullptr), nullptr);
        // The first three cases give up before making a track. In the last the constructor call is
        // recorded although it fails.
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.<init>"), c.failTrack ? 1 : 0) << c.what;
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.write"), 0) << c.what;
        // Both calls must be harmless without a track.
        driver.Suspend();
        driver.Resume();
        EXPECT_EQ(JvmHarness::CallCount("AudioTrack.pause"), 0) << c.what;
    }
}

TEST_F(AudioTrackDriverTest, TheDesktopSinkKeepsExactlyTheBytesWritten) {
    TempDir dir;
    const std::string path = dir.File("audio.wav");
    JNIEnv* env = JvmHarness::Env();
    jclass sinkClass = JvmHarness::Class("tarnwick/desktop/WavFileSink");
    ASSERT_NE(sinkClass, nullptr);
    jstring jpath = env->NewStringUTF(path.c_str());
    jobject sink = env->NewObject(
        sinkClass, env->GetMethodID(sinkClass, "<init>", "(Ljava/lang/String;)V"), jpath);
    ASSERT_NE(sink, nullptr);
    env->CallStaticVoidMethod(
        Track(), env->GetStaticMethodID(Track(), "setSink", "(Landroid/media/AudioTrack$Sink;)V"),
        sink);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(sink);
    env->DeleteLocalRef(jpath);

    JvmHarness::SetBoolean("AudioTrack.blocking", false);
    // 2048 stereo frames, or two blocks of 4096 bytes. Left samples run 1, 3, 5 up to 4095 and
    // right ones are their negatives, so swapped channels or shifted frames would show. The first
    // byte is 1, not 0, which lets the scan below find where the data starts.
    std::vector<int16_t> data(2 * 2048);
    for (size_t i = 0; i < data.size(); i += 2) {
        data[i] = int16_t(i + 1);
        data[i + 1] = int16_t(-int(i) - 1);
    }
    {
        AudioTrackDriver driver;
        SonraDriverSource* source =
            driver.CreateDriverSource(TrackParams{2, 32000, 16, 0}, nullptr);
        ASSERT_NE(source, nullptr);
        source->UploadBuffer(data.data(), int32_t(data.size() * 2));
        source->Play();
        ASSERT_TRUE(WaitForWrites(4));
        driver.Shutdown();
        driver.DestroyDriverSource(source);
    }
    JvmHarness::CallStaticVoid(Track(), "captureWrites");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    uint32_t riffSize, dataSize, rate;
    uint16_t channels, bits;
    // Fields are copied from their fixed offsets in the 44-byte WAV header; memcpy avoids
    // unaligned reads.
    std::memcpy(&riffSize, bytes.data() + 4, 4);
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&bits, bytes.data() + 34, 2);
    std::memcpy(&dataSize, bytes.data() + 40, 4);
    // Each write is one block of 1024 frames at 4 bytes a frame.
    const size_t written = size_t(JvmHarness::CallCount("AudioTrack.write")) * 4096;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 32000u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(dataSize, written);
    // The RIFF size leaves out its own first 8 bytes: 44 + written - 8.
    EXPECT_EQ(riffSize, written + 36);
    ASSERT_EQ(bytes.size(), 44 + written);
    // Silent blocks until the source starts at a block's first frame, then its frames as they
    // were uploaded.
    size_t start = 44;
    while (start < bytes.size() && bytes[start] == 0) ++start;
    ASSERT_EQ((start - 44) % 4096, 0u);
    ASSERT_LE(start + 4096, bytes.size());
    // Compares the first of the two uploaded blocks.
    EXPECT_EQ(std::memcmp(bytes.data() + start, data.data(), 4096), 0);
}
// Pulled: no writer thread; each Pull mixes the frames asked for, on the caller's thread, in
// blocks of at most the driver's block, and nothing while suspended.
TEST_F(AudioTrackDriverTest, PulledOutputWritesWhatEachPullAsksOnTheCallersThread) {
    const std::vector<int16_t> data = ConstantWave(777, 4096, 2);
    AudioTrackDriver driver(AudioTrackDriver::Mode::Pulled);
    ASSERT_TRUE(driver.IsRunning());
    SonraDriverSource* source = driver.CreateDriverSource(TrackParams{2, 32000, 16, 0}, nullptr);
    ASSERT_NE(source, nullptr);
    source->UploadBuffer(data.data(), int32_t(data.size() * 2));
    source->Play();
    // Gives a writer thread, if there were one, time to show itself by writing.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.write"), 0);

    // At 4 bytes a frame, 533 frames are 2132 bytes. The 1500 frames are split into 1024 and 476,
    // giving 4096 and 1904 bytes. The pull while suspended writes nothing, and the last one gives
    // 2136, so four writes in all.
    driver.Pull(533);
    driver.Pull(1500);
    driver.Suspend();
    driver.Pull(534);
    driver.Resume();
    driver.Pull(534);
    const std::string caller = JvmHarness::CallThread("AudioTrack.getMinBufferSize");
    EXPECT_EQ(JvmHarness::CallThread("AudioTrack.<init>"), caller);
    EXPECT_EQ(JvmHarness::CallThread("AudioTrack.write"), caller);
    ASSERT_EQ(JvmHarness::CallCount("AudioTrack.write"), 4);
    const char* sizes[] = {"2132", "4096", "1904", "2136"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(JvmHarness::CallArgs("AudioTrack.write", i), sizes[i]);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.pause"), 1);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.play"), 2);
    const std::vector<int16_t> out = Captured();
    ASSERT_EQ(out.size(), size_t(533 + 1500 + 534) * 2);
    int heard = 0;
    for (int16_t v : out) heard += v == 777;
    // 533 + 1500 + 534 = 2567 frames, fewer than the 4096 uploaded, so the source never runs dry
    // and every captured sample carries its value.
    EXPECT_EQ(heard, 2 * 2567);

    driver.Shutdown();
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.stop"), 1);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.release"), 1);
    // A pull after the shutdown is ignored, so the count stays at four.
    driver.Pull(533);
    EXPECT_EQ(JvmHarness::CallCount("AudioTrack.write"), 4);
    driver.DestroyDriverSource(source);
}
} // namespace
