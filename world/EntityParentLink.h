#pragma once
// An entity's attachment to a parent object: the parent's id from the level, the attachment
// mode and the state that following the parent keeps between steps.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class Entity;

struct EntityParentLink {
    // Follow the parent's movement instead of being placed rigidly relative to it.
    static constexpr uint32_t Follow = 0x01;
    // In follow mode, movement along x, y and z is applied.
    static constexpr uint32_t FollowX = 0x02;
    static constexpr uint32_t FollowY = 0x04;
    static constexpr uint32_t FollowZ = 0x08;
    // In follow mode, the parent's movement is taken in world axes.
    static constexpr uint32_t WorldAxes = 0x10;
    // In follow mode, the entity also takes the parent's rotation.
    static constexpr uint32_t FollowRotation = 0x20;

    int32_t parentId = 0; // from the level record; 0 for links made at run time
    Entity* parent = nullptr;
    uint32_t linkFlags = 0;
    float axisFactor[3] = {0.0f, 0.0f, 0.0f};
    Vec3 lastParentPosition;
    Vec3 followPosition;
    Vec3 localOffset;
    Quat localRotation;
};
