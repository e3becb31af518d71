#pragma once
// One material of a model: its name, the material built for it on the model's default
// technique, and the texture names of the first sub-mesh that named it, in map-kind order.
#include "engine/core/PooledString.h"
#include "render/driver/Material.h"

#include <vector>

struct ModelMaterialEntry {
    PooledString name;
    Material material;
    std::vector<PooledString> textureNames;
};
