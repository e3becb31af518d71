// The horse's locomotion: it turns toward its heading while it moves (or in the turning window
// of a turn on the spot), runs along its forward axis, follows the ground and blends its turning
// animations, and its rider's, over the running one.
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleMotionSteps.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/characters/bones/VehicleTurnController.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/animation/RootMotionState.h"
#include "scene/collision/CollisionMath.h"

#include <algorithm>
#include <cmath>

using namespace collision;
using namespace vehicle_motion;

namespace {

constexpr int32_t NoStateRequest = -1;
// Drive actions of the turns on the spot, which turn only inside their window.
constexpr int32_t TurnOnSpotFirst = 6, TurnOnSpotLast = 9;
// The jump (drive) and the leap (uncontrolled) rise by the animation's root motion instead of
// falling.
constexpr int32_t JumpAction = 37;
constexpr int32_t LeapAction = 18;
constexpr float TurnRateShare = 2.0f;
// The turn blend: below this sideways share of the heading the blend fades by FadeShare a
// step; it moves by BlendPerSecond toward the side turned to, up to the smoothed strength.
constexpr float StraightAhead = 0.01f;
constexpr float FadeShare = 0.9f;
constexpr float BlendPerSecond = 2.0f;
constexpr float StrengthPerOffset = 3.0f;
constexpr float StrengthSmoothing = 0.3f;
// A blend this small plays the base animation.
constexpr float NoTurn = 0.01f;

bool IsAirborne(const ActorStateDef* state) {
    return state && state->Has(ActorStateDef::Airborne);
}

bool NamesTurns(const ActorStateDef* s) {
    return s && (!s->directionalRightAnimation.IsEmpty() || !s->directionalLeftAnimation.IsEmpty());
}

// The turning animation of the state for blend x; its base animation for no turn.
const PooledString& TurnAnimationName(const ActorStateDef& s, float x, int32_t variant) {
    if (std::fabs(x) <= NoTurn) return s.GetAnimationName(variant);
    return x >= 0.0f ? s.directionalRightAnimation : s.directionalLeftAnimation;
}

AnimationSource* FindAnimation(const PooledString& name) {
    if (name.IsEmpty()) return nullptr;
    AnimationCache* cache = AnimationCache::GetInstance();
    return cache ? cache->GetAnimation(name) : nullptr;
}

// The animation variant a character's states play, as its state switch picks it.
int32_t VariantOf(const Actor& a) {
    return a.GetKind() == Actor::Kind::Player ? ActorStateDef::PlayerVariant : a.variantValue;
}

int32_t StartFrame(const ActorStateDef& s) {
    return std::max<int32_t>(s.rangeStart, 0);
}

} // namespace

int32_t Vehicle::MoveHorse(int32_t ms) {
    BeginMotionStep();
    requestedMoveState = NoStateRequest;
    const float s = float(ms) * SecondsPerMs;
    const ActorStateDef* state = currentState;
    const bool airborne = IsAirborne(state);

    // A turn on the spot turns once its animation reached the state's first frame, or wrapped.
    bool windowOpen = false;
    if (state && state->turningWindow &&
        InStateActions(state, ActorStateDef::Drive, TurnOnSpotFirst, TurnOnSpotLast))
        if (const AnimationPlayer* player = GetAnimationPlayer(); player && player->playing)
            windowOpen = player->time >= StartFrame(*state) || player->time < player->previousTime;

    const Quat turnTarget = FacingRotation(direction, upDir, pendingMotion.rotation);
    const bool turns = avoidedObstacle || (!airborne && (gait >= 1 || windowOpen));
    if (turns)
        QuaternionSlerp(pendingMotion.rotation, pendingMotion.rotation, turnTarget,
                        s * directionInterpolation * TurnRateShare);

    Vec3 velocity = Add(Scale(facingDir, s * speed), StepPush(*this, s));
    HandleSlope(velocity, ms);
    const bool rises = IsStateAction(state, ActorStateDef::Drive, JumpAction) ||
                       IsStateAction(state, ActorStateDef::Uncontrolled, LeapAction);
    AnimatedModelInstance* model = GetModel();
    if (rises && model && model->rootMotion) velocity.z += model->rootMotion->delta.z;
    UpdateLeap();
    pendingMotion.position = Add(pendingMotion.position, velocity);
    if (airborne && !rises) ApplyGravity();

    const bool moved = velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f;
    if (motionReset || turns || airborne || moved) {
        motionReset = false;
        Quat tilted;
        QuaternionMultiply(tilted, pendingMotion.rotation, ComputeGroundTilt());
        CommitStep(*this, true, tilted);
    } else {
        SetPosition(pendingMotion.position);
        SetRotation(pendingMotion.rotation);
        CommitMotion();
    }

    if (!NamesTurns(state)) {
        if (turnBlend != 0.0f || appliedTurnBlend != 0.0f) {
            turnBlend = appliedTurnBlend = 0.0f;
            if (turnController) turnController->SetWeight(0.0f);
        }
        return 0;
    }
    const Vec3 targetSide = Rotate(turnTarget, Vec3{-1.0f, 0.0f, 0.0f});
    const float w = Dot(targetSide, facingDir);
    float x;
    if (std::fabs(w) < StraightAhead) {
        x = FadeShare * turnBlend;
    } else {
        const float along = std::fabs(Dot(facingDir, direction));
        const float strength =
            along < 1.0f ? std::min(StrengthPerOffset * (1.0f - along), 1.0f) : 0.0f;
        turnBlendSmoothing += (strength - turnBlendSmoothing) * StrengthSmoothing;
        x = turnBlend + (w < 0.0f ? -BlendPerSecond * s : BlendPerSecond * s);
        x = std::clamp(x, -turnBlendSmoothing, turnBlendSmoothing);
        if (x == 0.0f) x = FadeShare * turnBlend;
    }
    turnBlend = x;

    if (!driver) return 0;
    const ActorStateDef* driverState = driver->currentState;
    BoneController* driverLayer = driver->aimController.get();
    if (!driverLayer || !turnController) return 0;
    AnimationSource* horseAnimation = FindAnimation(TurnAnimationName(*state, x, VariantOf(*this)));
    if (horseAnimation != turnController->blendAnimation) {
        const bool wasActive = turnController->blendActive;
        turnController->SetAnimation(horseAnimation, StartFrame(*state));
        if (driverState) {
            // A rider's state that names only one side keeps its own animation.
            const bool both = !driverState->directionalRightAnimation.IsEmpty() &&
                              !driverState->directionalLeftAnimation.IsEmpty();
            const float driverTurn = both ? x : 0.0f;
            driverLayer->SetBlendAnimation(
                FindAnimation(TurnAnimationName(*driverState, driverTurn, VariantOf(*driver))),
                StartFrame(*driverState));
        }
        if (!wasActive && turnController->blendActive && model) model->EvaluatePose(true);
    }
    const float weight = std::fabs(turnBlend);
    turnController->SetWeight(weight);
    driverLayer->blendWeight = weight;
    appliedTurnBlend = turnBlend;
    return 0;
}
