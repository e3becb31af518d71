#pragma once
// A saved demo frame (PNG) as RGB bytes, and what a region of it shows: its mean colour and
// brightness, the spread of its brightness, the pixels near a colour, and how its brightness
// pattern correlates with another frame's same region.
#include <cstdint>
#include <string>
#include <vector>

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A channel of a wanted colour that takes any value.
constexpr double AnyChannel = -1.0;

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

class FrameImage {
public:
    // Loads the file; false with the reason in error when it does not decode.
    bool Load(const std::string& path, std::string& error);
    // Whether the region lies inside the frame and is not empty.
    bool Holds(const Region& region) const;

    Colour MeanColour(const Region& region) const;
    double MeanBrightness(const Region& region) const;
    double BrightnessSpread(const Region& region) const;
    // The pixels whose every channel is within tolerance of the colour's (AnyChannel: any).
    int CountNear(const Region& region, const Colour& colour, double tolerance) const;
    // The correlation (-1..1) of the two regions' brightness: 1 for the same picture, also when
    // one is faded or dimmed; two plain regions count as the same.
    double Correlation(const Region& region, const FrameImage& other) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    Colour At(int x, int y) const;
    double BrightnessAt(int x, int y) const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
