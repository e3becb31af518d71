#pragma once
// A ridden or driven vehicle (type "vehicle"). Every vehicle is in the process-wide vehicle
// list from construction to destruction.
#include "game/characters/Actor.h"
#include "world/ClassWideList.h"

class VehicleDef;

class Vehicle : public Actor {
public:
    explicit Vehicle(const LevelTypeDesc* typeRecord = nullptr);
    ~Vehicle() override;

    int GetTypeIndex() const override { return typeIndex; }
    void LoadProperties() override { InitFromDefinition(nullptr); }
    // Brings a vehicle made at run time into play at point (a unique "SPAWNEDVEHICLE_ID" name,
    // a random heading), in the World's vehicle list.
    void SpawnAt(const VehicleDef* definition, const Vec3& point);
    // Takes the vehicle out of play; the caller deletes it afterwards.
    void Despawn();
    // Only another vehicle pushes a vehicle back.
    float GetPushFactor(int32_t otherKind) const override {
        return otherKind == int32_t(Kind::Vehicle) ? 1.0f : 0.0f;
    }

    // A rider has got on: the vehicle's controller hears event 10 and the driver takes the drive
    // state of its own machine that matches the vehicle's. (The gaits come with the vehicle's
    // movement.)
    void OnDriverMounted();
    // The driver leaves: the controller hears event 11 and the driver is released.
    void OnDismounted() override;
    // The state of the driver's machine that matches the vehicle's current drive type and
    // action; -1 when it has none or the vehicle is in no state.
    int32_t FindDriverState(const Actor& driver) const;
    // Script events 0 ("OnEnter") and 1 ("OnExit") of the vehicle's hooks, when it has hooks.
    void FireEnterHook();
    void FireExitHook();

    // Emptied before a level loads.
    static inline ClassWideList<Vehicle> allVehicles;

    bool spawnedAtRunTime = false;
    // The character on the vehicle; the player sets it when it sits on the ride dummy.
    Entity* driver = nullptr;
    // Forward speed, units per second.
    float speed = 0.0f;

    // What an AI rider asks of the vehicle (AICharacterMove.cpp): a heading, a drive amount
    // 0..1, a speed (0: none), a stop and a turn on the spot.
    Vec3 targetDirection;
    float throttle = 0.0f;
    float requestedSpeed = 0.0f;
    bool brakeRequest = false;
    bool turnInPlaceRequest = false;

    static inline int32_t typeIndex = 0;
};
