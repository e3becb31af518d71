// The AudioTrack writer in a JVM against the host's AudioTrack stand-in. The JNI cost of handing
// one 1024-frame block to the track: the writer's copy with SetByteArrayRegion outside the mixing
// lock, against pinning the array with GetPrimitiveArrayCritical and writing into it. Then the
// whole writer for two seconds against a track that plays in real time: its lead over the wall
// clock at the end, the blocks it wrote back to back because it had fallen behind, and the
// track's underruns.
#include "audio/AudioTrackDriver.h"
#include "audio/SonraMixingSource.h"
#include "tests/support/SineGenerator.h"
#include "tests/support/jvm/JvmHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {
constexpr int32_t BlockFrames = 1024;
constexpr jint BlockBytes = BlockFrames * 4;
constexpr int ClearEvery = 4096;

jclass Track() {
    static jclass cls = JvmHarness::Class("android/media/AudioTrack");
    return cls;
}

// range(0): 0 copies the block in, 1 pins the array and writes into it.
void BM_WriterJniBlock(benchmark::State& state) {
    JNIEnv* env = JvmHarness::Env();
    JvmHarness::ResetCalls();
    JvmHarness::SetBoolean("AudioTrack.blocking", false);
    JvmHarness::CallStaticVoid(Track(), "discardWrites");
    jobject track = env->NewObject(Track(), env->GetMethodID(Track(), "<init>", "(IIIIII)V"), 3,
                                   32000, 12, 2, BlockBytes * 2, 1);
    env->ExceptionClear();
    jmethodID write = env->GetMethodID(Track(), "write", "([BII)I");
    env->CallNonvirtualVoidMethod(track, Track(), env->GetMethodID(Track(), "play", "()V"));
    env->ExceptionClear();
    jbyteArray array = env->NewByteArray(BlockBytes);
    const std::vector<int16_t> block = SineWave(440, 32000, BlockFrames, 8000, 2);
    const bool pinned = state.range(0) == 1;
    int64_t written = 0;
    for (auto _ : state) {
        if (pinned) {
            void* bytes = env->GetPrimitiveArrayCritical(array, nullptr);
            std::memcpy(bytes, block.data(), size_t(BlockBytes));
            env->ReleasePrimitiveArrayCritical(array, bytes, 0);
        } else {
            env->SetByteArrayRegion(array, 0, BlockBytes,
                                    reinterpret_cast<const jbyte*>(block.data()));
            env->ExceptionClear();
        }
        env->CallNonvirtualIntMethod(track, Track(), write, array, 0, BlockBytes);
        env->ExceptionClear();
        if (++written % ClearEvery == 0) {
            state.PauseTiming();
            JvmHarness::ResetCalls();
            JvmHarness::SetBoolean("AudioTrack.blocking", false);
            state.ResumeTiming();
        }
    }
    state.SetLabel(pinned ? "pinned array" : "SetByteArrayRegion");
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(track);
    JvmHarness::CallStaticVoid(Track(), "captureWrites");
    JvmHarness::ResetCalls();
}
BENCHMARK(BM_WriterJniBlock)->Arg(0)->Arg(1);

// range(0): the track's minimum buffer in bytes.
void BM_WriterPacing(benchmark::State& state) {
    SetAudioJavaVM(JvmHarness::Vm());
    JvmHarness::CallStaticVoid(Track(), "discardWrites");
    JvmHarness::CallStaticVoid(Track(), "clearCapture");
    const std::vector<int16_t> sound = SineWave(440, 22050, 22050 * 2, 8000);
    for (auto _ : state) {
        JvmHarness::ResetCalls();
        JvmHarness::SetInt("AudioTrack.getMinBufferSize", int(state.range(0)));
        AudioTrackDriver driver;
        SonraDriverSource* source =
            driver.CreateDriverSource(TrackParams{1, 22050, 16, 0}, nullptr);
        if (source) {
            source->UploadBuffer(sound.data(), int32_t(sound.size() * 2));
            source->Play();
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["lead_ms"] = driver.GetLeadSeconds() * 1000;
        state.counters["late_blocks"] = double(driver.GetLateBlocks());
        driver.Shutdown();
        driver.DestroyDriverSource(source);
        state.counters["blocks"] = JvmHarness::CallCount("AudioTrack.write");
        JNIEnv* env = JvmHarness::Env();
        state.counters["underruns"] = double(env->CallStaticLongMethod(
            Track(), env->GetStaticMethodID(Track(), "underruns", "()J")));
        env->ExceptionClear();
    }
    JvmHarness::CallStaticVoid(Track(), "captureWrites");
    JvmHarness::ResetCalls();
}
BENCHMARK(BM_WriterPacing)
    ->Arg(3000)
    ->Arg(8192)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
