#pragma once
// The property records of a spawnable effect definition ("effect"): model and animation names,
// the loop flag, the materials (object ids; several when UseMultiMaterials), the impact sound's
// label, the particle template's id (under the data's spelling "Emmiter"), a light's id and the
// impostor flag ("isImpostor"). Empty names and ids of 0 are left out.
#include "tools/lib/EntityRecordWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class LevelStringTable;

struct EffectDefDesc {
    std::string model;
    std::string animation;
    bool useLoop = false;
    bool multiMaterials = false;
    std::vector<int32_t> materials;
    std::string impactSound;
    int32_t particleTemplate = 0;
    int32_t light = 0;
    bool impostor = false;
};

std::vector<PropertyRecordDesc> EffectDefProperties(const EffectDefDesc& def,
                                                    LevelStringTable& strings);
