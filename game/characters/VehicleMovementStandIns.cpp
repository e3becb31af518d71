// Least bodies of the vehicle's movement helpers, until the movement modes come.
#include "game/characters/Vehicle.h"

Quat Vehicle::ComputeLean(int32_t /*ms*/) {
    return lean;
}

void Vehicle::ResetLean() {
    previousDirection = direction;
    lean = Quat();
}

Quat Vehicle::ComputeGroundTilt() {
    return tilt;
}

void Vehicle::CorrectPitch(Vec3& /*velocity*/) const {}
void Vehicle::HandleSlope(Vec3& /*velocity*/, int32_t /*ms*/) {}
void Vehicle::UpdatePush(int32_t /*ms*/) {}
void Vehicle::SyncDriverState(bool /*force*/) {}
