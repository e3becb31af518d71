// The danger step of 100 cover fighters among 200 covers on a grid, all facing one target: each
// step every fighter has been bold long enough to look for a nearer cover, so each one searches
// the covers against the target, plans its way over the cover way points and takes a point.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "tests/game/objects/CoverFixture.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const std::vector<float> AllCorners{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const std::vector<float> WayPointsAllRound{1, 1, 1, 1};
constexpr int CoverCount = 200;
constexpr int FighterCount = 100;
constexpr float CoverSpacing = 6.0f;
constexpr float FrameMs = 40.0f;
constexpr int32_t FightStep = 2;

class Fighter : public Npc {
public:
    Fighter(const Vec3& at, const Vec3& targetAt) {
        definition = &def;
        def.dangerAi = 0;
        def.courageThreshold = 0.5f;
        def.coverCloserCourageTime = int32_t(FrameMs);
        def.coverChangeMissesTrigger = 1000;
        def.dangerAiTimer = 1 << 30;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
        frameMs = FrameMs;
        ai.Init(this);
        maxCourage = courage = 100.0f;
        targetPosition = targetAt;
    }
    NPCDef def;
};

void DangerStepOfCoverFighters(benchmark::State& state) {
    World world;
    CoverFixture level;
    const int columns = int(std::ceil(std::sqrt(float(CoverCount))));
    for (int i = 0; i < CoverCount; ++i)
        level.Add(AllCorners, WayPointsAllRound,
                  {float(i % columns) * CoverSpacing, float(i / columns) * CoverSpacing, 0.0f},
                  {2.0f, 2.0f, 1.0f});
    Cover::ConnectAdjacentCovers();
    const float extent = float(columns) * CoverSpacing;
    const Vec3 targetAt{extent * 0.5f, extent + 20.0f, 0.0f};
    Fighter enemy(targetAt, {});
    std::vector<std::unique_ptr<Fighter>> fighters;
    for (int i = 0; i < FighterCount; ++i) {
        const Vec3 at{float(i % 10) * extent / 10.0f + 3.0f, float(i / 10) * 4.0f + 3.0f, 0.0f};
        Fighter& f = *fighters.emplace_back(std::make_unique<Fighter>(at, targetAt));
        f.target = &enemy;
        f.seenEnemies = {&enemy};
        f.ai.SetState(NpcAiController::StateDanger);
    }
    int64_t covered = 0;
    for (auto _ : state) {
        for (auto& f : fighters) {
            f->ai.subState = FightStep;
            f->ai.fullCourageMs = 0;
            f->ai.Update();
            covered += f->ai.coverObject != nullptr;
        }
    }
    state.counters["in cover"] = benchmark::Counter(double(covered) / double(FighterCount),
                                                    benchmark::Counter::kAvgIterations);
    for (auto& f : fighters) f->ai.SetState(NpcAiController::StateIdle);
}

} // namespace

BENCHMARK(DangerStepOfCoverFighters)->Unit(benchmark::kMicrosecond);
