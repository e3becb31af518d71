#pragma once
// A small collision level made with the collision-file writer (flat ground, ledges, walls, a
// vault block, a 45-degree slope), a state machine for walking, falling, landing, climbing and
// sliding, and the walker of ActorGroundWalker.h recording what it tells its controller.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/game/characters/ActorGroundWalker.h"
#include "tools/lib/CollisionWriter.h"
#include "tools/lib/StatesGameWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ground_fixture {

constexpr uint32_t Solid = 0x1;

// A collision mesh read from the writer's bytes, as a level's mesh file is read.
struct LoadedMesh {
    explicit LoadedMesh(std::vector<uint8_t> data)
        : bytes(std::move(data)),
          stream(bytes.data(), uint32_t(bytes.size()), PooledString("col")) {
        stream.Open();
        mesh.SetStream(&stream);
        loaded = mesh.Load() == 0;
        mesh.Refresh();
    }
    ~LoadedMesh() { stream.Close(); }
    std::vector<uint8_t> bytes;
    MemoryStream stream;
    CollisionGeometry mesh;
    bool loaded = false;
};

// Pieces of level geometry, each a mesh of its own.
inline CollisionWriter FlatGround(float z = 0.0f, uint32_t flags = Solid, float half = 10.0f) {
    CollisionWriter w;
    w.AddGrid({-half, -half, z}, 2, 2, half, flags, [](uint32_t, uint32_t) { return 0.0f; });
    return w;
}
// A block standing on the ground with its top at height, its face toward +y at y = face and
// depth units deep toward -y (the tests walk toward -y, where an actor of identity rotation
// faces).
inline CollisionWriter Block(float face, float height, float depth, uint32_t flags = Solid,
                             float width = 10.0f) {
    CollisionWriter w;
    w.AddBox({0.0f, face - 0.5f * depth, 0.5f * height}, {width, depth, height}, flags);
    return w;
}
// The plane z = x over x in [0, 10]: a 45-degree slope rising toward +x.
inline CollisionWriter Slope45() {
    CollisionWriter w;
    const uint16_t a = w.AddVertex({0, -10, 0}), b = w.AddVertex({10, -10, 10}),
                   c = w.AddVertex({10, 10, 10}), d = w.AddVertex({0, 10, 0});
    w.AddTriangle(a, b, c, Solid);
    w.AddTriangle(a, c, d, Solid);
    return w;
}

// The collision world of one test; the world is the process's collision world while it lives.
class GroundLevel {
public:
    GroundLevel() = default;
    // The level of these pieces, built.
    GroundLevel(std::initializer_list<CollisionWriter> pieces) {
        for (const CollisionWriter& piece : pieces) Add(piece);
        Build();
    }
    void Add(const CollisionWriter& writer) {
        meshes.push_back(std::make_unique<LoadedMesh>(writer.Bytes()));
        EXPECT_TRUE(meshes.back()->loaded);
        world.AddObject(&meshes.back()->mesh);
    }
    void Build() { world.RebuildTree(); }

    CollisionWorld world;
    std::vector<std::unique_ptr<LoadedMesh>> meshes;
};

// Records the controller events the ground code sends, then handles them as usual.
class RecordingController : public ActorController {
public:
    using ActorController::ActorController;
    int32_t HandleTimedEvent(int32_t event, int32_t time) override {
        events.push_back(event);
        return ActorController::HandleTimedEvent(event, time);
    }
    bool Sent(int32_t event) const {
        for (int32_t e : events)
            if (e == event) return true;
        return false;
    }
    std::vector<int32_t> events;
};

// The walker of the ground tests: it records the controller's events and is told whether it
// wants to climb and whether it aims.
class GroundActor : public GroundWalker {
public:
    explicit GroundActor(Kind kind = Kind::Npc) : GroundWalker(kind), recorder(this) {}
    bool WantsToClimb(const Vec3&) override { return wantsToClimb; }
    bool IsAiming() override { return aiming; }

    RecordingController recorder;
    bool wantsToClimb = true;
    bool aiming = false;
};

using W = StatesGameWriter;

inline W::State GroundState(const std::string& name,
                            std::vector<std::pair<std::string, int32_t>> params = {},
                            std::vector<W::Transition> transitions = {},
                            std::vector<W::Track> tracks = {}) {
    W::State s;
    s.name = name;
    s.params = std::move(params);
    s.transitions = std::move(transitions);
    s.groups.push_back(W::Group{name + "_anim", 0, std::move(tracks)});
    return s;
}

// A registry of one machine of these states, read from the writer's bytes; the collections
// made from it go with it.
class OneMachine {
public:
    OneMachine(const std::string& name, std::vector<W::State> states) {
        W writer;
        writer.machines.push_back(W::Machine{name, {}, std::move(states)});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
    }
    ~OneMachine() { ActorStateCollection::DestroyAll(); }
    // Gives the actor the machine, starting in state.
    void Start(Actor& actor, const char* state) const {
        actor.InitStateMachine(registry.GetMachine(0));
        actor.SetStateByLabel(PooledString(state));
        EXPECT_TRUE(actor.currentState) << state;
    }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
};

// A timed transition on event to target, open over the first second of the animation.
inline std::pair<W::Transition, W::Track> TimedOn(int32_t event, const char* target, int n) {
    W::Transition t;
    t.event = event;
    t.kind = 1;
    t.parameter = -1;
    t.target = std::string(target);
    W::Event open;
    open.start = 0;
    open.length = 1000;
    return {t, W::Track{"TRIGGER_" + std::to_string(n), {open}, 0}};
}

// The machine of the ground tests: Walk (timed transitions on the climb and vault events, and
// on the landing event when asked), Idle, Fall (airborne), the jump-down action, the climb and
// vault states, a sliding state and a landing state.
class GroundMachine {
public:
    explicit GroundMachine(bool landingTakesTransition = false, bool canVault = true) {
        std::vector<W::Transition> walkTransitions;
        std::vector<W::Track> walkTracks;
        int n = 0;
        auto timed = [&](int32_t event, const char* target) {
            auto [t, track] = TimedOn(event, target, n++);
            walkTransitions.push_back(t);
            walkTracks.push_back(track);
        };
        timed(35, "Climb");
        if (canVault) timed(37, "Vault");
        std::vector<W::Transition> fallTransitions;
        std::vector<W::Track> fallTracks;
        if (landingTakesTransition) {
            auto [t, track] = TimedOn(0, "Land", 0);
            fallTransitions.push_back(t);
            fallTracks.push_back(track);
        }
        W writer;
        writer.machines.push_back(
            W::Machine{"ground",
                       {},
                       {GroundState("Walk", {}, walkTransitions, walkTracks),
                        GroundState("Idle", {{"navigationActionList", 1}}),
                        GroundState("Fall", {{"StateType", 4}, {"uncontrolledTypeList", 0}},
                                    fallTransitions, fallTracks),
                        GroundState("Land"),
                        GroundState("JumpDown", {{"navigationActionList", 5}, {"StateLabel", 5}}),
                        GroundState("Climb"), GroundState("Vault"),
                        GroundState("Slide", {{"navigationActionList", 11}}),
                        GroundState("Landing", {{"StateType", 4}, {"uncontrolledTypeList", 39}})}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        EXPECT_TRUE(registry.LoadStream(stream));
    }
    ~GroundMachine() { ActorStateCollection::DestroyAll(); }
    const StateMachineData* Machine() const { return registry.GetMachine(0); }
    // Gives the actor this machine, starting in state.
    void Start(Actor& actor, const char* state = "Walk") const {
        actor.InitStateMachine(Machine());
        actor.SetStateByLabel(PooledString(state));
    }
    int32_t Index(const char* name) const { return Machine()->FindState(PooledString(name)); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
};

} // namespace ground_fixture
