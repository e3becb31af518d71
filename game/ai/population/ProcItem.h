#pragma once
// One kind of scattered prop (type "procItem"): its model baked into flat per-level arrays that a
// scatter batch copies per instance, its random scale and rotation ranges, its distance levels
// and fade, and the optional collision box of every placed copy. Shared by every area naming it.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/Entity.h"

#include <array>
#include <cstdint>
#include <vector>

class MaterialDef;
class ModelInstance;

class ProcItem : public Entity {
public:
    static constexpr int LevelCount = 6;

    // One level of detail as flat arrays: four floats a vertex, two texture coordinates a
    // vertex, 16-bit triangle-list indices.
    struct Level {
        std::vector<float> positions;
        std::vector<float> texCoords;
        std::vector<uint16_t> indices;
        uint32_t VertexCount() const { return uint32_t(positions.size() / 4); }
    };

    explicit ProcItem(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}
    ~ProcItem() override;
    ProcItem(const ProcItem&) = delete;
    ProcItem& operator=(const ProcItem&) = delete;

    // "Model"; with an instance of it, the other settings (distances squared) and the bake.
    void LoadProperties() override;
    void Update(uint32_t) override {}
    const PooledString* GetTypeName() const override;

    // Levels 1 to 5 of every unskinned mesh group, in the group node's world frame; the bounds
    // become the model's. Level 0 stays empty.
    void BakeLods();
    // The material the batch draws the item with; null when "Materials" names no material.
    MaterialDef* GetMaterialDef() const { return materialDef; }
    ModelInstance* GetModelInstance() const { return model; }
    const Level& GetLevel(int level) const { return levels[size_t(level)]; }

    PooledString modelName;
    float scaleMin = 1.0f, scaleMax = 1.0f;
    float rotMin = 0.0f, rotMax = 0.0f;
    float lod2Squared = 0.0f, lod3Squared = 0.0f;
    float cutoffSquared = 0.0f;
    float fadeStart = 0.0f;  // cutoff squared / 2
    float fadeFactor = 0.0f; // 2 / cutoff squared
    float baseRadius = 0.0f;
    bool collidable = false;
    Vec3 size;
    Vec3 boundsMin{-1.0f, -1.0f, -1.0f};
    Vec3 boundsMax{1.0f, 1.0f, 1.0f};
    float radius = 0.0f;
    // The share of the density entry that named the item last, as a fraction.
    float chanceFraction = 0.0f;

private:
    ModelInstance* model = nullptr;
    MaterialDef* materialDef = nullptr;
    std::array<Level, LevelCount> levels;
};
