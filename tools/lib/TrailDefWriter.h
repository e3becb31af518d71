#pragma once
// The property records of a trail definition ("TrailDef"): colours as vectors of 0..255
// channels, fade speeds, the shortening speed, the start fade length, the material's object id
// and the texture loop. Names are indices into the level's string table.
#include "tools/lib/EntityRecordWriter.h"

#include <array>
#include <cstdint>
#include <vector>

class LevelStringTable;

struct TrailDefDesc {
    std::array<float, 3> color1{255.0f, 255.0f, 255.0f};
    std::array<float, 3> color2{0.0f, 0.0f, 0.0f};
    float redFadeSpeed = 0.0f;
    float greenFadeSpeed = 0.0f;
    float blueFadeSpeed = 0.0f;
    float lengthReductionSpeed = 0.0f;
    float startFadeLength = 0.0f;
    int32_t material = -1; // no "Material" when negative
    bool textureLoop = false;
    float loopLength = 1.0f;
};

std::vector<PropertyRecordDesc> TrailDefProperties(const TrailDefDesc& def,
                                                   LevelStringTable& strings);
