#pragma once
// AI characters standing in a World of the test's own, with NPC definitions whose perception,
// courage and relation values the tests set directly, level properties given by hand and a
// model whose camera distance the tests choose.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

namespace ai_fixture {

// The rotation about z by angle (radians): angle 0 faces -y, as every character does.
inline Quat Heading(float angle) {
    return Quat{0.0f, 0.0f, -std::sin(0.5f * angle), std::cos(0.5f * angle)};
}

// An AI character whose level properties, model and frame time the test sets.
class TestAi : public AICharacter {
public:
    TestAi() = default;
    using Deco::SetModel;

    void Float(const char* key, float value) {
        Add(key, EntityPropertyType::Float).GetScalar(0)->f = value;
    }
    void Int(const char* key, int32_t value) {
        Add(key, EntityPropertyType::Int).GetScalar(0)->i = value;
    }
    void Place(const Vec3& at, float heading = 0.0f) {
        SetTransform(at, Heading(heading), UnitScale);
    }
    void Frame(float ms) {
        frameMs = ms;
        frameSeconds = ms * 0.001f;
    }

private:
    EntityProperty& Add(const char* key, EntityPropertyType type) {
        if (!properties) properties = std::make_shared<EntityPropertyArray>();
        names.emplace_back(key);
        properties->emplace_back();
        EntityProperty& p = properties->back();
        p.SetName(&names.back());
        p.Allocate(uint8_t(type), 1);
        return p;
    }
    std::deque<PooledString> names;
};

// A World, its definitions (indices 0, 1, ... in making order) and characters placed in its
// character list. Definitions see 20 units within 60 degrees and nothing else by default.
class AiWorld : public ::testing::Test {
protected:
    AiWorld() {
        CharacterDef::ResetDefinitionCounter();
        RandomSeed(11);
    }

    NPCDef& Definition() {
        definitions.push_back(std::make_unique<NPCDef>());
        NPCDef& d = *definitions.back();
        d.sightRange = 20.0f;
        d.sightCos = 0.5f;
        d.detectionRange = 0.0f;
        d.detectionCos = 2.0f;
        d.maxHealth = 100.0f;
        return d;
    }
    TestAi& Character(NPCDef& definition, const Vec3& at, float heading = 0.0f) {
        characters.push_back(std::make_unique<TestAi>());
        TestAi& c = *characters.back();
        c.definition = &definition;
        c.Place(at, heading);
        c.maxHealth = c.health = definition.maxHealth;
        c.courage = c.maxCourage = definition.maxHealth;
        c.Frame(40.0f);
        world.characters.push_back(&c);
        return c;
    }
    // A plain actor of another team (the player: team 0).
    Actor& Other(Actor::Kind kind, const CharacterDef* definition, const Vec3& at) {
        others.push_back(std::make_unique<Actor>(nullptr, kind));
        Actor& a = *others.back();
        a.definition = definition;
        a.SetTransform(at, Entity::IdentityRotation, Entity::UnitScale);
        world.characters.push_back(&a);
        return a;
    }

    World world;
    std::deque<std::unique_ptr<NPCDef>> definitions;
    std::deque<std::unique_ptr<TestAi>> characters;
    std::deque<std::unique_ptr<Actor>> others;
};

} // namespace ai_fixture
