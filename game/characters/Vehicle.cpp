#include "game/characters/Vehicle.h"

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
