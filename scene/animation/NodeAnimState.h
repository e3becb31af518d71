#pragma once
// What an animated model keeps per node that an animation has ever bound: whether the bound
// animation moves it, the pose a cross-fade starts from and the node's own key-search cursor.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/animation/AnimationCursor.h"

#include <cstdint>
#include <memory>

struct NodeAnimState {
    // The bound animation has a track for the node with any channel keyed.
    bool animated = false;
    bool positionKeyed = false;
    bool scaleKeyed = false;
    // World space for chain roots, local otherwise.
    Vec3 fadeFromPosition;
    Quat fadeFromRotation;
    std::unique_ptr<AnimationCursor> cursor;
    // The node's change word when the dummy-node evaluation last wrote it; 0 after a binding.
    uint32_t stamp = 0;
};
