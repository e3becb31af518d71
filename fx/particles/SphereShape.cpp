/*
 * Places each new particle by choosing a random direction, then a distance along it, and fires it
 * along that same direction. The axes are one file-wide set that all sphere shapes share.
 */
#include "fx/particles/SphereShape.h"

#include "fx/particles/Particle.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/ShapeAxes.h"

namespace {

ShapeAxes sphereAxes;
constexpr float Half = 0.5f;
constexpr float QuarterTurn = 1.5707964f;

} // namespace

SphereShape::SphereShape() : EmitterShape(sphereAxes) {}

std::unique_ptr<EmitterShape> SphereShape::Clone() const {
    return std::unique_ptr<EmitterShape>(new SphereShape(*this));
}

void SphereShape::Place(Particle& p) {
    Vec3 dir;
    if (spread >= FullSpread) {
        const float a = NextSigned();
        const float b = NextSigned();
        const float c = NextSigned();
        // A full sphere needs no turning.
        dir = FastNormalized(Vec3{a, b, c});
    } else {
        // These are half angles: a draw of 1 rolls by half a turn and tilts by the full spread.
        const Quat roll = HalfAngleRotation(axes->forward, NextSigned() * QuarterTurn);
        const Quat tilt = HalfAngleRotation(axes->up, spread * Half * NextSigned());
        const Quat rolled = FirstThen(roll, worldRotation);
        // The tilt must come first: it leans the direction off the forward axis, and the roll then
        // swings it around that axis. Rolling first would leave the forward axis where it is.
        dir = Rotated(FirstThen(tilt, rolled), axes->forward);
    }
    const float distance = fillVolume == 0 ? radius : radius * Half * NextDistance();
    p.position = Plus(worldPosition, Scaled(dir, distance));
    p.velocity = Scaled(dir, speed);
}
