/*
 * Plays the mix through a Java AudioTrack over JNI, either from a writer thread or on the thread
 * that calls Pull. Init derives the block size and the pacing threshold from Java's minimum
 * buffer, then starts the writer or makes the track at once. The writer repeats WriteBlock: mix
 * under the driver mutex, copy and write without it, then sleep unless it has fallen too far
 * behind the clock. Suspend and Resume steer it through paused and pauseCondition. Where both
 * locks are held, the driver mutex is taken before pauseMutex; keep that order.
 */
#include "audio/AudioTrackDriver.h"

#include "audio/SonraLog.h"
#include "audio/SonraTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <unistd.h>

namespace {
// Written by the load hook, read later by the driver's writer thread.
std::atomic<JavaVM*> javaVm{nullptr};

constexpr const char* TrackClass = "android/media/AudioTrack";
constexpr int32_t MaxBlockFrames = 1024;
// Two channels of 16-bit samples: 2 * 2 bytes.
constexpr int32_t BytesPerFrame = 4;
// From here to PlayStatePlaying the values are Java's own audio constants, passed to or compared
// with AudioTrack, so they cannot be renumbered.
constexpr jint StreamMusic = 3;
constexpr jint ChannelStereo = 12;
constexpr jint EncodingPcm16 = 2;
constexpr jint ModeStream = 1;
constexpr jint PlayStatePlaying = 3;
// Only printed in the class lookup error; no logic depends on it.
constexpr int ClassLookupLine = 183;
constexpr double MicrosecondsPerSecond = 1e6;
constexpr const char* InitFailed = "AudioTrack driver could not initialize";

// The class and its methods, looked up once per process.
struct TrackJni {
    jclass cls = nullptr;
    jmethodID init = nullptr;
    jmethodID getMinBufferSize = nullptr;
    jmethodID play = nullptr;
    jmethodID pause = nullptr;
    jmethodID stop = nullptr;
    jmethodID release = nullptr;
    jmethodID write = nullptr;
    jmethodID getPlayState = nullptr;
};
// A non-null cls means that all the method ids are valid too, because the struct is stored whole.
TrackJni jni;

void LogError(const char* text) {
    __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "%s\n", text);
}

// Returns whether an exception was pending. JNI forbids most calls while one is, so the Java calls
// below are followed by this.
bool ClearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

bool LookUpTrackClass(JNIEnv* env) {
    if (jni.cls) return true;
    // FindClass throws when it fails, hence the clearing before the return.
    jclass local = env->FindClass(TrackClass);
    if (!local) {
        ClearException(env);
        return false;
    }
    // Filled locally first: a failed lookup leaves jni.cls null, and a later call tries again.
    TrackJni found;
    // The local reference is valid only on this thread and for a limited time; the global one also
    // serves the writer and keeps the method ids usable.
    found.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    found.init = env->GetMethodID(found.cls, "<init>", "(IIIIII)V");
    found.getMinBufferSize = env->GetStaticMethodID(found.cls, "getMinBufferSize", "(III)I");
    found.play = env->GetMethodID(found.cls, "play", "()V");
    found.pause = env->GetMethodID(found.cls, "pause", "()V");
    found.stop = env->GetMethodID(found.cls, "stop", "()V");
    found.release = env->GetMethodID(found.cls, "release", "()V");
    found.write = env->GetMethodID(found.cls, "write", "([BII)I");
    found.getPlayState = env->GetMethodID(found.cls, "getPlayState", "()I");
    if (ClearException(env) || !found.init || !found.getMinBufferSize || !found.play ||
        !found.pause || !found.stop || !found.release || !found.write || !found.getPlayState) {
        env->DeleteGlobalRef(found.cls);
        return false;
    }
    jni = found;
    return true;
}

// The calling thread's environment; a thread the VM does not know is attached for the scope.
class ScopedEnv {
public:
    explicit ScopedEnv(JavaVM* vm) : vm(vm) {
        if (!vm) return;
        // A thread that is already attached keeps its attachment when the scope ends, since
        // attached stays false.
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) == JNI_OK) return;
        env = nullptr;
        attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK;
        if (!attached) env = nullptr;
    }
    ~ScopedEnv() {
        // Undoes only an attachment made here. Detaching a thread that was attached before would
        // pull the environment from under its other users.
        if (attached) vm->DetachCurrentThread();
    }
    // A copy would detach the thread twice.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    JNIEnv* Get() const { return env; }

private:
    JavaVM* vm;
    JNIEnv* env = nullptr;
    bool attached = false;
};
} // namespace

// Has to run before a driver is constructed, because InitAT gives up without a VM.
void SetAudioJavaVM(JavaVM* vm) {
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag, "Got javaVM : %p\n", static_cast<void*>(vm));
    javaVm.store(vm);
}

JavaVM* GetAudioJavaVM() {
    return javaVm.load();
}

AudioTrackDriver::AudioTrackDriver(Mode mode) : mode(mode) {
    Init();
}

// The writer uses this object's members, and destroying a std::thread that is still joinable ends
// the process, so the join in Shutdown must come first.
AudioTrackDriver::~AudioTrackDriver() {
    Shutdown();
}

void AudioTrackDriver::Init() {
    // A second writer would replace the running one's thread handle.
    if (threadStarted) return;
    bool started;
    {
        SonraMutexLock lock(mutex);
        buffers.Release();
        SetDefaults3D();
        started = InitAT();
        SetDefaults3D();
    }
    // Outside the driver mutex, which the writer takes to start the track.
    if (started && mode == Mode::WriterThread) WaitForStart();
}

// Runs with the driver mutex held by Init. Returns false before threadStarted is set, so a later
// Init can try again.
bool AudioTrackDriver::InitAT() {
    JavaVM* vm = GetAudioJavaVM();
    if (!vm) {
        LogError("Cannot initialize AutioTrack Driver without JavaVM");
        return false;
    }
    ScopedEnv scoped(vm);
    JNIEnv* env = scoped.Get();
    if (!env || !LookUpTrackClass(env)) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag,
                            "%s:%d : Could not get class reference\n", "_InitAT", ClassLookupLine);
        return false;
    }
    const jint minBytes = env->CallStaticIntMethod(jni.cls, jni.getMinBufferSize, OutputSampleRate,
                                                   ChannelStereo, EncodingPcm16);
    // Java reports errors as small negative numbers; dividing catches them along with sizes below
    // one frame: -2 / 4 is 0.
    if (ClearException(env) || minBytes / BytesPerFrame <= 0) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag,
                            "AudioTrack minimum buffer size %d is not usable\n", int(minBytes));
        return false;
    }
    minBufferFrames = minBytes / BytesPerFrame;
    blockFrames = MaxBlockFrames;
    blockSeconds = double(MaxBlockFrames) / OutputSampleRate;
    // A block never exceeds the track's minimum buffer. For example, 16384 bytes are 4096 frames
    // and keep blocks of 1024, while 2048 bytes are 512 frames and cut the block to 512.
    if (minBufferFrames < MaxBlockFrames) {
        blockFrames = minBufferFrames;
        blockSeconds = double(minBufferFrames) / OutputSampleRate;
    }
    writtenSeconds = 0;
    // Negative: the writer may lag by one minimum buffer before it skips its sleep. At 48000 Hz,
    // 4800 frames would give -0.1 seconds.
    threshold = -(double(minBufferFrames) / OutputSampleRate);
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                        "Min buffer size for AudioTrack : %d samples\n", minBufferFrames);
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                        "Min buffer length for AudioTrack : %f seconds\n",
                        double(minBufferFrames) / OutputSampleRate);
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                        "Update buffer size for AudioTrack : %d samples\n", blockFrames);
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                        "Update buffer length for AudioTrack : %f seconds\n", blockSeconds);
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                        "Update threshold for AudioTrack : %f seconds\n", threshold);
    // Two interleaved samples per frame.
    block.assign(size_t(blockFrames) * 2, 0);
    paused = false;
    if (mode == Mode::Pulled) return StartPulledTrack();
    // Stays set even if the writer then fails to start, so Shutdown has to join that thread before
    // Init does anything again.
    threadStarted = true;
    // Must be true before the thread exists, or its loop could end before the first block.
    keepRunning = true;
    restartTimeBase = true;
    {
        // Reset before the thread is made: a result left from an earlier start would end
        // WaitForStart at once, and a later reset could overwrite the writer's report.
        std::lock_guard<std::mutex> lock(startMutex);
        start = WriterStart::Starting;
    }
    // The new thread first waits for the driver mutex, which Init still holds here.
    writer = std::thread([this] { WriterMain(); });
    return true;
}

void AudioTrackDriver::ReportStart(WriterStart result) {
    std::lock_guard<std::mutex> lock(startMutex);
    start = result;
    startCondition.notify_all();
}

// A timeout is only logged; the writer is left alone and may still start later.
void AudioTrackDriver::WaitForStart() {
    std::unique_lock<std::mutex> lock(startMutex);
    // The predicate covers a report that came before the wait as well as spurious wake-ups.
    const bool decided =
        startCondition.wait_for(lock, std::chrono::duration<double>(StartWaitSeconds),
                                [this] { return start != WriterStart::Starting; });
    if (!decided)
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                            "AudioTrack writer did not start within %f seconds\n",
                            StartWaitSeconds);
}

// Runs inside the caller's local reference frame, which owns the array returned. On failure track
// is null again.
bool AudioTrackDriver::StartTrack(JNIEnv* env, jbyteArray* array) {
    jobject local = env->NewObject(jni.cls, jni.init, StreamMusic, OutputSampleRate, ChannelStereo,
                                   EncodingPcm16, minBufferFrames * BytesPerFrame, ModeStream);
    if (ClearException(env) || !local) return false;
    track = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    // The nonvirtual calls run AudioTrack's own methods, whatever the object's class overrides.
    env->CallNonvirtualVoidMethod(track, jni.cls, jni.play);
    ClearException(env);
    *array = env->NewByteArray(minBufferFrames * BytesPerFrame);
    // Without an array the track is useless, so it is released here and the caller has nothing to
    // undo.
    if (ClearException(env) || !*array) {
        env->CallNonvirtualVoidMethod(track, jni.cls, jni.release);
        ClearException(env);
        env->DeleteGlobalRef(track);
        track = nullptr;
        return false;
    }
    return true;
}

bool AudioTrackDriver::StartPulledTrack() {
    ScopedEnv scoped(GetAudioJavaVM());
    JNIEnv* env = scoped.Get();
    jbyteArray array = nullptr;
    // The frame frees the local references at the pop; a long-lived calling thread would otherwise
    // gather them.
    if (!env || env->PushLocalFrame(2) != JNI_OK) {
        LogError(InitFailed);
        return false;
    }
    const bool made = StartTrack(env, &array);
    // Has to happen before the pop, which invalidates the local array.
    if (made) pulledArray = static_cast<jbyteArray>(env->NewGlobalRef(array));
    env->PopLocalFrame(nullptr);
    if (!made || !pulledArray) {
        ClearException(env);
        LogError(InitFailed);
        // Reached with a track only if the global array reference failed; StartTrack cleans up
        // after itself.
        if (track) StopTrack(env);
        return false;
    }
    threadStarted = true;
    SetRunning(true);
    return true;
}

// Needs a non-null track. It runs under the driver mutex, so Suspend and Resume, which hold it
// too, cannot see the track half torn down.
void AudioTrackDriver::StopTrack(JNIEnv* env) {
    env->CallNonvirtualVoidMethod(track, jni.cls, jni.stop);
    ClearException(env);
    env->CallNonvirtualVoidMethod(track, jni.cls, jni.release);
    ClearException(env);
    env->DeleteGlobalRef(track);
    track = nullptr;
    if (pulledArray) env->DeleteGlobalRef(pulledArray);
    pulledArray = nullptr;
}

void AudioTrackDriver::Pull(int32_t frames) {
    if (mode != Mode::Pulled || !threadStarted) return;
    {
        std::lock_guard<std::mutex> pauseLock(pauseMutex);
        if (paused) return;
    }
    ScopedEnv scoped(GetAudioJavaVM());
    JNIEnv* env = scoped.Get();
    if (!env) return;
    while (frames > 0) {
        // Pull(2500) with blocks of 1024 writes 1024, 1024 and 452 frames. A count within
        // blockFrames fits both the native block and the Java array, which holds minBufferFrames.
        const int32_t count = std::min(frames, blockFrames);
        {
            SonraMutexLock lock(mutex);
            if (!Running()) return;
            MixAll(block.data(), count);
        }
        const jint bytes = count * BytesPerFrame;
        env->SetByteArrayRegion(pulledArray, 0, bytes,
                                reinterpret_cast<const jbyte*>(block.data()));
        ClearException(env);
        env->CallNonvirtualIntMethod(track, jni.cls, jni.write, pulledArray, 0, bytes);
        ClearException(env);
        frames -= count;
    }
}

void AudioTrackDriver::WriterMain() {
    JavaVM* vm = GetAudioJavaVM();
    JNIEnv* env = nullptr;
    // Held until the track plays or the start has failed, so other users of the mutex see a
    // finished start.
    mutex.Lock();
    if (!vm || vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        LogError("AudioTrack driver could not initialize : Could not attach thread to VM");
        mutex.Unlock();
        ReportStart(WriterStart::Failed);
        return;
    }
    jbyteArray array = nullptr;
    if (env->PushLocalFrame(2) != JNI_OK || !StartTrack(env, &array)) {
        ClearException(env);
        LogError(InitFailed);
        env->PopLocalFrame(nullptr);
        // Android aborts the process when a native thread exits while still attached.
        vm->DetachCurrentThread();
        mutex.Unlock();
        ReportStart(WriterStart::Failed);
        return;
    }
    SetRunning(true);
    timeBase = SonraNowSeconds();
    mutex.Unlock();
    ReportStart(WriterStart::Running);

    while (keepRunning) {
        bool parked;
        {
            // Parks while paused; Shutdown also ends the wait. The lock is gone before WriteBlock,
            // so Suspend need not wait for a block to set paused.
            std::unique_lock<std::mutex> lock(pauseMutex);
            parked = paused;
            pauseCondition.wait(lock, [this] { return !paused || !keepRunning; });
        }
        // usleep counts microseconds, so this is hardly more than a yield.
        if (parked) usleep(1);
        if (!keepRunning) break;
        WriteBlock(env, array);
    }

    // Running is cleared and the track released under one lock: Suspend and Resume check Running
    // under it and so never call a released track. Detaching comes last, after the final JNI call.
    SonraMutexLock lock(mutex);
    SetRunning(false);
    StopTrack(env);
    env->PopLocalFrame(nullptr);
    vm->DetachCurrentThread();
}

void AudioTrackDriver::WriteBlock(JNIEnv* env, jbyteArray array) {
    const jint bytes = blockFrames * BytesPerFrame;
    {
        SonraMutexLock lock(mutex);
        MixAll(block.data(), blockFrames);
    }
    // The copy and the write, which may wait for the track, happen outside the driver mutex.
    env->SetByteArrayRegion(array, 0, bytes, reinterpret_cast<const jbyte*>(block.data()));
    ClearException(env);
    env->CallNonvirtualIntMethod(track, jni.cls, jni.write, array, 0, bytes);
    ClearException(env);

    double sleepSeconds = 0;
    {
        SonraMutexLock lock(mutex);
        writtenSeconds += blockSeconds;
        const double now = SonraNowSeconds();
        // The first block sets the clock's origin after its own length was added, so the lead
        // starts at one block.
        if (restartTimeBase) {
            timeBase = now;
            restartTimeBase = false;
        }
        // The sum is the lead over real time. With blocks of 0.021 seconds and a threshold of
        // -0.1, a lead of -0.05 still sleeps, while -0.15 counts a late block and mixes the next
        // at once. Mixing and writing add to each sleep, so the lead tends to sink until a sleep
        // is skipped.
        if (timeBase + writtenSeconds - now > threshold)
            sleepSeconds = blockSeconds;
        else
            ++lateBlocks;
    }
    // Sleeps without the mutex, leaving the driver free for other threads.
    if (sleepSeconds > 0) usleep(useconds_t(sleepSeconds * MicrosecondsPerSecond));
}

void AudioTrackDriver::CallTrack(jmethodID method) {
    ScopedEnv scoped(GetAudioJavaVM());
    JNIEnv* env = scoped.Get();
    if (!env || !track) return;
    env->CallNonvirtualVoidMethod(track, jni.cls, method);
    ClearException(env);
}

int32_t AudioTrackDriver::TrackPlayState() {
    ScopedEnv scoped(GetAudioJavaVM());
    JNIEnv* env = scoped.Get();
    if (!env || !track) return 0;
    const jint playState = env->CallNonvirtualIntMethod(track, jni.cls, jni.getPlayState);
    // 0 is none of AudioTrack's play states, so a failed query never passes for playing.
    return ClearException(env) ? 0 : playState;
}

void AudioTrackDriver::Shutdown() {
    if (!threadStarted) return;
    if (mode == Mode::Pulled) {
        // Declared before the lock, so any detach happens after the mutex is released.
        ScopedEnv scoped(GetAudioJavaVM());
        SonraMutexLock lock(mutex);
        SetRunning(false);
        if (JNIEnv* env = scoped.Get()) StopTrack(env);
        threadStarted = false;
        return;
    }
    keepRunning = false;
    {
        // Notifying under pauseMutex closes the gap between the writer's check of keepRunning and
        // its wait; otherwise the wake-up could be lost.
        std::lock_guard<std::mutex> lock(pauseMutex);
        pauseCondition.notify_all();
    }
    // The driver mutex must not be held here: the writer takes it to tear down the track, and the
    // join would never return.
    if (writer.joinable()) writer.join();
    threadStarted = false;
}

void AudioTrackDriver::Suspend() {
    if (!threadStarted) return;
    SonraMutexLock lock(mutex);
    if (!Running()) return;
    CallTrack(jni.pause);
    {
        std::lock_guard<std::mutex> pauseLock(pauseMutex);
        paused = true;
    }
    // The lead over real time is kept across the pause.
    writtenSeconds = timeBase + writtenSeconds - SonraNowSeconds();
}

void AudioTrackDriver::Resume() {
    if (!threadStarted) return;
    SonraMutexLock lock(mutex);
    if (!Running()) return;
    CallTrack(jni.play);
    {
        std::lock_guard<std::mutex> pauseLock(pauseMutex);
        paused = false;
        pauseCondition.notify_all();
    }
    // Suspend left only the lead in writtenSeconds, so a fresh origin carries on from it: a lead
    // of 0.03 seconds is still 0.03 after a pause of 5 seconds.
    timeBase = SonraNowSeconds();
    if (TrackPlayState() != PlayStatePlaying) LogError("Audio Track failed to resume");
}

int32_t AudioTrackDriver::GetMinBufferFrames() {
    SonraMutexLock lock(mutex);
    return minBufferFrames;
}

int32_t AudioTrackDriver::GetBlockFrames() {
    SonraMutexLock lock(mutex);
    return blockFrames;
}

double AudioTrackDriver::GetBlockSeconds() {
    SonraMutexLock lock(mutex);
    return blockSeconds;
}

double AudioTrackDriver::GetThreshold() {
    SonraMutexLock lock(mutex);
    return threshold;
}

double AudioTrackDriver::GetLeadSeconds() {
    SonraMutexLock lock(mutex);
    // While paused writtenSeconds already is the lead, and the clock must not eat into it.
    if (paused) return writtenSeconds;
    return timeBase + writtenSeconds - SonraNowSeconds();
}

int64_t AudioTrackDriver::GetLateBlocks() {
    SonraMutexLock lock(mutex);
    return lateBlocks;
}
