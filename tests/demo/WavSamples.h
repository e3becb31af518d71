#pragma once
// The 16-bit PCM samples of a WAV file the desktop host wrote, and the level (RMS, full scale
// 1.0) of a window of them.
#include <cstdint>
#include <string>
#include <vector>

class WavSamples {
public:
    // Reads the file; false with the reason in error when it is not 16-bit PCM WAV. A data
    // chunk that claims more bytes than the file holds is cut to what it holds.
    bool Load(const std::string& path, std::string& error);
    double Seconds() const;
    // The level of the seconds from..to, both clamped to the file; a negative from, and a to of
    // zero or less, count from the end ("-1 0" is the last second). 0 for an empty window.
    double Rms(double from, double to) const;

private:
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};
