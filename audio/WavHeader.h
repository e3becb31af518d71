#pragma once
// What the chunk walk of a WAVE file found. Read-only once parsed: every sub-decoder keeps its
// own position and chunk size.
#include <cstdint>
#include <vector>

struct WavDataChunk {
    // File offset of the chunk's 8-byte header.
    uint32_t offset = 0;
    // Bounded by the bytes the stream has.
    uint32_t size = 0;
};

enum WavFormatTag : uint16_t {
    WavFormatPcm = 1,
    WavFormatMsAdpcm = 2,
    WavFormatImaAdpcm = 0x11,
};

struct WavHeader {
    static constexpr uint32_t FormatBytes = 16;

    char riffTag[4] = {};
    uint32_t riffSize = 0;
    char waveTag[4] = {};
    char fmtTag[4] = {};
    uint32_t fmtSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    char dataTag[4] = {};
    uint32_t dataSize = 0;
    char factTag[4] = {};
    uint32_t factSize = 0;
    uint32_t factSampleCount = 0;
    // Stream offset of the "fmt " chunk's body (its extension follows the first 16 bytes).
    uint32_t fmtOffset = 0;
    std::vector<WavDataChunk> dataChunks;

    bool IsWave() const;
};
