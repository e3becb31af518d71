#pragma once
// What the scene tells the renderer about one light: its kind, where it is or where it points,
// how far it reaches and its four colour vectors (the renderer uploads them as ambient,
// diffuse, specular and attenuation). The scene's light nodes fill it in.
#include "engine/core/Vec3.h"

#include <cstdint>

// The light kind of a directional light; every other kind is a point light.
constexpr int32_t DirectionalLightType = 2;
// The light kind light nodes start with: a point light the scene never culls.
constexpr int32_t UnculledPointLightType = 3;

struct LightDescription {
    virtual ~LightDescription() = default;

    int32_t type = 0;
    Vec3 position;
    Vec3 direction;
    float range = 0.0f;             // radius of influence; 0 or less is never culled
    Vec3 ambient{1.0f, 1.0f, 1.0f}; // the light's colour
    Vec3 diffuse{1.0f, 1.0f, 1.0f}; // the attenuated colour the baked-light search writes
    Vec3 specular{1.0f, 1.0f, 1.0f};
    Vec3 attenuation;
};
