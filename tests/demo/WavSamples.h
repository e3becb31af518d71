#pragma once
// The 16-bit PCM samples of a WAV file the desktop host wrote, and the level (RMS, full scale
// 1.0) and the largest step of a window of them.
#include <cstdint>
#include <string>
#include <utility>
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
    // The largest change between two successive samples of one channel in the same window, in
    // 16-bit units: a click shows as a step far above what the window's tones make.
    int LargestStep(double from, double to) const;

private:
    // The window's first and last sample indices (a whole number of frames), first == last when
    // it is empty.
    std::pair<size_t, size_t> Window(double from, double to) const;

    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};
