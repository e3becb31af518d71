#pragma once
// What dresses a model instance's material: a material and, per pass, the names of its
// samplers, which say what kind of model texture an empty sampler takes. The level's material
// definitions are the one kind in the game.
#include "engine/core/PooledString.h"

#include <cstdint>
#include <vector>

class Material;

class MaterialSource {
public:
    virtual ~MaterialSource() = default;
    virtual const Material& GetMaterial() const = 0;
    // The sampler names of a pass; empty past the passes.
    virtual const std::vector<PooledString>& GetPassTextureNames(uint32_t pass) const = 0;
};
