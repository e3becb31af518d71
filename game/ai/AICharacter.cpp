#include "game/ai/AICharacter.h"

#include "game/ai/paths/PathWait.h"
#include "game/ai/paths/RouteDef.h"

void AICharacter::AttackTarget(Entity* target) {
    SetAiTarget(target);
    if (target == nullptr) aiState = AiStateIdle;
}

void AICharacter::ReleaseWait() {
    if (activitySpot) activitySpot->occupied = 0;
}

void AICharacter::SetPath(Entity* owner, const std::vector<Vec3>& points) {
    pathOwner = owner;
    followPointsTarget = nullptr;
    if (&points != &path) path = points;
    pathIndex = FirstSteeredPoint;
}

void AICharacter::FollowPoints(Entity* target, const std::vector<Vec3>& points) {
    SetPath(nullptr, points);
    followPointsTarget = target;
    aiState = AiStateFollowPoints;
}

void AICharacter::FinishFollowingPoints() {
    Entity* target = followPointsTarget;
    followPointsTarget = nullptr;
    // Only a route has an exit to tell of.
    if (auto* route = dynamic_cast<RouteDef*>(target)) route->FireOnExit();
}
