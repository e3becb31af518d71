#pragma once
// The disc emitter shape ('d'): particles on a ring, or an arc of it, around the shape's up
// axis; with fillVolume, from random points of the disc fired along the up axis.
#include "fx/particles/EmitterShape.h"

class DiscShape : public EmitterShape {
public:
    DiscShape();
    std::unique_ptr<EmitterShape> Clone() const override;

protected:
    DiscShape(const DiscShape& other) = default;
    void Place(Particle& p) override;
};
