#pragma once
// A marked node of a model instance that game code finds by name and number ("Ride_Dummy01" is
// dummy "Ride_Dummy" number 1), with the transform it had at binding.
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class SceneNode;

struct ModelDummy {
    const PooledString* name = nullptr; // shared through the model manager
    SceneNode* node = nullptr;
    Vec3 bindPosition;
    Quat bindRotation;
    uint16_t index = 0;
};
