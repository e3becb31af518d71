/*
 * Gives each emitted particle a start point and a velocity from a random direction turned by
 * worldRotation; the base class's Emit calls Place once per new particle, after the definition has
 * filled it.
 */
#include "fx/particles/DiscShape.h"

#include "fx/particles/Particle.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/ShapeAxes.h"

namespace {

ShapeAxes discAxes;
constexpr float Half = 0.5f;

} // namespace

DiscShape::DiscShape() : EmitterShape(discAxes) {}

std::unique_ptr<EmitterShape> DiscShape::Clone() const {
    // The copy constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<EmitterShape>(new DiscShape(*this));
}

void DiscShape::Place(Particle& p) {
    Vec3 dir;
    if (spread >= FullSpread) {
        const float a = NextSigned();
        const float b = NextSigned();
        dir = Rotated(worldRotation, FastNormalized(Vec3{a, b, 0.0f}));
    } else {
        const float phi = spread * Half * NextSigned();
        const Quat arc = HalfAngleRotation(axes->up, phi);
        dir = Rotated(FirstThen(arc, worldRotation), axes->forward);
    }
    if (fillVolume == 0) {
        p.position = Plus(worldPosition, Scaled(dir, radius));
        p.velocity = Scaled(dir, speed);
    } else {
        // NextDistance lies in [0, 2) and is halved to span the radius: 1.5 with radius 4 gives t
        // = 3.
        const float t = radius * Half * NextDistance();
        p.position = Plus(worldPosition, Scaled(dir, t));
        p.velocity = Scaled(Rotated(worldRotation, axes->up), speed); // along the up axis
    }
}
