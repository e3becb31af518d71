/*
 * Copies hit records and works out a hit's world triangle from its object's placement.
 */
#include "scene/collision/CollisionHit.h"

#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionObject.h"

using namespace collision;

CollisionHit& CollisionHit::operator=(const CollisionHit& other) {
    normal = other.normal;
    worldA = other.worldA;
    worldB = other.worldB;
    worldC = other.worldC;
    triangle = other.triangle;
    hitObject = other.hitObject;
    sourceTriangle = other.sourceTriangle;
    // The copied record still points at the other hit's vertices, so it is aimed back at this
    // one's own.
    PointAtOwnVertices();
    return *this;
}

void CollisionHit::Fill() {
    const Vec3& p = hitObject->position;
    const Quat& q = hitObject->rotation;
    const CollisionTriangle& source = *sourceTriangle;
    worldA = ToWorld(*source.vertexA, p, q);
    worldB = ToWorld(*source.vertexB, p, q);
    worldC = ToWorld(*source.vertexC, p, q);
    // A normal is a direction, so it is rotated but not moved by the position.
    normal = Rotate(q, FaceNormal(*source.vertexA, *source.vertexB, *source.vertexC));
    triangle.flags = source.flags;
}
