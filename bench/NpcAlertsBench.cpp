// The alerts of a 6-shot burst fired by one NPC among a crowd: each shot walks the world's
// character list and tests every NPC's join radius, relation and detection range. Half the
// crowd stands within the join radius with a relation to the shooter, the rest hears it from
// farther away, so both tests are weighed; the adopted targets are cleared after each burst, so
// that the first shot joins and the other five find the target already adopted.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t BurstShots = 6;
constexpr float Spacing = 2.0f;

class Listener : public Npc {
public:
    Listener(const NPCDef& def, const Vec3& at) {
        definition = &def;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
    }
};

void NpcAlertBurst(benchmark::State& state) {
    const int count = int(state.range(0));
    World world;
    NPCDef shooterDef;
    NPCDef nearDef;
    NPCDef farDef;
    nearDef.relations.Mark(shooterDef.GetDefinitionIndex(), RelationTable::JoinAttack);
    nearDef.joinAttackRadiusSquared = 10.0f * 10.0f;
    farDef.detectionRangeSquared = 100.0f * 100.0f;
    farDef.shootingDetected = true;
    Listener target(farDef, {-50.0f, 0.0f, 0.0f});
    Listener shooter(shooterDef, {});
    shooter.target = &target;
    world.characters.push_back(&shooter);
    const int side = int(std::ceil(std::sqrt(float(count))));
    std::vector<std::unique_ptr<Listener>> crowd;
    for (int i = 0; i < count; ++i) {
        const Vec3 at{Spacing * float(i % side), Spacing * float(i / side), 0.0f};
        const bool near = at.x * at.x + at.y * at.y <= 100.0f;
        crowd.push_back(std::make_unique<Listener>(near ? nearDef : farDef, at));
        world.characters.push_back(crowd.back().get());
    }
    for (auto _ : state) {
        for (int32_t shot = 0; shot < BurstShots; ++shot)
            shooter.AlertNearbyCharacters(Actor::AlertAttack, true);
        benchmark::DoNotOptimize(crowd.back()->target);
        // Timed too: two stores a character, far below the tests of six shots.
        for (const auto& listener : crowd) {
            listener->target = nullptr;
            listener->threat = nullptr;
        }
    }
    world.characters.clear();
    state.SetComplexityN(count);
}
BENCHMARK(NpcAlertBurst)->Arg(100)->Arg(400)->Complexity(benchmark::oN);

} // namespace
