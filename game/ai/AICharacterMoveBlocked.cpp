// What the AI character does when its capsule moves are blocked: the turn-back request, the
// stuck score, the detour along a wall it walks into, and the give-ups.
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace ai_steering;

namespace {

constexpr int32_t StuckPauseMs = 2000;
constexpr int32_t BlockedMovesLimit = 15;
constexpr int32_t GiveUpsLimit = 4;
constexpr int32_t ObstacleScoreStep = 5;
constexpr int32_t RunningAction = 18;
constexpr int32_t SprintingAction = 20;
constexpr int32_t BlockedRunEvent = 23;
constexpr float WallNormalZ = 0.5f;
constexpr float DetourProbeRadii = 1.5f;
constexpr float DetourStep = 2.0f;

bool IsMoveDetouring(int32_t action) {
    return action == AICharacter::MoveBackAway || action == AICharacter::MoveWalk ||
           action == AICharacter::MoveToCover;
}

// Turns a walk into a wall into a detour along it.
void DetourAroundWall(AICharacter& c) {
    if (!c.capsuleBody || !c.probeQuery || !c.collisionWorld || !c.contactResult) return;
    const CollisionBody& body = *c.capsuleBody;
    const Vec3 forward = Rotate(BodyRotation(c), ForwardAxis);
    const float radius = 0.5f * std::max(body.scale.x, body.scale.y);
    c.PrepareCollisionProbe();
    CollisionQuery& query = *c.probeQuery;
    query.cache = nullptr;
    query.origin = Sub(body.position, Scale(c.upDir, 0.5f * body.scale.z));
    query.direction = forward;
    query.length = DetourProbeRadii * radius;
    query.ignore.assign(1, c.capsuleBody.get());
    const bool hit = c.collisionWorld->SweepTest(query, *c.contactResult);
    query.ignore.clear();
    const Vec3& n = c.contactResult->nearestHit.normal;
    if (!hit || !(n.z < WallNormalZ)) return;
    const float horizontal = std::hypot(n.x, n.y);
    if (!(horizontal > 0.0f)) return;
    Vec3 side{n.y / horizontal, -n.x / horizontal, 0.0f};
    if (c.detourMs > 0) {
        if (c.detourSide) side = Scale(side, -1.0f);
    } else {
        c.detourSide = Dot(side, forward) < 0.0f;
        if (c.detourSide) side = Scale(side, -1.0f);
    }
    c.MoveTo(Add(c.GetNodePosition(), Scale(side, DetourStep)), 0.0f, true, 0.0f, true);
}

} // namespace

void AICharacter::OnMoveBlocked(bool moveBlocked, bool hitObstacle) {
    if (moveBlocked || hitObstacle) {
        if (currentState && currentState->stateType == ActorStateDef::Navigation &&
            (currentState->action == RunningAction || currentState->action == SprintingAction))
            TriggerControllerEvent(BlockedRunEvent);
        ai.RequestTurnBack();
    }
    if (hitObstacle) {
        // Saturates instead of overflowing while the character keeps pushing a wall.
        const int64_t raised = (int64_t(stuckScore) + ObstacleScoreStep) * 2;
        stuckScore = int32_t(std::min<int64_t>(raised, INT32_MAX));
    } else {
        stuckScore /= 2;
    }
    if (moveBlocked) {
        if (++blockedCount > BlockedMovesLimit) OnStuck();
        if (IsDead() || IsDying()) return;
    } else {
        blockedCount = 0;
        blocked = false;
    }
    // The contact is the last blocked move's, which a free move keeps: only a move that was
    // blocked or deflected now walks into the wall.
    if ((moveBlocked || hitObstacle) && GetMoveMode() != ModeCrawl && IsMoveDetouring(moveAction) &&
        obstacleTriangle.HoldsHit())
        DetourAroundWall(*this);
}

void AICharacter::OnStuck() {
    if (++stuckCount > GiveUpsLimit) {
        Die(DieByState);
        SetHidden(true);
        SetEnabled(false);
        if (World* world = World::GetInstance()) world->QueueDestroy(this);
        return;
    }
    // Every give-up takes a new run of blocked moves, also while the last one still waits.
    blockedCount = 0;
    if (blocked) return;
    stuckScore = 0;
    pauseMs = StuckPauseMs;
    blocked = true;
}
