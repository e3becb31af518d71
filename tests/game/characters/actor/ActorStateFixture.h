#pragma once
// Small state machines written with the data tool's writer and loaded as the game loads them,
// and an actor whose animation player the tests step by hand.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimationPlayer.h"
#include "tools/lib/StatesGameWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using W = StatesGameWriter;

inline W::Event Ev(int32_t start, int32_t length, int32_t value = 0, const char* name = nullptr) {
    W::Event e;
    e.start = start;
    e.length = length;
    e.value = value;
    if (name) e.name = std::string(name);
    return e;
}

inline W::Track Track(const std::string& name, std::vector<W::Event> events = {},
                      int32_t final = 0) {
    return W::Track{name, std::move(events), final};
}

// A state whose first track group (its animation) is named after it unless told otherwise.
inline W::State State(const std::string& name,
                      std::vector<std::pair<std::string, int32_t>> params = {},
                      std::vector<W::Track> tracks = {},
                      std::vector<W::Transition> transitions = {},
                      const std::string& animation = "") {
    W::State s;
    s.name = name;
    s.params = std::move(params);
    s.transitions = std::move(transitions);
    s.groups.push_back(
        W::Group{animation.empty() ? name + "_anim" : animation, 0, std::move(tracks)});
    return s;
}

inline W::Transition To(const char* target, int32_t event, int32_t kind, int32_t parameter = -1) {
    W::Transition t;
    t.event = event;
    t.kind = kind;
    t.parameter = parameter;
    if (target) t.target = std::string(target);
    return t;
}

// Window [start, start + length] and delay of transition n.
inline W::Track Trigger(int n, int32_t start, int32_t length, int32_t delay = -1) {
    std::vector<W::Event> events{Ev(start, length, 0)};
    if (delay >= 0) events.push_back(Ev(delay, 0, 1));
    return Track("TRIGGER_" + std::to_string(n), events);
}

class TestActor : public Actor {
public:
    explicit TestActor(Kind kind = Kind::Npc) : Actor(nullptr, kind) {}
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs,
                            bool loops) override {
        Actor::PlayStateAnimation(name, fade, fadeMs, loops);
        started.push_back(name.c_str());
        lastFadeMs = fade ? fadeMs : 0;
        player.Restart(1000);
        player.looping = loops;
    }
    // The animation moves from `from` to `to` in one step.
    void Step(int32_t from, int32_t to) {
        player.previousTime = from;
        player.time = to;
    }

    AnimationPlayer player;
    std::vector<std::string> started;
    int32_t lastFadeMs = 0;
};

class ActorStateTest : public ::testing::Test {
protected:
    // Loads one machine and gives back its collection.
    ActorStateCollection* Load(std::vector<W::State> states) {
        W writer;
        writer.machines.push_back(W::Machine{"character", {}, std::move(states)});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
        return ActorStateCollection::GetOrCreate(registry.GetMachine(0));
    }
    int32_t Index(const char* name) const {
        return registry.GetMachine(0)->FindState(PooledString(name));
    }
    void TearDown() override { ActorStateCollection::DestroyAll(); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
};
