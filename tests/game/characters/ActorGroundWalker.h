#pragma once
// A character with its two collision bodies in the collision world that walks on the ground in
// the order the ground locomotion modes use: copy the committed motion, fall in airborne states,
// move by its displacement, probe ground and obstacles, apply the result and commit it. Used by
// the ground tests and the movement benchmark.
#include "engine/core/StateMachineData.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <memory>

namespace ground_fixture {

// The default character body without a model: 0.4 x 0.4 footprint, 0.9 high.
inline const Vec3 BodySize{0.4f, 0.4f, 0.9f};
constexpr float FrameMs = 40.0f;

// Gives the actor its two bodies (the one in the level's world and the trial one), its probe
// query and caches, and the fixture's frame time. The actor has its transform.
inline void GiveGroundBodies(Actor& actor) {
    for (std::unique_ptr<CollisionBody>* body : {&actor.capsuleBody, &actor.probeBody}) {
        *body = std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x20000, Vec3{}, Quat{},
                                                BodySize);
        (*body)->isStatic = false;
        (*body)->owner = &actor;
    }
    actor.probeQuery = std::make_unique<CollisionQuery>();
    actor.contactResult = std::make_unique<CollisionResult>();
    actor.groundProbeCache = std::make_unique<CollisionQueryCache>();
    actor.placementCache = std::make_unique<CollisionQueryCache>();
    actor.collisionWorld = CollisionWorld::GetInstance();
    if (actor.collisionWorld) actor.collisionWorld->AddObject(actor.capsuleBody.get());
    actor.frameMs = FrameMs;
    actor.frameSeconds = FrameMs * 0.001f;
}
inline void RemoveGroundBodies(Actor& actor) {
    if (actor.collisionWorld && actor.capsuleBody &&
        actor.capsuleBody->world == actor.collisionWorld)
        actor.collisionWorld->RemoveObject(actor.capsuleBody.get());
}
// Stands the actor at position (the transform, both motion records and the body) with the
// ground below it as its committed ground.
inline void StandOnGround(Actor& actor, const Vec3& position, const Quat& rotation = Quat{}) {
    actor.SetTransform(position, rotation, actor.GetScale());
    actor.SyncSceneNode(0);
    ActorMotion& committed = actor.committedMotion;
    committed.displacement = committed.fallVelocity = {};
    if (actor.FindGround(position)) {
        committed.groundPoint = actor.contactResult->point;
        committed.groundObject = actor.contactResult->nearestObject;
        committed.groundHit = actor.contactResult->nearestHit;
    } else {
        committed.groundHit.Reset();
    }
    actor.pendingMotion = committed;
    actor.PlaceCapsule(actor.capsuleBody.get(), position, rotation);
}

// A character with its two bodies in the level's world, moving on the ground in the order the
// ground locomotion modes use.
class GroundWalker : public Actor {
public:
    explicit GroundWalker(Kind kind = Kind::Npc) : Actor(nullptr, kind) {
        EnsureTransform();
        GiveGroundBodies(*this);
    }
    ~GroundWalker() override { RemoveGroundBodies(*this); }
    AnimationPlayer* GetAnimationPlayer() override { return &player; }

    void Place(const Vec3& position, const Quat& rotation = Quat{}) {
        StandOnGround(*this, position, rotation);
    }

    // One step of ground locomotion with this displacement: BeginStep, Probe, FinishStep.
    // Returns the ground code (0 when the probes did not run).
    int32_t MoveGround(int32_t) override {
        BeginStep();
        const int32_t code = Probe();
        FinishStep();
        return code;
    }
    // The committed motion copied, gravity in airborne states, the displacement applied.
    void BeginStep() {
        BeginMotionStep();
        requestedMoveState = -1;
        airborne = currentState && currentState->Has(ActorStateDef::Airborne);
        if (airborne) {
            ApplyGravity();
            CommitMotion();
        }
        pendingMotion.displacement = walk;
        pendingMotion.position = {committedMotion.position.x + walk.x,
                                  committedMotion.position.y + walk.y,
                                  committedMotion.position.z + walk.z};
    }
    // The ground and obstacle probes, run when the actor moves, falls or was reset.
    int32_t Probe() {
        if (!motionReset && !airborne && walk.x == 0.0f && walk.y == 0.0f && walk.z == 0.0f)
            return 0;
        if (alignToGround) AlignToGround(pendingMotion.position);
        const int32_t code = UpdateGroundContact();
        blockCode = ResolveBlockedMove();
        motionReset = false;
        return code;
    }
    // The result on the transform, the requested state, the body placed, the motion committed.
    void FinishStep() {
        SetTransform(pendingMotion.position, pendingMotion.rotation, GetScale());
        if (requestedMoveState >= 0) SetState(requestedMoveState, true);
        SetStandingObject(pendingMotion.groundObject);
        PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
        CommitMotion();
    }
    int32_t Step() { return MoveGround(int32_t(FrameMs)); }

    const char* StateName() const {
        return currentState ? currentState->GetData()->name->c_str() : "";
    }
    const Vec3& Position() const { return committedMotion.position; }

    AnimationPlayer player;
    Vec3 walk;
    bool alignToGround = false;
    bool airborne = false;
    int32_t blockCode = 0;
};

} // namespace ground_fixture
