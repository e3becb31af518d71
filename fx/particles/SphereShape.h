#pragma once
// The sphere emitter shape ('s'): particles on a sphere, or in a cone around the shape's
// forward axis, fired outward; with fillVolume, from random points inside it.
#include "fx/particles/EmitterShape.h"

class SphereShape : public EmitterShape {
public:
    SphereShape();
    std::unique_ptr<EmitterShape> Clone() const override;

protected:
    SphereShape(const SphereShape& other) = default;
    void Place(Particle& p) override;
};
