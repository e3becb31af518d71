// Least bodies of the vehicle's lifecycle and placing, until the vehicle object is complete.
#include "engine/core/Transform.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"

void Vehicle::LoadProperties(const VehicleDef* given) {
    InitFromDefinition(given);
}

void Vehicle::SpawnFromDef(const VehicleDef* given) {
    LoadProperties(given);
}

// Sets the current and the target direction to the same heading, so the blend in Update has no gap
// left to close. The transform gets the position only; its rotation stays as it was.
void Vehicle::PlaceAt(const Vec3& point, const Vec3& heading, bool /*moving*/) {
    SetPosition(point);
    targetDirection = direction = heading;
}

// Clears the requests along with the current values, so no earlier speed, gait or brake request
// outlives the stop.
void Vehicle::Stop() {
    requestedSpeed = speed = throttle = 0.0f;
    requestedGait = gait = 0;
    accelerateRequest = reverseEngaged = brakeRequest = false;
}

void Vehicle::SetSpawnSource(Entity* source) {
    spawnSource = source;
}

void Vehicle::SetPosition(const Vec3& point) {
    EnsureTransform().position = point;
    PropagateTransform();
}

void Vehicle::SetRotation(const Quat& rotation) {
    EnsureTransform().rotation = rotation;
    PropagateTransform();
}

Vehicle* Vehicle::FindNearest(const Vec3& /*point*/) {
    return nullptr;
}

void Vehicle::SelectCamera() {}

void Vehicle::OnKilled() {}
