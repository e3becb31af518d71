#pragma once
// Vehicles that move on written collision meshes: a vehicle with the ground tests' two bodies
// and an animation player of its own, its definition, a state machine of drive states (level,
// airborne, a turn on the spot, a gallop with turning animations) and a driver with the
// matching drive states.
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "tests/game/characters/ActorGroundFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace vehicle_move_fixture {

using namespace ground_fixture;

constexpr int32_t DriveType = 1;
constexpr int32_t StepMs = 40;

inline W::State DriveState(const std::string& name, int32_t action,
                           std::vector<W::Track> tracks = {}) {
    return GroundState(
        name, {{"StateType", 2}, {"driveTypeList", DriveType}, {"driveActionList", action}}, {},
        std::move(tracks));
}

inline W::Track NamedTrack(const std::string& name, const std::string& animation) {
    W::Event e;
    e.length = 100;
    e.name = animation;
    return W::Track{name, {e}, 0};
}

// The vehicle's machine: "Drive" (action 1), "Air" (the airborne jump, action 3), "Turn" (a
// turn on the spot, action 6), "Gallop" (action 40, with right and left turning animations),
// "Shared" (action 33), "Fall" and "Idle".
inline std::vector<W::State> VehicleStates() {
    return {DriveState("Drive", 1),
            DriveState("Air", 3),
            DriveState("Turn", 6),
            DriveState("Gallop", 40,
                       {NamedTrack("DIRANIMR_1", "gallop_right"),
                        NamedTrack("DIRANIML_1", "gallop_left")}),
            DriveState("Shared", 33),
            GroundState("Fall", {{"StateType", 4}, {"uncontrolledTypeList", 0}}),
            GroundState("Idle", {{"navigationActionList", 1}})};
}

// The driver's machine: the drive states of the vehicle's actions (the gallop with turning
// animations) and of the hovering leans, one of its own (action 47) and a shared one (action 34).
inline std::vector<W::State> DriverStates() {
    return {
        DriveState("SitLevel", 0),
        DriveState("Sit", 1),
        DriveState("SitBrake", 2),
        DriveState("SitAir", 3),
        DriveState("SitRight", 6),
        DriveState("SitLeft", 7),
        DriveState("SitGallop", 40,
                   {NamedTrack("DIRANIMR_1", "sit_right"), NamedTrack("DIRANIML_1", "sit_left")}),
        DriveState("SitShared", 33),
        DriveState("SitOwn", 47),
        DriveState("SitOther", 34)};
}

class TestVehicle : public Vehicle {
public:
    TestVehicle() : Vehicle(nullptr) {
        EnsureTransform();
        GiveGroundBodies(*this);
        SetEnabled(true);
        definition = vehicleDef = &def;
        def.mass = 1.0f;
        player.rangeEnd = player.loopEnd = 1000;
        maxSpeed = def.maxSpeed;
    }
    ~TestVehicle() override { RemoveGroundBodies(*this); }
    AnimationPlayer* GetAnimationPlayer() override { return &player; }

    // On the ground (or in the air) at position facing heading.
    void Place(const Vec3& position, const Vec3& heading = {0.0f, -1.0f, 0.0f}) {
        Quat rotation;
        QuaternionLookRotation(rotation, heading, Vec3{0.0f, 0.0f, 1.0f});
        StandOnGround(*this, position, rotation);
        previousDirection = direction = targetDirection = heading;
    }
    const Vec3& Position() const { return committedMotion.position; }
    const char* StateName() const {
        return currentState ? currentState->GetData()->name->c_str() : "";
    }

    VehicleDef def;
    AnimationPlayer player;
};

class TestDriver : public GroundWalker {
public:
    TestDriver() : GroundWalker(Kind::Npc) { player.rangeEnd = player.loopEnd = 1000; }
    const char* StateName() const {
        return currentState ? currentState->GetData()->name->c_str() : "";
    }
};

class TestRider : public Rider {
public:
    void Mount(Vehicle*) override {}
    void Dismount() override {}
};

// Both machines, read from one file.
class VehicleMachines {
public:
    VehicleMachines() {
        W writer;
        writer.machines.push_back(W::Machine{"vehicle", {}, VehicleStates()});
        writer.machines.push_back(W::Machine{"driver", {}, DriverStates()});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
    }
    ~VehicleMachines() { ActorStateCollection::DestroyAll(); }
    void StartVehicle(Actor& vehicle, const char* state = "Drive") const {
        Start(vehicle, 0, state);
    }
    void StartDriver(Actor& driver, const char* state = "Sit") const { Start(driver, 1, state); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;

private:
    void Start(Actor& actor, int machine, const char* state) const {
        actor.InitStateMachine(registry.GetMachine(machine));
        actor.SetStateByLabel(PooledString(state));
        EXPECT_TRUE(actor.currentState) << state;
    }
};

} // namespace vehicle_move_fixture
