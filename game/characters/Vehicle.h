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

    // Emptied before a level loads.
    static inline ClassWideList<Vehicle> allVehicles;

    bool spawnedAtRunTime = false;
    Entity* driver = nullptr;

    static inline int32_t typeIndex = 0;
};
