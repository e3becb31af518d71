// The world markers of one frame with all five marked objects behind a wall: every centre sweep
// is blocked, so each mark probes its four edges too (25 sweeps a frame) and none is drawn.
#include "app/game/GS_GamePlay.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "world/Entity.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr float WallDistance = 5.0f;
constexpr float MarkDistance = 12.0f;
constexpr float WallSize = 40.0f;

void BM_DrawWorldMarkersAllOccluded(benchmark::State& state) {
    CollisionBody wall(CollisionBody::KindBox, 0x1, Vec3{0.0f, WallDistance, 0.0f}, Quat{},
                       Vec3{WallSize, 1.0f, WallSize});
    // The gameplay state deletes the collision world it finds when it goes.
    auto* collision = new CollisionWorld();
    collision->AddObject(&wall);
    collision->RebuildTree();
    CameraNode node(Vec3{}, Quat{});
    CameraManager cameras(&node);
    std::array<Entity, GS_GamePlay::MarkerCount> marks;
    {
        GS_GamePlay gameplay;
        for (size_t i = 0; i < marks.size(); ++i) {
            marks[i].SetTransform(Vec3{float(i) * 2.0f - 4.0f, MarkDistance, 0.0f}, Quat{},
                                  Vec3{1.0f, 1.0f, 1.0f});
            gameplay.GetMarkers()[i] = {&marks[i], 139};
        }
        for (auto _ : state) {
            gameplay.DrawWorldMarkers();
            benchmark::DoNotOptimize(gameplay.markerAlpha);
        }
        collision->RemoveObject(&wall);
    }
}
BENCHMARK(BM_DrawWorldMarkersAllOccluded);

} // namespace
