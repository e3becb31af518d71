#pragma once
// A convoy group's record of one member: where on the group's path the member is, its place in
// the formation beside that point, and the speeds the group drives at. The group keeps it up to
// date every frame; the member's driver steers by it.
#include "engine/core/Vec3.h"

#include <cstdint>

class ConvoyGroup;
class NPCDef;
class Npc;
class ProcTaxiDestination;
class Vehicle;
class VehicleDef;

class ConvoyMember {
public:
    // The group path's direction at the member: the directions of its segment and of the next
    // one, blended by the member's share of the way along its segment.
    Vec3 BlendTangent() const;
    // The same blend of the left-hand normals.
    Vec3 BlendNormal() const;
    // The Catmull-Rom point of the member's segment of its group's curve at segmentFraction;
    // position unchanged without a group.
    Vec3 CurvePoint() const;
    // A copy of the curve point the member travels to; position without a group.
    Vec3 NextPoint() const;
    // Whether point lies behind the member's slot (its point plus offset) along the path, in x
    // and y.
    bool IsBehind(const Vec3& point) const;
    // v scaled to about unit length by the approximate reciprocal square root; a zero vector
    // stays as it is.
    static Vec3 ApproxUnit(const Vec3& v);

    const NPCDef* riderDef = nullptr;
    const VehicleDef* vehicleDef = nullptr;
    // The curve segment travelled: from curve point index to index + 1.
    uint32_t index = 1;
    Vec3 position; // the member's point on the group's path
    Vec3 offset;   // its formation offset beside that point
    // Distance travelled along the curve from its first point.
    float distance = 0.0f;
    // Progress within the segment, 0 to 1.
    float segmentFraction = 0.0f;
    // The member's rider and vehicle while the group is in the world.
    Npc* rider = nullptr;
    Vehicle* vehicle = nullptr;
    // Side and rearward factors of the staggered formation, and the place in the group.
    int32_t lateral = 0;
    int32_t back = 0;
    int32_t slot = 0;
    ConvoyGroup* group = nullptr;
    float minSpeed = 0.0f; // the group's current (cruising) speed
    float speed = 0.0f;    // the target speed of the group's current path segment
    uint8_t nearEnd = 0;   // set when the group nears the end of its path
    // The idle behaviour the rider takes when it parks at the end.
    int32_t idleKind = 0;
    // The destination that sent the member; the parked rider and vehicle belong to it.
    ProcTaxiDestination* spawnSource = nullptr;
    // The curve's tangents at the segment's two ends (copied by the group when it places the
    // member).
    Vec3 segmentDirection;
    Vec3 nextSegmentDirection;
};
