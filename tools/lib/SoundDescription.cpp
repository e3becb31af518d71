/*
 * Turns a JSON list of tones, sweeps and silences into 16-bit samples, then into a sound file.
 * Rendering checks the settings first, appends each part to one sample buffer and repeats the
 * whole for the loops. The result carries its rate, channels and coding along, and the WAV builder
 * picks the encoder from them. Writing a file goes by the extension: compressed outputs pass
 * through a temporary WAV and an outside program, others are saved directly.
 */
#include "tools/lib/SoundDescription.h"

#include "tools/lib/AdpcmEncoder.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

namespace {
constexpr int32_t MaxRate = 192000;
constexpr int32_t MaxChannels = 2;
constexpr double FullScale = 32767.0;
constexpr double MaxSeconds = 600.0;

// The fallback serves only an absent key; a key that is present, even as null, goes to JsonNumber.
double NumberOr(const Json::Value& object, const char* key, double fallback,
                const std::string& where) {
    return object.isMember(key) ? JsonNumber(object[key], where + "." + key) : fallback;
}

// Linear attack and release at the ends of a part.
double Envelope(double t, double seconds, double attack, double release) {
    double level = 1.0;
    if (attack > 0 && t < attack) level = t / attack;
    // The lower of the two ramps wins where they overlap. With 0.1 seconds and both ramps 0.1
    // long, the level peaks at 0.5 halfway and never reaches 1.
    if (release > 0 && t > seconds - release) level = std::min(level, (seconds - t) / release);
    return std::max(level, 0.0);
}

void RenderPart(const Json::Value& part, const std::string& where, RenderedSound& sound) {
    double seconds = 0;
    // Silence leaves both frequencies at 0, so the phase stays 0 and the sine yields zeros through
    // the same loop as a tone.
    double from = 0, to = 0;
    if (part.isMember("silence")) {
        seconds = JsonNumber(part["silence"], where + ".silence");
    } else {
        seconds = JsonNumber(JsonMember(part, "seconds", where), where + ".seconds");
        if (part.isMember("tone")) {
            from = to = JsonNumber(part["tone"], where + ".tone");
        } else {
            const Json::Value& sweep = JsonMember(part, "sweep", where);
            if (!sweep.isArray() || sweep.size() != 2)
                throw std::runtime_error(where + ".sweep: two frequencies were expected");
            from = JsonNumber(sweep[0], where + ".sweep[0]");
            to = JsonNumber(sweep[1], where + ".sweep[1]");
        }
    }
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0 && seconds <= MaxSeconds))
        throw std::runtime_error(where + ": seconds must be between 0 and 600");
    const double gain = NumberOr(part, "gain", 0.5, where);
    const double attack = NumberOr(part, "attack", 0.0, where);
    const double release = NumberOr(part, "release", 0.0, where);
    // The fraction is dropped: 0.5 seconds at 22050 gives 11025 frames, and a part shorter than
    // one frame adds none.
    const int64_t frames = int64_t(seconds * sound.sampleRate);
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / sound.sampleRate;
        const double frequency = from + (to - from) * (seconds > 0 ? t / seconds : 0);
        // The phase is summed step by step because the frequency changes. Taking the sine of
        // frequency times time instead would end a one-second sweep from 200 to 800 at a pitch of
        // 1400.
        phase += 2 * std::numbers::pi * frequency / sound.sampleRate;
        const double value = std::sin(phase) * gain * Envelope(t, seconds, attack, release);
        // A gain above 1 flattens the peaks instead of overflowing the 16-bit sample.
        const auto sample = int16_t(std::clamp(value, -1.0, 1.0) * FullScale);
        for (int32_t c = 0; c < sound.channels; ++c) sound.samples.push_back(sample);
    }
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void Encode(const std::string& command, const std::string& wav) {
    const int status = std::system(command.c_str());
    // The temporary file is removed before the status is looked at, so a failed encoder does not
    // leave it behind.
    std::remove(wav.c_str());
    if (status != 0) throw std::runtime_error("the encoder failed: " + command);
}
} // namespace

RenderedSound RenderSoundDescription(const Json::Value& source) {
    RenderedSound sound;
    sound.sampleRate = JsonIntOr(source, "sampleRate", sound.sampleRate, "source");
    sound.channels = JsonIntOr(source, "channels", sound.channels, "source");
    sound.coding = JsonTextOr(source, "coding", sound.coding, "source");
    sound.blockAlign = JsonIntOr(source, "blockAlign", sound.blockAlign, "source");
    const int32_t loops = JsonIntOr(source, "loops", 1, "source");
    // This must precede rendering, which divides by the rate.
    if (sound.sampleRate < 1 || sound.sampleRate > MaxRate)
        throw std::runtime_error("sampleRate: between 1 and 192000 was expected");
    if (sound.channels < 1 || sound.channels > MaxChannels)
        throw std::runtime_error("channels: 1 or 2 was expected");
    if (loops < 1 || loops > 100) throw std::runtime_error("loops: between 1 and 100 was expected");
    if (sound.coding != "pcm16" && sound.coding != "pcm8" && sound.coding != "ima" &&
        sound.coding != "ms")
        throw std::runtime_error("coding: pcm16, pcm8, ima or ms was expected");
    if (sound.blockAlign < 64 || sound.blockAlign > 8192)
        throw std::runtime_error("blockAlign: between 64 and 8192 was expected");
    const Json::Value& parts = JsonList(source, "parts", "source");
    std::vector<int16_t> once;
    for (Json::ArrayIndex i = 0; i < parts.size(); ++i)
        RenderPart(parts[i], "parts[" + std::to_string(i) + "]", sound);
    // The swap keeps the single pass in once and leaves the sound's buffer empty, so loops counts
    // total plays: 1 gives the parts once, 2 gives them twice.
    once.swap(sound.samples);
    for (int32_t i = 0; i < loops; ++i)
        sound.samples.insert(sound.samples.end(), once.begin(), once.end());
    return sound;
}

std::vector<uint8_t> BuildSoundWav(const RenderedSound& sound) {
    const auto channels = uint16_t(sound.channels);
    const auto rate = uint32_t(sound.sampleRate);
    // One frame is a sample for each channel: 22050 stereo samples are 11025 frames. The count
    // comes from the source samples, not from the coded bytes.
    const auto frames = uint32_t(sound.samples.size() / size_t(channels));
    const auto blockAlign = uint16_t(sound.blockAlign);
    if (sound.coding == "ima")
        return WavWriter()
            .Fmt(WavWriter::Ima(channels, rate, blockAlign))
            .Fact(frames)
            .Data(EncodeIma(sound.samples, channels, blockAlign).bytes)
            .Build();
    if (sound.coding == "ms")
        return WavWriter()
            .Fmt(WavWriter::MsAdpcm(channels, rate, blockAlign))
            .Fact(frames)
            .Data(EncodeMsAdpcm(sound.samples, channels, blockAlign).bytes)
            .Build();
    if (sound.coding == "pcm8") {
        std::vector<uint8_t> bytes;
        // 8-bit WAV samples are unsigned with silence at 128. The high byte is kept and shifted
        // up: -32768 becomes 0, 0 becomes 128 and 32767 becomes 255.
        for (int16_t sample : sound.samples) bytes.push_back(uint8_t((sample >> 8) + 128));
        return WavWriter().Fmt(WavWriter::Pcm(channels, rate, 8)).Data(Pcm8Bytes(bytes)).Build();
    }
    // Reached by "pcm16" and by any coding name not matched above.
    return WavWriter()
        .Fmt(WavWriter::Pcm(channels, rate, 16))
        .Data(Pcm16Bytes(sound.samples))
        .Build();
}

void WriteSoundFile(const RenderedSound& sound, const std::string& output) {
    if (EndsWith(output, ".ogg") || EndsWith(output, ".mpc")) {
        RenderedSound pcm = sound;
        // The outside encoders get plain PCM whatever coding the description names; the copy
        // leaves the caller's sound unchanged.
        pcm.coding = "pcm16";
        const std::string wav = output + ".source.wav";
        if (!SaveBytes(wav, BuildSoundWav(pcm))) throw std::runtime_error("cannot write " + wav);
        if (EndsWith(output, ".ogg"))
            Encode("oggenc -Q -o '" + output + "' '" + wav + "'", wav);
        else
            Encode("mpcenc --silent --overwrite '" + wav + "' '" + output + "'", wav);
        return;
    }
    if (!SaveBytes(output, BuildSoundWav(sound)))
        throw std::runtime_error("cannot write " + output);
}
