/*
 * Decodes blocks of IMA and Microsoft ADPCM into interleaved 16-bit samples. A block's header
 * holds the starting state of each channel, so a block can be decoded without the ones before it.
 * The frame counts follow from the block's size, and the decoders cut them to the room the caller
 * gives. They return the frames decoded, or 0 for input they refuse.
 */
#include "audio/AdpcmBlocks.h"

#include "audio/SonraBytes.h"
#include "audio/SonraLog.h"
#include <algorithm>

const int16_t ImaStepTable[ImaStepCount] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Small nibbles lower the step index by one, large ones raise it by up to 8. The second half
// repeats the first because bit 3 is only the sign.
const int8_t ImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Factors in 1/256, indexed by the raw nibble: 230 shrinks the delta to about 0.9 of itself, 768
// triples it.
const int16_t MsAdpcmAdaptationTable[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                            768, 614, 512, 409, 307, 230, 230, 230};

namespace {
constexpr int ImaGroupBytes = 4;
constexpr int SamplesPerGroup = 8;
// Without a floor the delta could shrink to 0, and multiplying would never bring it back.
constexpr int MinMsDelta = 16;
constexpr int MaxImaIndex = ImaStepCount - 1;

int16_t Clamp16(int32_t value) {
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

// Each call builds on the state the last one left, so a channel's nibbles must come in order. With
// step index 8 (step 16) and predictor 100, nibble 5 adds 2 + 16 + 4, giving 122, and moves the
// index to 12; nibble 13 would give 78.
int16_t ImaDecodeNibble(ImaChannelState& state, uint8_t nibble) {
    const int32_t step = ImaStepTable[state.stepIndex];
    int32_t diff = step >> 3;
    if (nibble & 4) diff += step;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 1) diff += step >> 2;
    const int32_t value = (nibble & 8) ? state.predictor - diff : state.predictor + diff;
    state.predictor = Clamp16(value);
    state.stepIndex =
        uint8_t(std::clamp(state.stepIndex + ImaIndexTable[nibble & 15], 0, MaxImaIndex));
    return state.predictor;
}

// The header itself carries the first frame, hence the 1. In stereo, 32 bytes after the headers
// are 64 nibbles, 32 for each channel, so 33 frames.
int32_t ImaBlockFrames(size_t bytes, int channels) {
    const size_t header = size_t(ImaHeaderBytesPerChannel) * size_t(channels);
    if (channels <= 0 || bytes < header) return 0;
    return int32_t(((bytes - header) * 2) / size_t(channels) + 1);
}

void WarnAdpcmBlockSize(int32_t blockBytes, int32_t headerBytesPerChannel, int32_t channels) {
    if (channels > 0 && ((blockBytes - headerBytesPerChannel * channels) * 2) % channels != 0)
        __android_log_print(
            ANDROID_LOG_INFO, SonraLogTag,
            "Block size of adpcm is not compatible with %d channels, may cause seek issues\n",
            channels);
}

int32_t DecodeImaBlock(const uint8_t* block, size_t bytes, int channels, ImaChannelState* states,
                       int16_t* out, int32_t maxFrames) {
    if (channels <= 0 || channels > ImaMaxChannels || maxFrames <= 0) return 0;
    const int32_t frames = std::min(ImaBlockFrames(bytes, channels), maxFrames);
    if (frames <= 0) return 0;
    for (int c = 0; c < channels; ++c) {
        const uint8_t* header = block + c * ImaHeaderBytesPerChannel;
        states[c].predictor = SonraS16(header);
        // The header byte can be as large as 255, which would read past the step table.
        states[c].stepIndex = uint8_t(std::min<int>(header[2], MaxImaIndex));
        out[c] = states[c].predictor;
    }
    // Channels alternate in groups of four bytes, eight samples each, so a stereo pass is 8 bytes.
    const size_t passBytes = size_t(ImaGroupBytes) * size_t(channels);
    size_t at = size_t(ImaHeaderBytesPerChannel) * size_t(channels);
    for (int32_t first = 1; first < frames; first += SamplesPerGroup, at += passBytes) {
        for (int c = 0; c < channels; ++c) {
            for (int b = 0; b < ImaGroupBytes; ++b) {
                const size_t index = at + size_t(c * ImaGroupBytes + b);
                // A last, partial pass: the missing bytes are zeros.
                const uint8_t byte = index < bytes ? block[index] : 0;
                for (int half = 0; half < 2; ++half) {
                    const int32_t frame = first + b * 2 + half;
                    // The low nibble comes first. Nibbles past the last wanted frame are decoded
                    // too but not stored.
                    const int16_t sample = ImaDecodeNibble(states[c], half ? byte >> 4 : byte & 15);
                    if (frame < frames) out[frame * channels + c] = sample;
                }
            }
        }
    }
    return frames;
}

// Two frames come from the header, the rest from two nibbles a byte.
int32_t MsAdpcmBlockFrames(size_t bytes, int channels) {
    const size_t header = size_t(MsAdpcmHeaderBytesPerChannel) * size_t(channels);
    if (channels <= 0 || bytes < header) return 0;
    return int32_t(((bytes - header) * 2) / size_t(channels) + 2);
}

int32_t DecodeMsAdpcmBlock(const uint8_t* block, size_t bytes, int channels,
                           const MsAdpcmCoefficients* pairs, int pairCount, int16_t* out,
                           int32_t maxFrames) {
    if (channels <= 0 || channels > MsAdpcmMaxChannels || maxFrames < 2) return 0;
    const int32_t frames = std::min(MsAdpcmBlockFrames(bytes, channels), maxFrames);
    if (frames < 2) return 0;
    MsAdpcmCoefficients coefficients[MsAdpcmMaxChannels];
    int32_t delta[MsAdpcmMaxChannels];
    int32_t sample1[MsAdpcmMaxChannels];
    int32_t sample2[MsAdpcmMaxChannels];
    for (int c = 0; c < channels; ++c) {
        const int predictor = block[c];
        if (predictor >= pairCount) return 0;
        coefficients[c] = pairs[predictor];
        // The header is grouped by field, not by channel: in stereo the deltas start at byte 2,
        // the newer samples at 6 and the older ones at 10.
        delta[c] = uint16_t(SonraS16(block + channels + 2 * c));
        sample1[c] = SonraS16(block + 3 * channels + 2 * c);
        sample2[c] = SonraS16(block + 5 * channels + 2 * c);
        // The older sample is played first, so it becomes frame 0.
        out[c] = int16_t(sample2[c]);
        out[channels + c] = int16_t(sample1[c]);
    }
    const size_t start = size_t(MsAdpcmHeaderBytesPerChannel) * size_t(channels);
    int32_t written = 2 * channels;
    const int32_t samples = frames * channels;
    for (size_t at = start; at < bytes && written < samples; ++at) {
        for (int half = 0; half < 2 && written < samples; ++half) {
            // Here the high nibble comes first, and the channels take turns nibble by nibble.
            const int nibble = half ? block[at] & 15 : block[at] >> 4;
            const int c = written % channels;
            const int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
            const int32_t prediction =
                (sample1[c] * coefficients[c].c1 + sample2[c] * coefficients[c].c2) >> 8;
            const int16_t value = Clamp16(prediction + signedNibble * delta[c]);
            // Nibble 7 turns a delta of 100 into 239; nibble 0 would turn 16 into 14, which the
            // floor lifts back to 16.
            delta[c] = std::max((MsAdpcmAdaptationTable[nibble] * delta[c]) >> 8, MinMsDelta);
            delta[c] = uint16_t(delta[c]);
            sample2[c] = sample1[c];
            sample1[c] = value;
            out[written++] = value;
        }
    }
    return frames;
}
