#pragma once
// The record a convoy group keeps for each of its members: where on the group's path the
// member is, its place in the formation and the speeds its driver keeps to. The member's
// driver holds it while it drives in the convoy.
#include "engine/core/Vec3.h"

#include <cstdint>

class ConvoyMember {
public:
    // The curve segment travelled: from curve point index to index + 1.
    uint32_t index = 1;
    // The member's point on the group's path, and its formation offset beside it.
    Vec3 position;
    Vec3 offset;
    // Progress within the segment, 0 to 1.
    float param = 0.0f;
    // The group's smallest member speed, and the member's own, in units per second.
    float minSpeed = 0.0f;
    float speed = 0.0f;
    // Set on the last segment before the end of the path.
    uint8_t nearEnd = 0;
    // The idle behaviour the rider takes when it parks at the end.
    int32_t idleKind = 0;
};
