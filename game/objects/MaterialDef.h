#pragma once
// A material definition of the level (type "material"): a technique file, "Shader", and one
// embedded render pass per technique pass, "Passes". It keeps the material it dresses model
// instances with and, per pass, the texture names of its samplers, which say what kind of
// texture an empty sampler takes from the model. It is never part of a saved game.
#include "engine/core/PooledString.h"
#include "render/driver/Material.h"
#include "scene/models/MaterialSource.h"
#include "world/Entity.h"

#include <vector>

class MaterialDef : public Entity, public MaterialSource {
public:
    explicit MaterialDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;
    void Update(uint32_t) override {}
    int Save(WritableStream&) override { return 0; }
    bool Load(Stream&) override { return true; }
    const PooledString* GetTypeName() const override;

    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const override { return material; }
    const std::vector<PooledString>& GetPassTextureNames(uint32_t pass) const override;
    // Replaces the texture names of a pass, as loading does (for definitions made in code).
    void SetPassTextureNames(uint32_t pass, std::vector<PooledString> names);

private:
    Material material;
    std::vector<std::vector<PooledString>> passTextureNames;
};
