#include "tests/demo/WavSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t RiffHeaderBytes = 12;
constexpr size_t ChunkHeaderBytes = 8;
constexpr size_t FormatBytes = 16;
constexpr uint16_t PcmFormat = 1;
constexpr uint16_t SampleBits = 16;
constexpr double FullScale = 32768.0;

uint32_t Read32(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

uint16_t Read16(const std::vector<char>& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

bool Tag(const std::vector<char>& bytes, size_t at, const char* tag) {
    return std::memcmp(&bytes[at], tag, 4) == 0;
}

} // namespace

bool WavSamples::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.size() < RiffHeaderBytes || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "is not a RIFF WAVE file";
        return false;
    }
    bool format = false;
    for (size_t at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const size_t size = Read32(bytes, at + 4);
        const size_t body = at + ChunkHeaderBytes;
        const size_t held = std::min(size, bytes.size() - body);
        if (Tag(bytes, at, "fmt ")) {
            if (held < FormatBytes || Read16(bytes, body) != PcmFormat ||
                Read16(bytes, body + 14) != SampleBits || Read16(bytes, body + 2) == 0) {
                error = "is not 16-bit PCM";
                return false;
            }
            channels = Read16(bytes, body + 2);
            rate = int(Read32(bytes, body + 4));
            format = rate > 0;
        } else if (Tag(bytes, at, "data")) {
            if (!format) {
                error = "has its data before its format";
                return false;
            }
            samples.resize(held / sizeof(int16_t));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = int16_t(Read16(bytes, body + 2 * i));
            return true;
        }
        if (size > bytes.size() - body) break;
        at = body + size + (size & 1);
    }
    error = format ? "has no data chunk" : "has no format chunk";
    return false;
}

double WavSamples::Seconds() const {
    return rate > 0 ? double(samples.size()) / channels / rate : 0.0;
}

double WavSamples::Rms(double from, double to) const {
    const double length = Seconds();
    if (from < 0) from += length;
    if (to <= 0) to += length;
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
    const size_t first = size_t(from * rate) * size_t(channels);
    const size_t last = std::min(samples.size(), size_t(to * rate) * size_t(channels));
    if (last <= first) return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double v = samples[i] / FullScale;
        sum += v * v;
    }
    return std::sqrt(sum / double(last - first));
}
