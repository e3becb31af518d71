#pragma once
// A material definition of the level (type "material"): the material it dresses model
// instances with and, per pass, the names of its samplers, which say what kind of texture an
// empty sampler takes from the model.
#include "engine/core/PooledString.h"
#include "render/driver/Material.h"
#include "scene/models/MaterialSource.h"
#include "world/Entity.h"

#include <vector>

class MaterialDef : public Entity, public MaterialSource {
public:
    explicit MaterialDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const override { return material; }
    const std::vector<PooledString>& GetPassTextureNames(uint32_t pass) const override {
        static const std::vector<PooledString> none;
        return pass < samplerNames.size() ? samplerNames[pass] : none;
    }

    Material material;
    std::vector<std::vector<PooledString>> samplerNames;
};
