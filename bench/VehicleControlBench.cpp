// The vehicle's control step: one step of each vehicle type, and 20 player-ridden horses at a
// gallop on the generated 100,000-triangle terrain, each sweeping ahead for obstacles every step.
#include "bench/CollisionTerrain.h"
#include "bench/GridMeshWorld.h"
#include "engine/core/Quat.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "scene/collision/CollisionHit.h"
#include "tests/game/characters/ActorGroundWalker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using ground_fixture::GroundWalker;

// Times the control methods by calling them directly, without the movement step that would follow
// them in play. FillDefinition describes a vehicle type and Equip puts that definition into a
// vehicle. The first benchmark then runs each type from 0 to 6 bare, while the second gives its
// horses bodies, a place on the terrain and a rider. Both write the inputs again before every
// control call, so a run does not drift with what the last step left in them.
constexpr int32_t StepMs = 40;
constexpr int32_t HorseType = 5;
constexpr int32_t ThrottleType = 3;
constexpr int HorseCount = 20;

void FillDefinition(VehicleDef& d, int32_t type) {
    d.vehicleType = type;
    d.minSpeed = 1.0f;
    d.maxSpeed = 11.0f;
    d.staminaTime = 5000;
    d.staminaRestoreRate = VehicleDef::StaminaRestoreRate(5000, 10000);
}

// Stores the address of d, so the definition must outlive the vehicle: both callers declare it
// first. Acceleration stays at VehicleDef's own default, since FillDefinition does not set it.
void Equip(Vehicle& v, const VehicleDef& d) {
    v.definition = v.vehicleDef = &d;
    v.maxSpeed = d.maxSpeed;
    v.acceleration = d.acceleration;
    v.gaitTable = {0.0f, 0.1f, 0.2f, 0.5f, 0.6f, 1.0f};
    v.stamina = d.staminaTime;
}

// One control step and the stamina update of a vehicle of the type, without a rider.
void BM_ControlStep(benchmark::State& state) {
    const int32_t type = int32_t(state.range(0));
    VehicleDef d;
    FillDefinition(d, type);
    Vehicle v;
    Equip(v, d);
    v.speed = 5.0f;
    v.gait = 2;
    int64_t step = 0;
    for (auto _ : state) {
        v.throttle = 0.7f;
        // The low four bits of the step run through all 16 input combinations. Every fourth step
        // brakes and the others accelerate, so exactly one request is set: step 4 gives bits 4
        // with the brake, step 5 gives bits 5 with the accelerator.
        v.inputBits = int32_t(step & 15);
        v.brakeRequest = (step & 3) == 0;
        v.accelerateRequest = !v.brakeRequest;
        if (type == HorseType)
            v.UpdateHorseControl(StepMs);
        else if (type == ThrottleType)
            v.UpdateThrottleControl();
        else
            v.UpdateDriveControl(StepMs);
        v.previousBrakeRequest = v.brakeRequest;
        v.UpdateStamina(StepMs);
        benchmark::DoNotOptimize(v.speed);
        ++step;
    }
}
BENCHMARK(BM_ControlStep)->DenseRange(0, 6)->Unit(benchmark::kNanosecond);

struct TerrainWorld : GridMeshWorld {
    TerrainWorld() : GridMeshWorld(terrain::Cells, terrain::CellSize, terrain::Height) {}
};

// 20 galloping horses of the player, each probing ahead every step; the time is of one step of
// all 20.
void BM_GallopingHorsesProbe(benchmark::State& state) {
    // Declared before the horses, as are the definition and the rider, so that all three are
    // destroyed after the vehicles that use them.
    TerrainWorld level;
    VehicleDef d;
    FillDefinition(d, HorseType);
    GroundWalker rider(Actor::Kind::Player);
    std::vector<std::unique_ptr<Vehicle>> horses;
    for (int i = 0; i < HorseCount; ++i) {
        horses.push_back(std::make_unique<Vehicle>());
        Vehicle& h = *horses.back();
        Equip(h, d);
        ground_fixture::GiveGroundBodies(h);
        Vec3 at = terrain::Probe(i * 7 + 3, 50.0f);
        Vec3 ground;
        CollisionHit hit;
        // The ray goes 100 units straight down. On a miss the horse stays at the probe point.
        if (level.world.RayCast(at, {0, 0, -1}, 100.0f, ground, hit)) at = ground;
        // An eighth of a turn per horse: horse 2 faces +y, and horse 8 faces the same way as horse
        // 0.
        const float a = float(i) * 0.7853982f;
        Quat rotation;
        QuaternionLookRotation(rotation, {std::cos(a), std::sin(a), 0.0f}, {0, 0, 1});
        h.SetTransform(at, rotation, h.GetScale());
        h.SyncSceneNode(0);
        h.driver = &rider;
        h.gait = 4;
    }
    for (auto _ : state) {
        for (auto& h : horses) {
            // Heading, speed, throttle and brake request are put back first, so a brake raised by
            // one step cannot slow the horses for the rest of the run.
            h->direction = h->facingDir;
            h->speed = 9.0f;
            h->throttle = 1.0f;
            h->brakeRequest = false;
            h->UpdateHorseControl(StepMs);
            benchmark::DoNotOptimize(h->brakeRequest);
        }
    }
    for (auto& h : horses) ground_fixture::RemoveGroundBodies(*h);
    state.counters["horses"] = HorseCount;
}
BENCHMARK(BM_GallopingHorsesProbe)->Unit(benchmark::kMicrosecond);

} // namespace
