// The perception of a crowd of NPCs in one 40 ms frame: each NPC that is due looks over every
// character of the World (quadratic in the crowd), sorts the seen into allies and enemies,
// weighs the threats and picks its target. The crowd stands on a grid 2 units apart around the
// player, half of it in each of two definitions that prey on each other, each NPC with two
// remembered threats; the camera distances are spread so that some NPCs wait frames between
// passes. "Every frame" forces a pass for each NPC in every frame.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float FrameMs = 40.0f;
constexpr float Spacing = 2.0f;

class CrowdNpc : public AICharacter {
public:
    CrowdNpc(const NPCDef& def, const Vec3& at, float cameraDistance) : model(nullptr) {
        definition = &def;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        model.cameraDistance = cameraDistance;
        SetModel(&model);
        maxHealth = health = courage = maxCourage = 100.0f;
        frameMs = FrameMs;
        frameSeconds = FrameMs * 0.001f;
    }
    ~CrowdNpc() override { SetModel(nullptr); }
    AnimatedModelInstance model;
};

struct Crowd {
    explicit Crowd(int count) {
        CharacterDef::ResetDefinitionCounter();
        RandomSeed(3);
        for (NPCDef* d : {&red, &blue}) {
            d->sightRange = 25.0f;
            d->sightCos = 0.5f;
            d->detectionRange = 8.0f;
            d->detectionCos = -1.0f;
            d->courageRecoverBase = 0.05f;
            d->courageSightMalus = 0.01f;
            d->courageAllies.resize(1);
            d->courageAllies[0].bonus = 0.02f;
        }
        red.relations.Mark(blue.GetDefinitionIndex(), RelationTable::Preys);
        blue.relations.Mark(red.GetDefinitionIndex(), RelationTable::Preys);
        red.relations.Mark(player.GetDefinitionIndex(), RelationTable::IncludeToTargets);
        red.courageAllies[0].allies.Mark(red.GetDefinitionIndex(), RelationTable::CourageAlly);
        blue.courageAllies[0].allies.Mark(blue.GetDefinitionIndex(), RelationTable::CourageAlly);
        hero = std::make_unique<Actor>(nullptr, Actor::Kind::Player);
        hero->definition = &player;
        hero->SetTransform({}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        world.characters.push_back(hero.get());
        const int side = int(std::ceil(std::sqrt(float(count))));
        for (int i = 0; i < count; ++i) {
            const Vec3 at{Spacing * float(i % side - side / 2),
                          Spacing * float(i / side - side / 2), 0.0f};
            // From next to the camera to well past the distance of one pass a frame.
            const float camera = RandomFloat(1.0f, 40.0f);
            npcs.push_back(std::make_unique<CrowdNpc>(i % 2 ? blue : red, at, camera));
            world.characters.push_back(npcs.back().get());
        }
        for (size_t i = 0; i < npcs.size(); ++i) {
            npcs[i]->AddThreat(npcs[(i + 1) % npcs.size()].get(), 5.0f);
            npcs[i]->AddThreat(hero.get(), 2.0f);
        }
    }
    World world;
    NPCDef red, blue;
    PlayerDef player;
    std::unique_ptr<Actor> hero;
    std::vector<std::unique_ptr<CrowdNpc>> npcs;
};

void Perceive(benchmark::State& state, bool everyFrame) {
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) {
        for (const auto& npc : crowd.npcs) {
            if (everyFrame) npc->perceptionWait = 0;
            npc->UpdatePerception();
        }
        benchmark::DoNotOptimize(crowd.npcs.front()->target);
        // Threats fade; kept alive (a linear cost beside the quadratic one) so that every
        // frame weighs the same.
        for (const auto& npc : crowd.npcs)
            for (AICharacter::Threat& t : npc->threats) t.value = 5.0f;
    }
    state.SetComplexityN(state.range(0));
}

void PerceptionFrame(benchmark::State& state) {
    Perceive(state, false);
}
void PerceptionEveryFrame(benchmark::State& state) {
    Perceive(state, true);
}

BENCHMARK(PerceptionFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(PerceptionEveryFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
