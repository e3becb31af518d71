/*
 * Keeps an object's placement, its place in the world and its world bounds. The setters drop
 * changes that make no difference and mark the rest in dirty; they leave the bounds alone, which
 * UpdateWorldBounds derives from the local box.
 */
#include "scene/collision/CollisionObject.h"

#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"

#include <cmath>
#include <utility>

using namespace collision;

namespace {

bool Near(float a, float b) {
    return std::fabs(a - b) <= CollisionObject::SetterTolerance;
}
bool NearZero(float a) {
    return std::fabs(a) <= CollisionObject::SetterTolerance;
}

} // namespace

void CollisionObject::SetPosition(const Vec3& p) {
    // Measured from the last accepted position, so small steps in one direction add up until they
    // pass the tolerance.
    if (Near(p.x, position.x) && Near(p.y, position.y) && Near(p.z, position.z)) return;
    position = p;
    dirty |= DirtyPosition;
}

void CollisionObject::SetRotation(const Quat& q) {
    if (q.x == rotation.x && q.y == rotation.y && q.z == rotation.z && q.w == rotation.w) return;
    rotation = q;
    dirty |= DirtyRotation;
}

void CollisionObject::SetScale(const Vec3& s) {
    // One axis near zero refuses the whole scale and the old one stays.
    if (NearZero(s.x) || NearZero(s.y) || NearZero(s.z)) return;
    if (Near(s.x, scale.x) && Near(s.y, scale.y) && Near(s.z, scale.z)) return;
    scale = s;
    dirty |= DirtyScale;
}

bool CollisionObject::RayTest(const CollisionQuery&, Vec3&, CollisionHit&, uint32_t) {
    return false;
}

void CollisionObject::MakeDynamic() {
    if (!isStatic || world == nullptr) return;
    isStatic = false;
    world->MoveToDynamic(this);
}

void CollisionObject::UpdateInWorld() {
    if (world == nullptr || isStatic) return;
    if (enabled)
        world->InsertDynamic(this);
    else
        world->RemoveDynamic(this);
}

void CollisionObject::UpdateWorldBounds() {
    const Vec3 corners[2] = {localMin, localMax};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose min or max for x, y and z: i = 5 takes max x, min y, max z.
        // A turn can make any corner the outermost, so all eight are needed.
        const Vec3 local{corners[i & 1].x, corners[(i >> 1) & 1].y, corners[(i >> 2) & 1].z};
        const Vec3 p = ToWorld(local, position, rotation);
        worldMin = i == 0 ? p : Min(worldMin, p);
        worldMax = i == 0 ? p : Max(worldMax, p);
    }
    worldCentre = ToWorld(localCentre, position, rotation);
}
