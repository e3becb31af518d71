// Least bodies of the vehicle's control step and gaits, until they come.
#include "game/characters/Vehicle.h"

void Vehicle::SetGait(float requested) {
    requestedSpeed = requested;
}

float Vehicle::GaitSpeed(int32_t /*index*/) const {
    return 0.0f;
}

void Vehicle::UpdateHorseControl(int32_t /*ms*/) {}
void Vehicle::UpdateDriveControl(int32_t /*ms*/) {}
void Vehicle::UpdateThrottleControl() {}
void Vehicle::ProbeObstacle() {}

void Vehicle::IntegrateSpeed(float& /*component*/, float /*rate*/, float /*minimum*/,
                             int32_t /*ms*/) const {}

void Vehicle::UpdateStamina(int32_t /*ms*/) {}
