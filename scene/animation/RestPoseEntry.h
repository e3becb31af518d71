#pragma once
// A node's local transform as it stood before its model's first animation bound: where nodes
// that the current animation does not move return to.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

struct RestPoseEntry {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};
