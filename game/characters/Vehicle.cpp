#include "game/characters/Vehicle.h"

#include "game/characters/VehicleDef.h"
#include "world/World.h"

Vehicle::Vehicle(const LevelTypeDesc* typeRecord) : Actor(typeRecord, Kind::Vehicle) {
    allVehicles.Add(this);
}

Vehicle::~Vehicle() {
    allVehicles.Remove(this);
}

void Vehicle::Despawn() {
    SetUpdating(false);
    SetDrawing(false);
    driver = nullptr;
    allVehicles.Remove(this);
}

void Vehicle::SpawnAt(const VehicleDef* definition, const Vec3& point) {
    static const PooledString baseName("SPAWNEDVEHICLE_ID");
    spawnedAtRunTime = true;
    PlaceSpawned(baseName, definition, point);
    if (World* world = World::GetInstance()) world->AddVehicle(this);
}
