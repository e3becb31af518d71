// The player's auto-aim search: every target of the list against the camera ray, then the line
// of sight of the one found through a collision world of walls, for 100 and 500 targets.
#include "engine/core/Random.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AimTarget.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "tests/support/RecordingRenderer.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

class Character : public Actor {
public:
    explicit Character(Vec3 at, Kind kind = Kind::Npc) : Actor(nullptr, kind) {
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
        SetupAimTarget(this);
        aimSize = AimTarget::MinSize;
    }
};

void BM_FindAimTargetOnRay(benchmark::State& state) {
    RecordingSystem system;
    system.renderer->viewport = {0, 0, 960, 640};
    CameraNode camera{Vec3{0, 10, 1.5f}, Quat{}};
    camera.SetFieldOfView(1.0f);
    camera.SetAspectRatio(1.5f);
    camera.SetClipPlanes(0.5f, 200.0f);
    camera.Update();
    World world;
    new CameraManager(&camera); // the World deletes it
    camera.Update();
    Character player{{0.0f, 0.0f, 0.0f}, Actor::Kind::Player};
    world.SetPlayer(&player);
    PlayerController pc{&player};
    // Targets scattered ahead of the camera, a few of them near its ray.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-6.0f, 6.0f), along(-60.0f, -2.0f);
    std::vector<std::unique_ptr<Character>> targets;
    for (int64_t i = 0; i < state.range(0); ++i)
        targets.push_back(std::make_unique<Character>(
            Vec3{across(random), along(random), across(random) * 0.2f}));
    // Walls across the view beyond most targets, facing the camera.
    CollisionWorld collision;
    for (int i = 0; i < 20; ++i) {
        const float y = -20.0f - float(i) * 2.0f, x = float(i % 5) * 4.0f - 8.0f;
        collision.AddTriangle({x, y, 3}, {x + 3, y, -1}, {x - 3, y, -1}, 1);
    }
    collision.RebuildTree();
    for (auto _ : state) {
        bool enemyNear = false;
        benchmark::DoNotOptimize(FindAimTargetOnRay(player, 480.0f, 320.0f, 80.0f, &enemyNear));
    }
    targets.clear();
    AimTarget::aimTargets.ClearAll();
    system.renderer->camera = nullptr;
}
BENCHMARK(BM_FindAimTargetOnRay)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
