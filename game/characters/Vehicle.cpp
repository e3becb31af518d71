#include "game/characters/Vehicle.h"

#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/script/EntityScriptHooks.h"
#include "world/World.h"

namespace {

constexpr int32_t MountedEvent = 10;
constexpr int32_t DismountedEvent = 11;
constexpr int32_t EnterHookEvent = 0;
constexpr int32_t ExitHookEvent = 1;

} // namespace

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

int32_t Vehicle::FindDriverState(const Actor& driver) const {
    if (!currentState || !driver.stateCollection) return -1;
    return driver.stateCollection->FindDriveState(currentState->driveType, currentState->action);
}

void Vehicle::OnDriverMounted() {
    TriggerControllerEvent(MountedEvent);
    if (auto* character = dynamic_cast<Actor*>(driver)) {
        const int32_t state = FindDriverState(*character);
        if (state >= 0) character->SetState(state, true);
    }
}

void Vehicle::OnDismounted() {
    TriggerControllerEvent(DismountedEvent);
    driver = nullptr;
}

void Vehicle::FireEnterHook() {
    if (EntityScriptHooks* hooks = GetScriptHooks()) hooks->Fire(EnterHookEvent);
}

void Vehicle::FireExitHook() {
    if (EntityScriptHooks* hooks = GetScriptHooks()) hooks->Fire(ExitHookEvent);
}
