#pragma once
// The movement an animation gives its model: how far the "movement_dummy" node travelled
// between the last two pose evaluations, turned into the model's frame. Characters and
// vehicles read delta to move themselves through the world.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

struct ModelDummy;

struct RootMotionState {
    // The lastTime of a record that was re-based and has not measured since.
    static constexpr int32_t Rebased = -1;

    const ModelDummy* dummy = nullptr;
    // The dummy node's local position at the last measurement.
    Vec3 lastPosition;
    // Per-axis factor on the displacement.
    Vec3 scale{1.0f, 1.0f, 1.0f};
    Vec3 delta;
    // Used instead of node 0's rotation while the instance's rootMotionUseReference is set.
    Quat referenceRotation;
    int32_t lastTime = 0;
};
