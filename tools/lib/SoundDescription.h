#pragma once
// A sound described in JSON, rendered to PCM and written in any coding the audio engine plays:
//
//   { "sampleRate": 22050, "channels": 1, "coding": "ima", "blockAlign": 512, "loops": 2,
//     "parts": [ { "tone": 440, "seconds": 0.5, "gain": 0.6, "attack": 0.01, "release": 0.1 },
//                { "sweep": [200, 800], "seconds": 1.0 },
//                { "silence": 0.2 } ] }
//
// Codings of a .wav output: "pcm16" (the default), "pcm8", "ima", "ms". A .ogg output goes
// through oggenc and a .mpc output through mpcenc.
#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

struct RenderedSound {
    int32_t sampleRate = 22050;
    int32_t channels = 1;
    std::string coding = "pcm16";
    int32_t blockAlign = 512;
    // Interleaved; every channel carries the same signal.
    std::vector<int16_t> samples;
};

// Throws std::runtime_error naming the place of a problem.
RenderedSound RenderSoundDescription(const Json::Value& source);
// The file bytes of a .wav in the sound's coding.
std::vector<uint8_t> BuildSoundWav(const RenderedSound& sound);
// Writes the output chosen by its extension; throws std::runtime_error on failure.
void WriteSoundFile(const RenderedSound& sound, const std::string& output);
