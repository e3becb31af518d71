#include "game/characters/Rider.h"

#include "game/characters/Vehicle.h"

void Rider::LinkVehicle(Actor& character, Vehicle* vehicle) {
    character.ridden = vehicle;
    if (vehicle) vehicle->OnDriverMounted();
}

void Rider::UnlinkVehicle(Actor& character) {
    if (auto* vehicle = dynamic_cast<Vehicle*>(character.ridden)) vehicle->OnDismounted();
    character.ridden = nullptr;
}
