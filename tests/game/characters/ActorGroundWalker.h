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

// A character with its two bodies in the level's world, moving on the ground in the order the
// ground locomotion modes use.
class GroundWalker : public Actor {
public:
    explicit GroundWalker(Kind kind = Kind::Npc) : Actor(nullptr, kind) {
        EnsureTransform();
        for (std::unique_ptr<CollisionBody>* body : {&capsuleBody, &probeBody}) {
            *body = std::make_unique<CollisionBody>(CollisionBody::KindBox, 0x20000, Vec3{}, Quat{},
                                                    BodySize);
            (*body)->isStatic = false;
            (*body)->owner = this;
        }
        probeQuery = std::make_unique<CollisionQuery>();
        contactResult = std::make_unique<CollisionResult>();
        groundProbeCache = std::make_unique<CollisionQueryCache>();
        placementCache = std::make_unique<CollisionQueryCache>();
        collisionWorld = CollisionWorld::GetInstance();
        if (collisionWorld) collisionWorld->AddObject(capsuleBody.get());
        frameMs = FrameMs;
        frameSeconds = FrameMs * 0.001f;
    }
    ~GroundWalker() override {
        if (collisionWorld && capsuleBody && capsuleBody->world == collisionWorld)
            collisionWorld->RemoveObject(capsuleBody.get());
    }
    AnimationPlayer* GetAnimationPlayer() override { return &player; }

    // Stands the actor at position (the transform, both motion records and the body) with the
    // ground below it as its committed ground.
    void Place(const Vec3& position, const Quat& rotation = Quat{}) {
        SetTransform(position, rotation, GetScale());
        SyncSceneNode(0);
        committedMotion.displacement = committedMotion.fallVelocity = {};
        if (FindGround(position)) {
            committedMotion.groundPoint = contactResult->point;
            committedMotion.groundObject = contactResult->nearestObject;
            committedMotion.groundHit = contactResult->nearestHit;
        } else {
            committedMotion.groundHit.Reset();
        }
        pendingMotion = committedMotion;
        PlaceCapsule(capsuleBody.get(), position, rotation);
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
