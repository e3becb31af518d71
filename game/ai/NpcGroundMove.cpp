// The NPC's walking by root motion, its cover mode, the moves its animation-driven states make
// (the jump, the walk onto a target point, the rise and the surface alignments) and its rules
// for changing and finishing states.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/ai/Npc.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using State = ActorStateDef;

// Shared with the player's and the vehicles' movement.
constexpr float PushFactor = 3.0f;
// Navigation actions: running, the rise, the walks onto a target point, the surface moves and
// the jump.
constexpr int32_t RunAction = 18;
constexpr int32_t SprintAction = 20;
constexpr int32_t RiseAction = 43;
// The action numbers run 55, 56 and 57, and UpdateAnimatedMove tests them as one inclusive range,
// so both ends belong to the walk.
constexpr int32_t WalkOntoFirst = 55;
constexpr int32_t WalkOntoLast = 57;
constexpr int32_t SurfaceLeapAction = 58;
constexpr int32_t AlignToSurfaceAction = 62;
constexpr int32_t JumpAction = 63;
constexpr int32_t DriveAction = 50;
// The danger behaviour whose rise is the ordinary animation-driven move.
constexpr int32_t RisingDangerAi = 8;
constexpr float MeleeAimSpeed = 1.0f;
// The jump lasts a second and rises this high at its middle.
constexpr int32_t JumpMs = 1000;
constexpr float JumpHeight = 2.0f;
constexpr float SecondsPerMs = 0.001f;
// The walk onto a target point: arrival (squared) and speed in units per millisecond.
constexpr float ArrivalSq = 0.25f;
// At 16 ms a step is 0.32 units. Arrival counts within 0.5 units of the point, so a step of up to
// 1 unit (50 ms) can't jump across that zone.
constexpr float WalkOntoSpeed = 0.02f;
// The rise lifts the body above its target point by its size and this margin.
constexpr float RiseMargin = 0.5f;
// How far in front of its target point a character aligned to a wall stands.
constexpr float WallOffset = 0.865f;
// Result bits of the ground and obstacle passes.
constexpr int32_t PositionAdjusted = 2;
constexpr int32_t NoGround = 4;
// The speed of a one-second rise when the animation has no range.
constexpr float EmptyRangeSpeed = 0.001f;

// t is not clamped here, so callers must keep it in 0 to 1 or the result runs past an end.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}
// The order of the arguments matters, as swapping them flips the result: x cross y gives +z, y
// cross x gives -z.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool IsNavigation(const State* s, int32_t action) {
    return IsStateAction(s, State::Navigation, action);
}

} // namespace

// Yields 0 to 1 through the player's range: with a range of 10 to 50, time 30 gives 0.5. The time
// is clamped first, so an overshooting player still gives 1. No player or an empty range gives 0,
// which keeps the blends that use it at their start.
float Npc::AnimationProgress() {
    const AnimationPlayer* p = GetAnimationPlayer();
    if (!p) return 0.0f;
    const int32_t length = p->rangeEnd - p->rangeStart;
    if (length <= 0) return 0.0f;
    const int32_t t = std::clamp(p->time, p->rangeStart, p->rangeEnd);
    return float(t - p->rangeStart) / float(length);
}

// Writes the position when it moved by more than the tolerance and the rotation when it
// changed (the local ones when attached to a parent), propagating the change.
static void WritePlacement(Actor& a, const Vec3& position, const Quat* rotation = nullptr) {
    // Without a rotation from the caller the current one is passed back, so a position-only write
    // doesn't turn the character.
    const Quat* current = a.GetRotation();
    a.SetTransform(position, rotation ? *rotation : (current ? *current : Entity::IdentityRotation),
                   a.GetScale());
}

// The root motion delta is scaled by the character's speed and rootMotionScale, then the push is
// added. Without a model or root motion only the push is left, so a standing character can still
// be shoved.
Vec3 Npc::WalkStep() const {
    const State* s = currentState;
    const CharacterDef* def = definition;
    float speed = def ? (s && s->Has(State::ClassC) ? def->runSpeed : def->walkSpeedFactor) : 0.0f;
    // In a melee attack that is neither run nor sprint the walk and run speeds are dropped, and
    // the attack animation's own travel counts at factor 1.
    if (s && s->Has(State::Attack) && !IsNavigation(s, RunAction) &&
        !IsNavigation(s, SprintAction) && WeaponDef::IsMeleeType(weaponType))
        speed = MeleeAimSpeed;
    Vec3 step{};
    if (const AnimatedModelInstance* m = GetModel(); m && m->rootMotion) {
        const float k = speed * rootMotionScale;
        step = {k * m->rootMotion->delta.x, k * m->rootMotion->delta.y, k * m->rootMotion->delta.z};
    }
    // The root delta is already a distance for this update, but pushVelocity is per second, so
    // only the push is multiplied by time: a push of 2 over 0.05 s moves 2 * 3 * 0.05 = 0.3 units.
    const float push = accumulatedSeconds * PushFactor;
    step = {step.x + pushVelocity.x * push, step.y + pushVelocity.y * push,
            step.z + pushVelocity.z * push};
    return step;
}

// Works on pendingMotion and publishes it to committedMotion at the end. The AI runs before the
// copy, so what it changes in committedMotion is taken up, while anything it wrote to
// pendingMotion is overwritten.
int32_t Npc::MoveGround(int32_t) {
    UpdateAi();
    pendingMotion = committedMotion;
    // Cleared on entry so that the SetState below acts only on a request made during this pass.
    requestedMoveState = -1;
    UpdateLeap();
    const State* s = currentState;
    if (s && s->Has(State::Airborne) &&
        !(IsStateAction(s, State::Uncontrolled, RunAction) && !IsLeaping())) {
        ApplyGravity();
        // GuardAgainstTunnelling starts its sweep at committedMotion, so in the air a refused step
        // returns to the place reached after gravity.
        committedMotion = pendingMotion;
    }
    const Vec3 step = WalkStep();
    pendingMotion.displacement = step;
    pendingMotion.position = {pendingMotion.position.x + step.x, pendingMotion.position.y + step.y,
                              pendingMotion.position.z + step.z};

    const bool moves = step.x != 0.0f || step.y != 0.0f || step.z != 0.0f;
    // A grounded character with an exactly zero step skips the collision passes. motionReset
    // forces one such pass even when nothing moves, and is used up by it.
    if (motionReset || (s && s->Has(State::Airborne)) || moves) {
        motionReset = false;
        // The plain | runs both passes, where || could skip the second, and it merges their bits:
        // 2 | 4 = 6 reports an adjusted position and missing ground together.
        const int32_t result = UpdateGroundContact() | ResolveBlockedMove();
        // Must come after the passes, which may still shift the position, and before the transform
        // and the capsule take it over.
        GuardAgainstTunnelling();
        OnMoveBlocked((result & NoGround) != 0, (result & PositionAdjusted) != 0);
        WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
        if (requestedMoveState >= 0) SetState(requestedMoveState, true);
        SetStandingObject(pendingMotion.groundObject);
        PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    } else {
        WritePlacement(*this, pendingMotion.position);
    }
    committedMotion = pendingMotion;
    return 0;
}

// Catches a step long enough to carry the body through a thin obstacle. Only the horizontal
// distance counts. With half extents 0.4 and 0.3 the limit is 0.6: a step of 0.5 is not swept, one
// of 0.7 is swept over 1.3 units.
void Npc::GuardAgainstTunnelling() {
    if (!capsuleBody || !probeQuery || !collisionWorld || !contactResult) return;
    const Vec3& from = committedMotion.position;
    const Vec3& to = pendingMotion.position;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const Vec3& half = capsuleBody->halfExtents;
    const float size = 2.0f * std::min(half.x, half.y);
    // The negated comparison also leaves on a NaN distance, and the second test prevents a
    // division by zero below when the body has no width.
    if (!(distance >= size) || distance <= 0.0f) return;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    // At the body's middle height, so that the ground it stands on is not met.
    query.origin = {from.x, from.y, from.z + half.z};
    query.direction = {dx / distance, dy / distance, 0.0f};
    query.length = distance + size;
    // The sweep starts inside the character's own capsule, which would otherwise count as an
    // obstacle. The list is emptied afterwards because the query object outlives this call.
    query.ignore.assign(1, capsuleBody.get());
    const bool hit = collisionWorld->SweepTest(query, *contactResult);
    query.ignore.clear();
    // The whole step is dropped, height included, rather than cut short at the obstacle. The
    // pending rotation and ground data stay.
    if (hit) pendingMotion.position = from;
}

// In cover the character is not moved here. The ground point follows its present position, so
// committedMotion doesn't keep an old one.
int32_t Npc::MoveCover(int32_t) {
    UpdateAi();
    if (const Vec3* at = GetPosition()) committedMotion.groundPoint = *at;
    return 0;
}

// The first branch serves flight, the jump and ordinary animated states, and returns. The surface
// moves below are reached in crawl mode, or for a rise whose definition lacks the rising danger
// behaviour.
void Npc::UpdateAnimatedMove(bool ended) {
    const State* s = currentState;
    const NPCDef* own = dynamic_cast<const NPCDef*>(definition);
    if (GetMoveMode() != ModeCrawl &&
        ((own && own->dangerAi == RisingDangerAi) || !IsNavigation(s, RiseAction))) {
        if (GetMoveMode() == ModeFlight) {
            MoveFlight(int32_t(accumulatedMs));
        } else if (IsNavigation(s, JumpAction)) {
            // Capping the time at 1000 ms makes the last step land on teleportTo: t is 1 and the
            // sine is practically zero. Halfway, at 500 ms, the sine is 1 and the body is 2 units
            // above the straight line.
            teleportElapsedMs = std::min(teleportElapsedMs + int32_t(frameMs), JumpMs);
            const float t = float(teleportElapsedMs) * SecondsPerMs;
            pendingMotion.position = Lerp(teleportFrom, teleportTo, t);
            pendingMotion.position.z += JumpHeight * std::sin(std::numbers::pi_v<float> * t);
            QuaternionSlerp(pendingMotion.rotation, teleportFromRotation, teleportToRotation, t);
            WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
            committedMotion = pendingMotion;
            ai.Update();
        } else {
            // Other states keep the place their animation gives them; the character's own step
            // completes a mount, a get-off or a cover entry when its animation ends.
            AfterAnimationStep(ended);
        }
        return;
    }
    pendingMotion = committedMotion;
    SurfaceMove& m = surfaceMove;
    // Outside navigation states the action becomes -1, which matches none of the ranges and ends
    // in the last branch, the turn towards the wall.
    const int32_t action = s && s->stateType == State::Navigation ? s->action : -1;
    if (action == RiseAction) {
        if (ended) {
            SetMoveMode(ModeHover);
        } else {
            const float p = AnimationProgress();
            const Vec3 half = capsuleBody ? capsuleBody->halfExtents : Vec3{};
            // Half extents of 0.4 and 0.3 give 0.3 + 0.5 + 0.8 = 1.6 units. The height is measured
            // from the fixed target point, not from the last position, so the updates don't add up
            // errors.
            const float h = std::min(half.x, half.y) + RiseMargin + 2.0f * std::max(half.x, half.y);
            pendingMotion.position = {m.point.x + h * p * upDir.x, m.point.y + h * p * upDir.y,
                                      m.point.z + h * p * upDir.z};
            Vec3 forward;
            // The body's forward is its local -Y. Flattening it keeps the heading while the slerp
            // brings the body from its surface pose at progress 0 to upright at 1.
            QuaternionRotateVector(forward, m.rotation, Vec3{0.0f, -1.0f, 0.0f});
            forward.z = 0.0f;
            Vec3Normalize(forward);
            Quat upright;
            QuaternionLookRotation(upright, forward, Vec3{0.0f, 0.0f, 1.0f});
            QuaternionSlerp(pendingMotion.rotation, m.rotation, upright, p);
            WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
            PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
        }
    } else if ((action >= 51 && action <= 54) || (action >= 59 && action <= 61)) {
        // These hold still.
    } else if (action >= WalkOntoFirst && action <= WalkOntoLast) {
        // A reference, so it changes with pendingMotion.position. The assignment below is still
        // sound, since the new vector is built in full before it is stored.
        const Vec3& at = pendingMotion.position;
        Vec3 offset{m.point.x - at.x, m.point.y - at.y, m.point.z - at.z};
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= ArrivalSq) {
            // Set before the event so that the flag is already up when the event is handled. The
            // position then snaps onto the point, removing the last half unit or less.
            forceStateChange = true;
            TriggerControllerEvent(0);
            pendingMotion.position = m.point;
        } else {
            Vec3Normalize(offset);
            const float d = WalkOntoSpeed * accumulatedMs;
            pendingMotion.displacement = {offset.x * d, offset.y * d, offset.z * d};
            pendingMotion.position = {at.x + offset.x * d, at.y + offset.y * d,
                                      at.z + offset.z * d};
        }
        WritePlacement(*this, pendingMotion.position);
    } else if (action == SurfaceLeapAction) {
        if (UpdateLeap()) {
            // The launch speed is put in only while the vertical speed is exactly zero, so what
            // gravity has since made of it is kept.
            if (pendingMotion.fallVelocity.z == 0.0f)
                pendingMotion.fallVelocity.z = leapVerticalSpeed;
            ApplyGravity();
            // The flag is raised for the ground contact alone and lowered straight after it.
            forceStateChange = true;
            UpdateGroundContact();
            forceStateChange = false;
        }
        ResolveBlockedMove();
        const Vec3 forward = Cross(m.normal, sideDir);
        Quat onSurface;
        QuaternionLookRotation(onSurface, forward, m.normal);
        Quat turned;
        // The blend starts from the current rotation, not a stored one, so the turn builds up over
        // the updates. At progress 0.4 an update covers 20% of the remaining angle, at the end
        // half of it.
        QuaternionSlerp(turned, pendingMotion.rotation, onSurface, 0.5f * AnimationProgress());
        pendingMotion.rotation = turned;
        // Up is rebuilt from the side and facing axes, and gravity is kept its exact opposite:
        // side (1,0,0) and facing (0,1,0) give up (0,0,1) and gravity (0,0,-1).
        upDir = Cross(sideDir, facingDir);
        gravityDir = {-upDir.x, -upDir.y, -upDir.z};
        PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
        WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
    } else if (action == AlignToSurfaceAction) {
        // Unlike the leap this takes the surface's orientation at once, with no blend.
        upDir = m.normal;
        gravityDir = {-m.normal.x, -m.normal.y, -m.normal.z};
        QuaternionLookRotation(pendingMotion.rotation, Cross(m.normal, sideDir), m.normal);
        WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
    } else {
        Quat facingWall;
        QuaternionLookRotation(facingWall, Vec3{-m.normal.x, -m.normal.y, -m.normal.z}, upDir);
        QuaternionSlerp(pendingMotion.rotation, m.rotation, facingWall, AnimationProgress());
        // The place is taken from the target point in full on each update, so only the rotation is
        // eased in by the animation's progress.
        pendingMotion.position = {m.point.x - WallOffset * facingDir.x,
                                  m.point.y - WallOffset * facingDir.y,
                                  m.point.z - WallOffset * facingDir.z};
        WritePlacement(*this, pendingMotion.position, &pendingMotion.rotation);
    }
    committedMotion = pendingMotion;
}

// The base call goes first, since the test needs the state it has entered. A range of 2400 gets
// speed 2.4 per millisecond and so ends after 1000 ms, which also carries AnimationProgress from 0
// to 1 in that second.
int32_t Npc::SetState(int32_t index, bool force) {
    const int32_t result = AICharacter::SetState(index, force);
    if (result && IsNavigation(currentState, RiseAction))
        if (AnimatedModelInstance* model = GetModel()) {
            AnimationPlayer* p = model->EnsurePlayer();
            const int32_t length = p->rangeEnd - p->rangeStart;
            // The rise lasts one second whatever its animation's length.
            p->speed = length > 0 ? float(length) * SecondsPerMs : EmptyRangeSpeed;
        }
    return result;
}

// Looks up the rider's state by the drive type and action of the mount's current state. Gives -1
// when there is no mount, no state on it or no collection, so callers must test the sign.
int32_t Npc::MatchingDriveState() const {
    const auto* mount = dynamic_cast<const Actor*>(ridden);
    const State* ms = mount ? mount->currentState : nullptr;
    if (!ms || !stateCollection) return -1;
    return stateCollection->FindDriveState(ms->driveType, ms->action);
}

// A rider in the drive action first copies his mount, ahead of his state's own transitions. Others
// take a random transition, and a rider without one falls back to the mount's state. If nothing is
// found the current state stays.
void Npc::OnStateFinished() {
    if (IsRiding() && IsStateAction(currentState, State::Drive, DriveAction)) {
        const int32_t matching = MatchingDriveState();
        if (matching >= 0) {
            SetState(matching, true);
            return;
        }
    }
    const int32_t next = currentState ? currentState->PickRandomTransition() : -1;
    if (next >= 0) {
        SetState(next, true);
    } else if (IsRiding()) {
        const int32_t matching = MatchingDriveState();
        if (matching >= 0) SetState(matching, true);
    }
}
