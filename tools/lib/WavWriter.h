#pragma once
// Writes RIFF/WAVE files chunk by chunk, so that fixtures can hold any chunk order, unknown and
// odd-sized chunks (padded), several data chunks, long or missing fact chunks, any format
// extension and sizes that lie.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WavWriter {
public:
    struct Format {
        uint16_t formatTag = 1;
        uint16_t channels = 1;
        uint32_t sampleRate = 22050;
        uint32_t byteRate = 0;
        uint16_t blockAlign = 2;
        uint16_t bitsPerSample = 16;
        // The bytes after the first 16 (cbSize first, when there is one).
        std::vector<uint8_t> extension;
    };

    static Format Pcm(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample);
    static Format Ima(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign);
    // With the seven standard coefficient pairs.
    static Format MsAdpcm(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign);

    // Any chunk; its size field says statedSize when given. Odd bodies get a pad byte.
    WavWriter& Chunk(const std::string& id, const std::vector<uint8_t>& body,
                     std::optional<uint32_t> statedSize = std::nullopt);
    WavWriter& Fmt(const Format& format);
    // A fact chunk, longer by extraBytes when asked.
    WavWriter& Fact(uint32_t frames, size_t extraBytes = 0);
    WavWriter& Data(const std::vector<uint8_t>& bytes);

    // "RIFF", its size (true unless given), "WAVE", then the chunks.
    std::vector<uint8_t> Build(std::optional<uint32_t> riffSize = std::nullopt) const;

private:
    std::vector<uint8_t> chunks;
};

std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples);
std::vector<uint8_t> Pcm8Bytes(const std::vector<uint8_t>& samples);
