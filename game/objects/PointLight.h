#pragma once
// A light placed in the level (type "pointlight") with day and night values: a tint light
// (type 0) colours whatever is drawn while the player stands within its radius; a scene light
// (type 1) becomes a point light of the render scene; other types light nothing. A light joins
// the list of its type when its properties are loaded and leaves it when it goes; the World
// empties both lists when it goes.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class PointLight : public WorldObject {
public:
    static constexpr int32_t TintLight = 0;
    static constexpr int32_t SceneLight = 1;
    static constexpr int Day = 0;
    static constexpr int Night = 1;

    explicit PointLight(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    ~PointLight() override;

    // Reads the day values, the night values when "UseNightValues" is set (else copies of the
    // day ones) and joins the list of its type; a scene light enabled by day lights the scene
    // at once.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // The tint at the position (the player's, each logic step): white, multiplied by every
    // enabled tint light in reach, fading out linearly towards its radius. The renderer tints
    // everything drawn afterwards by it; it is also returned.
    static Vec3 ComputeLightAt(const Vec3& position);
    // Rebuilds the render scene's point lights from the scene lights enabled at that time of day.
    static void SetDaytime(bool day);
    static void ClearLists() {
        tintLights.clear();
        sceneLights.clear();
    }

    float radius[2] = {};
    float radiusSq[2] = {};
    Vec3 lightColor[2];
    bool enabledAt[2] = {};
    int32_t lightType = TintLight;

    static inline std::vector<PointLight*> tintLights;
    static inline std::vector<PointLight*> sceneLights;
};
