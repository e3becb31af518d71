#pragma once
// An NPC with its collision bodies in the process's collision world, the basic walking and
// turning states, its own NPC definition, and a stand-in for the NPC's ground locomotion: each
// frame it moves the capsule along the body's facing while a moving state is current and
// reports the move as the locomotion does. Used by the locomotion tests and benchmark.
#include "engine/core/MemoryStream.h"
#include "engine/core/StateDataRegistry.h"
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/collision/CollisionMath.h"
#include "tests/game/characters/ActorGroundWalker.h"
#include "tools/lib/StatesGameWriter.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace move_fixture {

using W = StatesGameWriter;

inline W::State MoveState(const std::string& name,
                          std::vector<std::pair<std::string, int32_t>> params) {
    W::State s;
    s.name = name;
    s.params = std::move(params);
    s.groups.push_back(W::Group{name + "_anim", 0, {}});
    return s;
}

// Idle, the moving states (Walk, Run, Walk_Back), the turning states, a state of flag 0x1 that
// stops the AI's walk, a hurt state and a running state of action 18.
class MoveMachine {
public:
    // extra states join after the basic ones.
    explicit MoveMachine(bool withTurnStates = true, bool withWalkBack = true,
                         std::vector<W::State> extra = {}) {
        std::vector<W::State> states{MoveState("Idle", {{"navigationActionList", 1}}),
                                     MoveState("Walk", {{"navigationActionList", 2}}),
                                     MoveState("Run", {{"navigationActionList", 4}}),
                                     MoveState("Sprint", {{"navigationActionList", 18}}),
                                     MoveState("Fall", {{"StateType", 4}}),
                                     MoveState("Hurt", {{"StateType", 10}})};
        if (withWalkBack) states.push_back(MoveState("Walk_Back", {{"navigationActionList", 28}}));
        if (withTurnStates) {
            states.push_back(MoveState("Rotate_Left", {{"navigationActionList", 6}}));
            states.push_back(MoveState("Rotate_Right", {{"navigationActionList", 7}}));
        }
        for (W::State& state : extra) states.push_back(std::move(state));
        W writer;
        writer.machines.push_back(W::Machine{"move", {}, std::move(states)});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        loaded = registry.LoadStream(stream);
    }
    ~MoveMachine() { ActorStateCollection::DestroyAll(); }
    const StateMachineData* Machine() const { return registry.GetMachine(0); }

    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
    bool loaded = false;
};

class MoveNpc : public Npc {
public:
    explicit MoveNpc(const MoveMachine& machine) {
        EnsureTransform();
        ground_fixture::GiveGroundBodies(*this);
        own.turnSpeed = 1.0f;
        own.detectionRange = 10.0f;
        own.vitalRadius = 2.0f;
        definition = &own;
        InitStateMachine(machine.Machine());
        Enter("Idle");
    }
    ~MoveNpc() override { ground_fixture::RemoveGroundBodies(*this); }
    AnimationPlayer* GetAnimationPlayer() override { return &player; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool loops) override {
        player.Restart(1000);
        player.looping = loops;
    }

    // Stands at position facing along the unit horizontal direction.
    void Place(const Vec3& position, const Vec3& facing = {0.0f, -1.0f, 0.0f}) {
        Quat q;
        QuaternionLookRotation(q, facing, Vec3{0.0f, 0.0f, 1.0f});
        ground_fixture::StandOnGround(*this, position, q);
        homePosition = position;
    }
    void Enter(const char* state) { SetStateByLabel(PooledString(state)); }
    const char* StateName() const {
        return currentState ? currentState->GetData()->name->c_str() : "";
    }
    const Vec3& Position() const { return *GetPosition(); }
    Vec3 Forward() const { return collision::Rotate(*GetRotation(), Vec3{0.0f, -1.0f, 0.0f}); }

    // One capsule move of step units along the facing (backwards in Walk_Back) while a moving
    // state is current, reported to the AI: blocked when it got less than a tenth of the way.
    void Move(float step = 0.2f) {
        BeginMotionStep();
        requestedMoveState = -1;
        float along = IsStateInGroups(0x4) ? step : 0.0f;
        if (stateCollection && stateIndex == stateCollection->walkBackState) along = -along;
        const Vec3 before = committedMotion.position;
        const Vec3 d = collision::Scale(Forward(), along);
        pendingMotion.displacement = d;
        pendingMotion.position = collision::Add(before, d);
        UpdateGroundContact();
        const int32_t code = ResolveBlockedMove();
        SetTransform(pendingMotion.position, pendingMotion.rotation, GetScale());
        SetStandingObject(pendingMotion.groundObject);
        PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
        CommitMotion();
        if (along == 0.0f) return;
        const float moved = std::sqrt(collision::DistanceSquared(before, Position()));
        OnMoveBlocked(moved < 0.1f * std::fabs(along), code == 2);
    }
    // One AI frame: the goal, the move action (chosen again when it finished), the move.
    void Frame(float step = 0.2f) {
        UpdateGoal();
        UpdateMoveAction();
        if (moveActionDone) ChooseNextMoveAction();
        Move(step);
        if (pauseMs > 0 && (pauseMs -= int32_t(frameMs)) < 0) {
            pauseMs = 0;
            stuckScore = 0;
            blocked = false;
        }
        if (detourMs > 0) detourMs -= int32_t(frameMs);
    }

    NPCDef own;
    AnimationPlayer player;
};

inline float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace move_fixture
