// The vehicles' movement per 40 ms logic step: the vehicle-to-vehicle push of 20 vehicles among
// 200 characters (each vehicle checks every character), and one step of one vehicle of each
// type moving over a flat written ground.
#include "bench/MeshWorld.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/characters/ActorGroundWalker.h"
#include "tools/lib/CollisionWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t StepMs = 40;
constexpr int VehicleCount = 20;
constexpr int ActorCount = 200;
// The vehicles stand 0.3 apart in a row, so that each overlaps its neighbours.
constexpr float VehicleSpacing = 0.3f;
constexpr float GroundHalf = 500.0f;
// A moving vehicle goes back to the start once it is this far out.
constexpr float Leash = 100.0f;

class BenchVehicle : public Vehicle {
public:
    BenchVehicle() : Vehicle(nullptr) {
        EnsureTransform();
        SetEnabled(true);
        definition = vehicleDef = &def;
        def.mass = 400.0f;
        maxSpeed = def.maxSpeed;
    }
    VehicleDef def;
};

class Bystander : public Actor {
public:
    explicit Bystander(const Vec3& at) : Actor(nullptr, Kind::Npc) {
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
    }
};

void BM_VehiclePush(benchmark::State& state) {
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<BenchVehicle*> vehicles;
    for (int i = 0; i < VehicleCount; ++i) {
        auto v = std::make_unique<BenchVehicle>();
        v->SetTransform({VehicleSpacing * float(i), 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        v->capsuleBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x20000u, Vec3{},
                                                         Quat{}, Vec3{0.8f, 2.0f, 1.5f});
        v->speed = 5.0f;
        vehicles.push_back(v.get());
        actors.push_back(std::move(v));
    }
    for (int i = VehicleCount; i < ActorCount; ++i)
        actors.push_back(std::make_unique<Bystander>(Vec3{float(i % 20), float(i / 20), 0.0f}));
    for (auto _ : state) {
        for (BenchVehicle* v : vehicles) v->UpdatePush(StepMs);
        benchmark::DoNotOptimize(vehicles.front()->pushVelocity);
    }
}
BENCHMARK(BM_VehiclePush)->Unit(benchmark::kMicrosecond);

// One step of a vehicle of the type given (0 .. 6), driving forward.
void BM_VehicleStep(benchmark::State& state) {
    static constexpr int32_t ModeOfType[] = {
        Vehicle::ModeTilting,  Vehicle::ModeFlying, Vehicle::ModeRolling, Actor::ModeGround,
        Vehicle::ModeHovering, Vehicle::ModeHorse,  Vehicle::ModeDirected};
    CollisionWriter ground;
    ground.AddGrid({-GroundHalf, -GroundHalf, 0.0f}, 2, 2, GroundHalf, 0x1,
                   [](uint32_t, uint32_t) { return 0.0f; });
    MeshWorld level(ground, "vehicle_ground");
    BenchVehicle v;
    ground_fixture::GiveGroundBodies(v);
    v.SetMoveMode(ModeOfType[state.range(0)]);
    const Vec3 start{0.0f, 0.0f, 0.0f};
    ground_fixture::StandOnGround(v, start);
    v.previousDirection = v.direction = v.targetDirection = {0.0f, -1.0f, 0.0f};
    v.speed = 5.0f;
    v.gait = 2;
    v.flySteer[1] = 1.0f;
    v.flySpeed[1] = 5.0f;
    for (auto _ : state) {
        v.throttle = 1.0f;
        v.UpdateMovement(StepMs);
        const Vec3& p = v.committedMotion.position;
        if (p.x * p.x + p.y * p.y + p.z * p.z > Leash * Leash) {
            state.PauseTiming();
            ground_fixture::StandOnGround(v, start);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(v.committedMotion.position);
    }
    ground_fixture::RemoveGroundBodies(v);
}
BENCHMARK(BM_VehicleStep)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

} // namespace
