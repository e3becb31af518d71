/*
 * Keeps two answers to where a marker is: a copy taken when it loads, and target queries that read
 * the live transform, so the two can differ once the marker has moved.
 */
#include "game/objects/Marker.h"

#include "engine/core/PooledString.h"

void Marker::LoadProperties() {
    WorldObject::LoadProperties();
    // A parent wins over the marker's own transform, so the copy is then in the parent's space.
    if (parentLink && parentLink->parent) {
        targetPosition = parentLink->localOffset;
        targetRotation = parentLink->localRotation;
    } else if (transform) {
        targetPosition = transform->position;
        targetRotation = transform->rotation;
    } else {
        targetPosition = ZeroVector;
        targetRotation = IdentityRotation;
    }
}

const PooledString* Marker::GetTypeName() const {
    static const PooledString name("marker");
    return &name;
}

const Vec3& Marker::GetTargetPosition() const {
    return transform ? transform->position : ZeroVector;
}

const Quat& Marker::GetTargetRotation() const {
    return transform ? transform->rotation : IdentityRotation;
}
