#pragma once
// A light placed in the level (type "pointlight"): a tint light (type 0) or a scene light
// (type 1). A light joins the list of its type when its properties are loaded; the World
// empties both lists when it goes.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class PointLight : public WorldObject {
public:
    static constexpr int32_t TintLight = 0;
    static constexpr int32_t SceneLight = 1;

    explicit PointLight(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // Reads "Type" and joins the list of that type; other types join none.
    void LoadProperties() override;

    // Samples the lights at the position (the player's, each logic step).
    static void ComputeLightAt(const Vec3& position);
    static void ClearLists() {
        tintLights.clear();
        sceneLights.clear();
    }

    int32_t lightType = TintLight;

    static inline std::vector<PointLight*> tintLights;
    static inline std::vector<PointLight*> sceneLights;
};
