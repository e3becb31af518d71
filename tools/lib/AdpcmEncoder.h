#pragma once
// Our own IMA and Microsoft ADPCM encoders for WAVE fixtures. Each writes whole blocks (a last
// block padded with silence) and can hand back the samples a decoder should reproduce.
#include <cstdint>
#include <vector>

struct AdpcmEncoding {
    std::vector<uint8_t> bytes;
    // What a correct decoder yields, frame for frame, for the input's frames.
    std::vector<int16_t> decoded;
};

// Frames per block of each coding for a block size and channel count.
int32_t ImaFramesPerBlock(int blockAlign, int channels);
int32_t MsAdpcmFramesPerBlock(int blockAlign, int channels);

AdpcmEncoding EncodeIma(const std::vector<int16_t>& interleaved, int channels, int blockAlign);
AdpcmEncoding EncodeMsAdpcm(const std::vector<int16_t>& interleaved, int channels, int blockAlign);

// The seven standard coefficient pairs, c1 then c2.
extern const int16_t StandardMsAdpcmPairs[7][2];
