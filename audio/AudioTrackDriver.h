#pragma once
// The output driver of the device: the mix goes to a Java android.media.AudioTrack, created and
// fed by a writer thread of the driver's own that is attached to the Java VM. Blocks of at most
// 1024 frames are mixed into native memory under the driver mutex and copied into the Java array
// outside it; the writer paces itself against the wall clock and parks while suspended. In
// pulled mode there is no writer: the track is made on the calling thread and each Pull mixes
// and writes the frames asked for on the caller's thread, so the output follows its caller.
#include "audio/SonraMixingDriver.h"

#include <jni.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Logs the VM under "SONRA" and stores it.
void SetAudioJavaVM(JavaVM* vm);
// The VM handed over, or null before the load hook ran.
JavaVM* GetAudioJavaVM();

class AudioTrackDriver : public SonraMixingDriver {
public:
    enum class Mode { WriterThread, Pulled };

    // Calls Init: returns once the writer plays (or failed), after at most StartWaitSeconds.
    explicit AudioTrackDriver(Mode mode = Mode::WriterThread);
    ~AudioTrackDriver() override;

    void Init() override;
    void Shutdown() override;
    void Suspend() override;
    void Resume() override;
    // Pulled mode: mixes frames and writes them to the track now; nothing while suspended.
    void Pull(int32_t frames) override;

    int32_t GetMinBufferFrames();
    int32_t GetBlockFrames();
    double GetBlockSeconds();
    double GetThreshold();
    // Audio written ahead of the wall clock, in seconds (negative when behind).
    double GetLeadSeconds();
    // Blocks written back to back because the writer had fallen behind by more than the
    // track's minimum buffer.
    int64_t GetLateBlocks();

    static constexpr double StartWaitSeconds = 2.0;

private:
    enum class WriterStart { NotStarted, Starting, Running, Failed };

    bool InitAT();
    // Pulled mode: the track made on the calling thread.
    bool StartPulledTrack();
    void StopTrack(JNIEnv* env);
    void WriterMain();
    // The track and its array; false (logged) when either cannot be made.
    bool StartTrack(JNIEnv* env, jbyteArray* array);
    void WriteBlock(JNIEnv* env, jbyteArray array);
    void ReportStart(WriterStart result);
    void WaitForStart();
    // Calls a void method of the track on the calling thread's environment.
    void CallTrack(jmethodID method);
    int32_t TrackPlayState();

    const Mode mode;
    // The writer runs, or in pulled mode the track is made.
    bool threadStarted = false;
    int32_t minBufferFrames = 0;
    int32_t blockFrames = 0;
    double blockSeconds = 0;
    double writtenSeconds = 0;
    double timeBase = 0;
    double threshold = 0;
    bool restartTimeBase = true;
    int64_t lateBlocks = 0;
    bool paused = false;
    // A global reference, so that host threads can pause and play it too.
    jobject track = nullptr;
    // Pulled mode's Java array, a global reference like the track.
    jbyteArray pulledArray = nullptr;
    std::vector<int16_t> block;
    std::thread writer;
    std::atomic<bool> keepRunning{false};
    std::mutex pauseMutex;
    std::condition_variable pauseCondition;
    std::mutex startMutex;
    std::condition_variable startCondition;
    WriterStart start = WriterStart::NotStarted;
};
