/*
 * Loads the samples of a WAV file by walking its chunks, then measures stretches of them given in
 * seconds. Load must succeed first, as it sets the rate, channel count and samples that the rest
 * uses. Rms and LargestStep both get their index range from Window, so the same seconds mean the
 * same samples to each. Samples stay interleaved, one per channel in each frame.
 */
#include "tests/demo/WavSamples.h"

#include "tests/support/LittleEndianBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t RiffHeaderBytes = 12;
constexpr size_t ChunkHeaderBytes = 8;
constexpr size_t FormatBytes = 16;
constexpr uint16_t PcmFormat = 1;
constexpr uint16_t SampleBits = 16;
// The lowest 16-bit sample, -32768, becomes exactly -1.0.
constexpr double FullScale = 32768.0;

bool Tag(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    return std::memcmp(&bytes[at], tag, 4) == 0;
}

} // namespace

bool WavSamples::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < RiffHeaderBytes || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "is not a RIFF WAVE file";
        return false;
    }
    bool format = false;
    for (size_t at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const size_t size = U32At(bytes, at + 4);
        const size_t body = at + ChunkHeaderBytes;
        // The size is the file's own claim, so reads are bounded by the bytes that are there.
        const size_t held = std::min(size, bytes.size() - body);
        if (Tag(bytes, at, "fmt ")) {
            if (held < FormatBytes || U16At(bytes, body) != PcmFormat ||
                U16At(bytes, body + 14) != SampleBits || U16At(bytes, body + 2) == 0) {
                error = "is not 16-bit PCM";
                return false;
            }
            channels = U16At(bytes, body + 2);
            rate = int(U32At(bytes, body + 4));
            // A rate of zero leaves the format unset, so a data chunk after it is refused.
            format = rate > 0;
        } else if (Tag(bytes, at, "data")) {
            if (!format) {
                error = "has its data before its format";
                return false;
            }
            samples.resize(held / sizeof(int16_t));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = int16_t(U16At(bytes, body + 2 * i));
            return true;
        }
        // Compared by subtraction, so that a huge claimed size cannot wrap the sum.
        if (size > bytes.size() - body) break;
        // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte, and
        // the next header starts 6 bytes on.
        at = body + size + (size & 1);
    }
    error = format ? "has no data chunk" : "has no format chunk";
    return false;
}

double WavSamples::Seconds() const {
    // The count covers all channels: 88200 stereo samples at 44100 a second last one second.
    return rate > 0 ? double(samples.size()) / channels / rate : 0.0;
}

std::pair<size_t, size_t> WavSamples::Window(double from, double to) const {
    const double length = Seconds();
    // In a file of 10 seconds, -1 and 0 become 9 and 10.
    if (from < 0) from += length;
    if (to <= 0) to += length;
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
    // Cut to whole frames before multiplying by the channels, so a window starts on the first
    // channel.
    const size_t first = size_t(from * rate) * size_t(channels);
    const size_t last = std::min(samples.size(), size_t(to * rate) * size_t(channels));
    // A window whose end lies before its start becomes empty rather than reversed.
    return {first, std::max(first, last)};
}

double WavSamples::Rms(double from, double to) const {
    const auto [first, last] = Window(from, to);
    if (last == first) return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double v = samples[i] / FullScale;
        sum += v * v;
    }
    return std::sqrt(sum / double(last - first));
}

int WavSamples::LargestStep(double from, double to) const {
    const auto [first, last] = Window(from, to);
    int largest = 0;
    // Starts one frame in, so the sample one frame back, of the same channel, is still inside the
    // window. A window of a single frame gives 0.
    for (size_t i = first + size_t(channels); i < last; ++i)
        largest = std::max(largest, std::abs(int(samples[i]) - int(samples[i - size_t(channels)])));
    return largest;
}
