#pragma once
// IMA (DVI) and Microsoft ADPCM block decoding, shared by the WAVE sub-decoders and the native
// format's read paths. Both write interleaved int16 frames and never more than the room given.
#include <cstddef>
#include <cstdint>

inline constexpr int ImaStepCount = 89;
inline constexpr int ImaMaxChannels = 8;
inline constexpr int ImaHeaderBytesPerChannel = 4;
inline constexpr int MsAdpcmHeaderBytesPerChannel = 7;
inline constexpr int MsAdpcmMaxChannels = 2;
inline constexpr int MsAdpcmMaxCoefficientPairs = 256;

extern const int16_t ImaStepTable[ImaStepCount];
extern const int8_t ImaIndexTable[16];
extern const int16_t MsAdpcmAdaptationTable[16];

struct ImaChannelState {
    int16_t predictor = -1;
    uint8_t stepIndex = 0;
};

// One IMA nibble applied to a channel's state; returns the new sample.
int16_t ImaDecodeNibble(ImaChannelState& state, uint8_t nibble);

// Frames of an IMA block of the given size: ((bytes - 4 * channels) * 2) / channels + 1, or 0
// when not even the header is there.
int32_t ImaBlockFrames(size_t bytes, int channels);

// Logs at info priority that a block's payload does not split evenly into the channels, which
// can misplace seeks.
void WarnAdpcmBlockSize(int32_t blockBytes, int32_t headerBytesPerChannel, int32_t channels);

// Decodes an IMA block; bytes missing from a last, partial pass decode as zeros. Returns the
// frames written (ImaBlockFrames, cut to maxFrames); 0 for a block without its header.
int32_t DecodeImaBlock(const uint8_t* block, size_t bytes, int channels, ImaChannelState* states,
                       int16_t* out, int32_t maxFrames);

struct MsAdpcmCoefficients {
    int16_t c1;
    int16_t c2;
};

// Frames of an MS-ADPCM block: ((bytes - 7 * channels) * 2) / channels + 2, or 0 without a
// whole header.
int32_t MsAdpcmBlockFrames(size_t bytes, int channels);

// Decodes an MS-ADPCM block of 1 or 2 channels. A predictor index not below the pair count
// yields no frames. Returns the frames written, cut to maxFrames.
int32_t DecodeMsAdpcmBlock(const uint8_t* block, size_t bytes, int channels,
                           const MsAdpcmCoefficients* pairs, int pairCount, int16_t* out,
                           int32_t maxFrames);
