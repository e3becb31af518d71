#pragma once
// The property records of a burn definition ("BurnEffectDef"): the embedded objects of "trails"
// (a TrailDef's id between two dummies "Dummy0" and "Dummy1") and of "particles" (a particle
// template's id, spelt "Emmiter" as in the data, on the dummy "Dummy").
#include "tools/lib/EntityRecordWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelStringTable;

struct BurnTrailDesc {
    int32_t trailDef = 0;
    std::string dummy0;
    std::string dummy1;
};

struct BurnParticleDesc {
    int32_t particleTemplate = 0;
    std::string dummy;
};

struct BurnEffectDefDesc {
    std::vector<BurnTrailDesc> trails;
    std::vector<BurnParticleDesc> particles;
    // The type id that the embedded objects carry: one of the level's type records.
    int32_t objectTypeId = 0;
};

std::vector<PropertyRecordDesc> BurnEffectDefProperties(const BurnEffectDefDesc& def,
                                                        LevelStringTable& strings);
