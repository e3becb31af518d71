#pragma once
// A hit triangle handed back in world coordinates: its own copies of the vertices, which its
// triangle record points at (also after a copy), and the object and triangle it came from.
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionTriangle.h"

class CollisionObject;

struct CollisionHit {
    CollisionHit() { PointAtOwnVertices(); }
    CollisionHit(const CollisionHit& other) { *this = other; }
    CollisionHit& operator=(const CollisionHit& other);

    // The world triangle and unit normal of sourceTriangle on hitObject.
    void Fill();
    bool HoldsHit() const { return hitObject != nullptr && sourceTriangle != nullptr; }
    void Reset() {
        hitObject = nullptr;
        sourceTriangle = nullptr;
    }

    Vec3 normal;
    Vec3 worldA, worldB, worldC;
    CollisionTriangle triangle;
    CollisionObject* hitObject = nullptr;
    const CollisionTriangle* sourceTriangle = nullptr;

private:
    void PointAtOwnVertices() {
        triangle.vertexA = &worldA;
        triangle.vertexB = &worldB;
        triangle.vertexC = &worldC;
    }
};
