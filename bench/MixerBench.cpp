// The software mixer: ns per output frame per voice for each of the four mixers (copied or
// resampled, mono with the 3D gains or stereo) at 1, 8, 32 and 64 voices in 1024-frame blocks,
// and the share of a block's 32 ms that the mix takes. Beside it, on the same 32 mono 3D voices
// of 22.05 kHz sound: OpenAL Soft's software mixer on a loopback device with its linear
// resampler, without its limiter and dither (the mixer has neither); libsamplerate's SRC_LINEAR and
// speexdsp at quality 0 resampling the same data; and a plain float loop as a floor.
#include "audio/SonraMixingSource.h"
#include "bench/OpenALLoopback.h"
#include "bench/PeerRatio.h"
#include "tests/support/CaptureDriver.h"
#include "tests/support/SineGenerator.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <speex/speex_resampler.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int32_t BlockFrames = 1024;
constexpr double BlockSeconds = 0.032;
constexpr int32_t SoundSeconds = 4;
constexpr int32_t ComparedVoices = 32;
constexpr int32_t ComparedRate = 22050;
constexpr double Percent = 100;

struct MixerKind {
    const char* name;
    int32_t channels;
    int32_t rate;
};
// Copied voices play at the output rate; resampled ones at 22.05 kHz (mono) and 44.1 kHz.
constexpr MixerKind Kinds[] = {{"MonoDirect", 1, 32000},
                               {"StereoDirect", 2, 32000},
                               {"MonoResampled", 1, ComparedRate},
                               {"StereoResampled", 2, 44100}};

void ReportPerVoiceFrame(benchmark::State& state, int64_t voices) {
    state.counters["per_voice_frame"] =
        benchmark::Counter(double(state.iterations()) * BlockFrames * double(voices),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Percent of the block's real time that its mix takes.
    state.counters["budget_percent"] =
        benchmark::Counter(double(state.iterations()) * BlockSeconds / Percent,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A voice somewhere around the listener, moving a little, in a cone: every 3D gain is computed.
void Place(SonraMixingSource* source, int32_t index) {
    const float position[3] = {float(index % 9) - 4, 0.5f, -2 - float(index % 5)};
    const float velocity[3] = {0.5f, 0, 0};
    const float direction[3] = {0, 0, 1};
    const float inner = 90, outer = 240, outerGain = 0.3f;
    source->Set3DParameter(Source3DPosition, position);
    source->Set3DParameter(Source3DVelocity, velocity);
    source->Set3DParameter(Source3DDirection, direction);
    source->Set3DParameter(Source3DConeInner, &inner);
    source->Set3DParameter(Source3DConeOuter, &outer);
    source->Set3DParameter(Source3DConeOuterGain, &outerGain);
}

void BM_Mixer(benchmark::State& state) {
    const MixerKind& kind = Kinds[state.range(0)];
    const int32_t voices = int32_t(state.range(1));
    CaptureDriver driver;
    const int32_t model = 3;
    driver.SetGlobal3DParameter(Global3DDistanceModel, &model);
    const std::vector<int16_t> sound =
        SineWave(440, kind.rate, kind.rate * SoundSeconds, 6000, kind.channels);
    const int32_t bytes = int32_t(sound.size() * sizeof(int16_t));
    std::vector<SonraMixingSource*> sources;
    for (int32_t i = 0; i < voices; ++i) {
        SonraMixingSource* source =
            driver.CreateSource(TrackParams{kind.channels, kind.rate, 16, 0});
        if (kind.channels == 1) Place(source, i);
        source->UploadBuffer(sound.data(), bytes);
        source->Play();
        sources.push_back(source);
    }
    std::vector<int16_t> out(BlockFrames * 2);
    for (auto _ : state) {
        driver.FillBuffer(out.data(), BlockFrames);
        benchmark::DoNotOptimize(out.data());
        for (SonraMixingSource* source : sources)
            if (source->GetState() == SourceStopped) {
                source->UploadBuffer(sound.data(), bytes);
                source->Play();
            }
    }
    state.SetLabel(kind.name);
    ReportPerVoiceFrame(state, voices);
    for (SonraMixingSource* source : sources) driver.DestroyDriverSource(source);
}
BENCHMARK(BM_Mixer)->ArgsProduct({{0, 1, 2, 3}, {1, 8, 32, 64}});

// OpenAL Soft rendering 32 looping mono 3D voices into a loopback device.
void BM_OpenALSoftMixer(benchmark::State& state) {
    OpenALLoopback loopback(32000, OpenALLoopback::Output::Plain);
    if (!loopback.Open()) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    ALCdevice* device = loopback.Device();
    ALint linear = -1;
    const ALint resamplers = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (ALint i = 0; i < resamplers; ++i)
        if (std::string(alGetStringiSOFT(AL_RESAMPLER_NAME_SOFT, i)) == "Linear") linear = i;
    const std::vector<int16_t> sound =
        SineWave(440, ComparedRate, ComparedRate * SoundSeconds, 6000);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, sound.data(), ALsizei(sound.size() * 2), ComparedRate);
    std::vector<ALuint> sources(ComparedVoices);
    alGenSources(ComparedVoices, sources.data());
    for (int32_t i = 0; i < ComparedVoices; ++i) {
        const ALuint s = sources[size_t(i)];
        alSourcei(s, AL_BUFFER, ALint(buffer));
        alSourcei(s, AL_LOOPING, AL_TRUE);
        if (linear >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, linear);
        alSource3f(s, AL_POSITION, float(i % 9) - 4, 0.5f, -2 - float(i % 5));
        alSource3f(s, AL_VELOCITY, 0.5f, 0, 0);
        alSource3f(s, AL_DIRECTION, 0, 0, 1);
        alSourcef(s, AL_CONE_INNER_ANGLE, 90);
        alSourcef(s, AL_CONE_OUTER_ANGLE, 240);
        alSourcef(s, AL_CONE_OUTER_GAIN, 0.3f);
        alSourcePlay(s);
    }
    alDistanceModel(AL_LINEAR_DISTANCE);
    std::vector<int16_t> out(BlockFrames * 2);
    for (auto _ : state) {
        alcRenderSamplesSOFT(device, out.data(), BlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(linear >= 0 ? "linear resampler" : "default resampler");
    ReportPerVoiceFrame(state, ComparedVoices);
    alDeleteSources(ComparedVoices, sources.data());
    alDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_OpenALSoftMixer);

// One voice's 22.05 kHz data resampled to 32 kHz, 1024 output frames a call: per output frame.
void BM_LibsamplerateLinear(benchmark::State& state) {
    const std::vector<int16_t> sound =
        SineWave(440, ComparedRate, ComparedRate * SoundSeconds, 6000);
    std::vector<float> input(sound.size());
    src_short_to_float_array(sound.data(), input.data(), int(sound.size()));
    int error = 0;
    SRC_STATE* converter = src_new(SRC_LINEAR, 1, &error);
    std::vector<float> out(BlockFrames);
    const double ratio = 32000.0 / ComparedRate;
    const long inputPerBlock = long(BlockFrames / ratio) + 2;
    size_t offset = 0;
    for (auto _ : state) {
        if (offset + size_t(inputPerBlock) > input.size()) {
            offset = 0;
            src_reset(converter);
        }
        SRC_DATA data{};
        data.data_in = input.data() + offset;
        data.input_frames = inputPerBlock;
        data.data_out = out.data();
        data.output_frames = BlockFrames;
        data.src_ratio = ratio;
        src_process(converter, &data);
        offset += size_t(data.input_frames_used);
        benchmark::DoNotOptimize(out.data());
    }
    src_delete(converter);
    ReportPerVoiceFrame(state, 1);
}
BENCHMARK(BM_LibsamplerateLinear);

void BM_SpeexdspQuality0(benchmark::State& state) {
    const std::vector<int16_t> sound =
        SineWave(440, ComparedRate, ComparedRate * SoundSeconds, 6000);
    int error = 0;
    SpeexResamplerState* resampler = speex_resampler_init(1, ComparedRate, 32000, 0, &error);
    std::vector<int16_t> out(BlockFrames);
    const spx_uint32_t inputPerBlock = spx_uint32_t(BlockFrames * ComparedRate / 32000) + 2;
    size_t offset = 0;
    for (auto _ : state) {
        if (offset + inputPerBlock > sound.size()) {
            offset = 0;
            speex_resampler_reset_mem(resampler);
        }
        spx_uint32_t in = inputPerBlock;
        spx_uint32_t produced = BlockFrames;
        speex_resampler_process_int(resampler, 0, sound.data() + offset, &in, out.data(),
                                    &produced);
        offset += in;
        benchmark::DoNotOptimize(out.data());
    }
    speex_resampler_destroy(resampler);
    ReportPerVoiceFrame(state, 1);
}
BENCHMARK(BM_SpeexdspQuality0);

// The floor: 32 float voices at the output rate, each added into both channels with its own
// gains.
void BM_PlainFloatLoop(benchmark::State& state) {
    std::vector<std::vector<float>> voices(ComparedVoices, std::vector<float>(BlockFrames, 0.25f));
    std::vector<float> out(BlockFrames * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (size_t v = 0; v < voices.size(); ++v) {
            const float left = 0.5f + 0.01f * float(v), right = 0.5f - 0.01f * float(v);
            const float* s = voices[v].data();
            for (int32_t i = 0; i < BlockFrames; ++i) {
                out[size_t(2 * i)] += s[i] * left;
                out[size_t(2 * i + 1)] += s[i] * right;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    ReportPerVoiceFrame(state, ComparedVoices);
}
BENCHMARK(BM_PlainFloatLoop);
} // namespace

// The 32 mono 3D voices at 22.05 kHz, the same work on both sides.
int main(int argc, char** argv) {
    return RunWithPeerRatios(argc, argv, {{"BM_Mixer/2/32", "BM_OpenALSoftMixer"}});
}
