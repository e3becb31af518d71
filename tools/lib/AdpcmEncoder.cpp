#include "tools/lib/AdpcmEncoder.h"

#include "audio/AdpcmBlocks.h"

#include <algorithm>
#include <cmath>

const int16_t StandardMsAdpcmPairs[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                            {240, 0}, {460, -208}, {392, -232}};

namespace {
constexpr int InitialMsDelta = 16;
constexpr int ImaGroupFrames = 8;

void PutS16(std::vector<uint8_t>& out, int16_t value) {
    out.push_back(uint8_t(uint16_t(value) & 0xFF));
    out.push_back(uint8_t(uint16_t(value) >> 8));
}

int16_t SampleAt(const std::vector<int16_t>& interleaved, int channels, int64_t frame, int c) {
    const size_t index = size_t(frame) * size_t(channels) + size_t(c);
    return index < interleaved.size() ? interleaved[index] : 0;
}

uint8_t ImaNibble(ImaChannelState& state, int16_t sample) {
    int32_t diff = int32_t(sample) - state.predictor;
    uint8_t nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    int32_t step = ImaStepTable[state.stepIndex];
    for (uint8_t bit = 4; bit; bit >>= 1, step >>= 1) {
        if (diff >= step) {
            nibble |= bit;
            diff -= step;
        }
    }
    ImaDecodeNibble(state, nibble);
    return nibble;
}

int16_t Clamp16(int32_t value) {
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}
} // namespace

int32_t ImaFramesPerBlock(int blockAlign, int channels) {
    return (blockAlign - 4 * channels) * 2 / channels + 1;
}

int32_t MsAdpcmFramesPerBlock(int blockAlign, int channels) {
    return (blockAlign - 7 * channels) * 2 / channels + 2;
}

AdpcmEncoding EncodeIma(const std::vector<int16_t>& interleaved, int channels, int blockAlign) {
    AdpcmEncoding result;
    const int64_t frames = int64_t(interleaved.size()) / channels;
    const int32_t perBlock = ImaFramesPerBlock(blockAlign, channels);
    std::vector<ImaChannelState> states(size_t(channels), ImaChannelState{0, 0});
    for (int64_t first = 0; first < frames; first += perBlock) {
        const size_t blockStart = result.bytes.size();
        std::vector<int16_t> decoded(size_t(perBlock) * size_t(channels));
        for (int c = 0; c < channels; ++c) {
            states[size_t(c)].predictor = SampleAt(interleaved, channels, first, c);
            PutS16(result.bytes, states[size_t(c)].predictor);
            result.bytes.push_back(states[size_t(c)].stepIndex);
            result.bytes.push_back(0);
            decoded[size_t(c)] = states[size_t(c)].predictor;
        }
        for (int32_t group = 1; group < perBlock; group += ImaGroupFrames) {
            for (int c = 0; c < channels; ++c) {
                for (int pair = 0; pair < ImaGroupFrames / 2; ++pair) {
                    uint8_t byte = 0;
                    for (int half = 0; half < 2; ++half) {
                        const int32_t frame = group + pair * 2 + half;
                        const uint8_t nibble = ImaNibble(
                            states[size_t(c)], SampleAt(interleaved, channels, first + frame, c));
                        byte |= uint8_t(nibble << (4 * half));
                        if (frame < perBlock)
                            decoded[size_t(frame) * size_t(channels) + size_t(c)] =
                                states[size_t(c)].predictor;
                    }
                    result.bytes.push_back(byte);
                }
            }
        }
        result.bytes.resize(blockStart + size_t(blockAlign), 0);
        const int64_t keep = std::min<int64_t>(perBlock, frames - first) * channels;
        result.decoded.insert(result.decoded.end(), decoded.begin(), decoded.begin() + keep);
    }
    return result;
}

AdpcmEncoding EncodeMsAdpcm(const std::vector<int16_t>& interleaved, int channels, int blockAlign) {
    AdpcmEncoding result;
    const int64_t frames = int64_t(interleaved.size()) / channels;
    const int32_t perBlock = MsAdpcmFramesPerBlock(blockAlign, channels);
    const int32_t c1 = StandardMsAdpcmPairs[0][0];
    const int32_t c2 = StandardMsAdpcmPairs[0][1];
    for (int64_t first = 0; first < frames; first += perBlock) {
        std::vector<int32_t> delta(size_t(channels), InitialMsDelta);
        std::vector<int32_t> sample1(size_t(channels), 0);
        std::vector<int32_t> sample2(size_t(channels), 0);
        std::vector<int16_t> decoded;
        for (int c = 0; c < channels; ++c) result.bytes.push_back(0); // predictor index 0
        for (int c = 0; c < channels; ++c) PutS16(result.bytes, int16_t(delta[size_t(c)]));
        for (int c = 0; c < channels; ++c) {
            sample1[size_t(c)] = SampleAt(interleaved, channels, first + 1, c);
            PutS16(result.bytes, int16_t(sample1[size_t(c)]));
        }
        for (int c = 0; c < channels; ++c) {
            sample2[size_t(c)] = SampleAt(interleaved, channels, first, c);
            PutS16(result.bytes, int16_t(sample2[size_t(c)]));
        }
        for (int c = 0; c < channels; ++c) decoded.push_back(int16_t(sample2[size_t(c)]));
        for (int c = 0; c < channels; ++c) decoded.push_back(int16_t(sample1[size_t(c)]));
        uint8_t byte = 0;
        int nibbles = 0;
        for (int32_t frame = 2; frame < perBlock; ++frame) {
            for (int c = 0; c < channels; ++c) {
                const size_t k = size_t(c);
                const int32_t prediction = (sample1[k] * c1 + sample2[k] * c2) >> 8;
                const int32_t error =
                    SampleAt(interleaved, channels, first + frame, c) - prediction;
                const int32_t code =
                    std::clamp<int32_t>(int32_t(std::lround(double(error) / delta[k])), -8, 7);
                const int16_t value = Clamp16(prediction + code * delta[k]);
                const int nibble = code & 15;
                delta[k] = uint16_t(std::max((MsAdpcmAdaptationTable[nibble] * delta[k]) >> 8, 16));
                sample2[k] = sample1[k];
                sample1[k] = value;
                decoded.push_back(value);
                byte = uint8_t(nibbles % 2 == 0 ? nibble << 4 : byte | nibble);
                if (++nibbles % 2 == 0) result.bytes.push_back(byte);
            }
        }
        const int64_t keep = std::min<int64_t>(perBlock, frames - first) * channels;
        result.decoded.insert(result.decoded.end(), decoded.begin(), decoded.begin() + keep);
    }
    return result;
}
