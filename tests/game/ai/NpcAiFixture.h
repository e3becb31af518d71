#pragma once
// A world of NPCs with their own definitions, placed by hand, and a player character: enough
// for the behaviour controller and the alerts, which read positions, definitions and the
// world's character list. Every NPC's step is 40 ms.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace npc_ai {

constexpr float FrameStepMs = 40.0f;

// An NPC standing at a point with a definition of its own.
class Guard : public Npc {
public:
    explicit Guard(const Vec3& at) {
        definition = &def;
        def.turnSpeed = 1.0f; // turns to its goal in one step
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
        frameMs = FrameStepMs;
    }
    // The controller takes the definition as it is now.
    void Start() { ai.Init(this); }
    void MoveTo(const Vec3& at) { SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f}); }
    NPCDef def;
};

// The player: a character of team 0 with a definition of its own.
class Hero : public Actor {
public:
    explicit Hero(const Vec3& at) : Actor(nullptr, Kind::Player) {
        definition = &def;
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetEnabled(true);
    }
    NPCDef def;
};

class NpcAiTest : public ::testing::Test {
protected:
    NpcAiTest() : hero(std::make_unique<Hero>(Vec3{})) {
        world.SetPlayer(hero.get());
        world.characters.push_back(hero.get());
    }
    ~NpcAiTest() override { world.characters.clear(); }

    Guard& Add(const Vec3& at) {
        Guard& g = *guards.emplace_back(std::make_unique<Guard>(at));
        world.characters.push_back(&g);
        return g;
    }

    World world;
    std::unique_ptr<Hero> hero;
    std::vector<std::unique_ptr<Guard>> guards;
};

} // namespace npc_ai
