#pragma once
// Pieces every vehicle movement mode shares: the heading rotation, the bank rotation about the
// forward axis, the push of the step and the commit that ends each mode.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

class Vehicle;

namespace vehicle_motion {

// The step's share of the push vector (its factor is the characters' push factor).
constexpr float PushFactor = 3.0f;
constexpr float SecondsPerMs = 0.001f;

// The rotation that faces heading with up as its up axis; fallback for a zero heading.
Quat FacingRotation(const Vec3& heading, const Vec3& up, const Quat& fallback);
// The bank angle of the step's turn (the horizontal change of heading, signed by the side
// turned to); 0 for no turn.
float TurnBankAngle(const Vehicle& vehicle);
// The rotation by angle about the negated forward axis.
Quat BankRotation(const Vec3& forward, float angle);
// The push vector scaled to one step of seconds.
Vec3 StepPush(const Vehicle& vehicle, float seconds);
// The working record's moved-by, ground contact (when asked), the blocked-move resolution, the
// vehicle's placement and standing object, the capsule at capsuleRotation, the step's state
// request, then the working record becomes the committed one.
void CommitStep(Vehicle& vehicle, bool groundContact, const Quat& capsuleRotation);

} // namespace vehicle_motion
