#pragma once
// Vehicles of a definition of the test's own on written collision ground: the vehicle's state
// machine (idle, the five gaits, the death slides, the death state and a busy drive state), a
// model of a chosen bounding box, level properties when the test gives them, and a rider and
// drivers that record what the vehicle tells them.
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "world/EntityProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vehicle_fixture {

using ground_fixture::GroundLevel;
using ground_fixture::GroundState;
using W = StatesGameWriter;

constexpr int32_t HorseType = 5;
constexpr int32_t CarType = 0;
constexpr int32_t IdleAction = 1;
constexpr int32_t BusyDriveAction = 62;

// Idle (action 1), the gaits (actions 38 to 42), the death slides (57 to 59), "Death" and a
// drive state of action 62.
class VehicleMachine {
public:
    VehicleMachine() {
        std::vector<W::State> states;
        states.push_back(GroundState("Idle", {{"StateLabel", IdleAction}}));
        for (int32_t gait = 1; gait <= 5; ++gait)
            states.push_back(
                GroundState("Gait" + std::to_string(gait), {{"StateLabel", 37 + gait}}));
        for (int32_t slide : {57, 58, 59})
            states.push_back(GroundState("Slide" + std::to_string(slide), {{"StateLabel", slide}}));
        states.push_back(GroundState("Death"));
        states.push_back(GroundState(
            "Busy", {{"StateType", 2}, {"driveActionList", BusyDriveAction}, {"StateLabel", 70}}));
        W writer;
        writer.machines.push_back(W::Machine{"vehicle", {}, std::move(states)});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
    }
    ~VehicleMachine() { ActorStateCollection::DestroyAll(); }
    const StateMachineData* Machine() const { return registry.GetMachine(0); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
};

// A definition of the given type: speeds 2..12, a gait share of 0.8 for the top normal gait.
inline std::unique_ptr<VehicleDef> MakeDefinition(int32_t type) {
    auto def = std::make_unique<VehicleDef>();
    def->vehicleType = type;
    def->minSpeed = 2.0f;
    def->maxSpeed = 12.0f;
    def->maxSpeedNoBoost = 0.8f;
    def->dirInterpolation = 0.2f;
    def->maxDirInterpolation = 0.6f;
    def->staminaTime = 3000;
    def->maxHealth = 100.0f;
    return def;
}

// A vehicle with a model whose bounding box is 2 x 4 x 2 (interaction radius sqrt(6) + 1),
// loaded from def on the machine, at position.
class TestVehicle : public Vehicle {
public:
    TestVehicle(const VehicleDef* def, const VehicleMachine& machine, const Vec3& position = {}) {
        SetTransform(position, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetModel(&model);
        model.boundsMin = {-1.0f, -2.0f, 0.0f};
        model.boundsMax = {1.0f, 2.0f, 2.0f};
        model.hasInitialBounds = 1;
        givenDef = def;
        this->machine = &machine;
    }
    ~TestVehicle() override { SetModel(nullptr); }
    // A level object: the template property "playerCanDriveIt" with value, or some other one.
    void GiveProperties(bool withDriveKey, int32_t value) {
        properties = std::make_shared<EntityPropertyArray>(1);
        static const PooledString driveKey("playerCanDriveIt");
        static const PooledString otherKey("Colour");
        EntityProperty& p = (*properties)[0];
        p.SetName(withDriveKey ? &driveKey : &otherKey);
        p.Allocate(uint8_t(EntityPropertyType::Int), 1);
        p.GetScalar(0)->i = value;
    }
    // LoadProperties with the definition, then the machine in its idle state.
    void LoadFromDefinition() {
        LoadProperties(givenDef);
        InitStateMachine(machine->Machine());
        PlayAction(IdleAction);
        health = maxHealth = 100.0f;
    }
    int32_t Action() const { return currentState ? currentState->stateLabel : -1; }

    AnimatedModelInstance model{nullptr};
    const VehicleDef* givenDef = nullptr;
    const VehicleMachine* machine = nullptr;
};

// A rider that counts the vehicle's calls.
class CountingRider : public Rider {
public:
    void Mount(Vehicle*) override { ++mounts; }
    void Dismount() override { ++dismounts; }
    int32_t mounts = 0;
    int32_t dismounts = 0;
};

} // namespace vehicle_fixture
