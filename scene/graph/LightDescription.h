#pragma once
// What the scene tells the renderer about one light: its kind, where it is or where it points,
// and its colours and attenuation. The scene's light nodes fill it in.
#include "engine/core/Vec3.h"

#include <cstdint>

// The light kind of a directional light; every other kind is a point light.
constexpr int32_t DirectionalLightType = 2;

struct LightDescription {
    int32_t type = 0;
    Vec3 position;
    Vec3 direction;
    Vec3 ambient{1.0f, 1.0f, 1.0f};
    Vec3 diffuse{1.0f, 1.0f, 1.0f};
    Vec3 specular{1.0f, 1.0f, 1.0f};
    Vec3 attenuation;
};
