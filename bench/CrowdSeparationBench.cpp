// The crowd push of one 40 ms logic step: every character of a crowd pushes itself out of
// those it overlaps, checking every other character (quadratic in the crowd). The crowd stands
// on a grid 0.7 apart, so that each body of 0.8 overlaps its neighbours, and walks, so that
// the bump reactions are weighed too.
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "scene/collision/CollisionBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float CrowdStepMs = 40.0f;
constexpr float Spacing = 0.7f;

class CrowdMember : public Actor {
public:
    CrowdMember(const CharacterDef& def, const Vec3& at) : Actor(nullptr, Kind::Npc) {
        definition = &def;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        capsuleBody = std::make_unique<CollisionBody>(0, 0x20000u, Vec3{at.x, at.y, at.z + 0.9f},
                                                      Quat{}, Vec3{0.8f, 0.8f, 1.8f});
        SetEnabled(true);
        frameMs = CrowdStepMs;
        frameSeconds = CrowdStepMs * 0.001f;
        pendingMotion.displacement = {0.04f, 0.0f, 0.0f};
    }
};

void CrowdSeparationStep(benchmark::State& state) {
    const int count = int(state.range(0));
    CharacterDef def;
    def.mass = 80.0f;
    const int side = int(std::ceil(std::sqrt(float(count))));
    std::vector<std::unique_ptr<CrowdMember>> crowd;
    for (int i = 0; i < count; ++i)
        crowd.push_back(std::make_unique<CrowdMember>(
            def, Vec3{Spacing * float(i % side), Spacing * float(i / side), 0.0f}));
    for (auto _ : state) {
        for (const auto& member : crowd) member->SeparateFromCharacters();
        benchmark::DoNotOptimize(crowd.front()->pushVelocity);
    }
    state.SetComplexityN(count);
}
BENCHMARK(CrowdSeparationStep)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

} // namespace
