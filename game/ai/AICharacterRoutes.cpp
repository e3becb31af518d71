// Waypoint routes: walked from waypoint to waypoint on foot, or collected into a point path at
// once for a character that rides.
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/AIWaypoint.h"

#include <algorithm>
#include <vector>

namespace {

// Walk steps of a route on foot: start the walk to the waypoint, then walk.
constexpr int32_t RouteWalkStart = 0;
constexpr int32_t RouteWalking = 2;
constexpr float ArrivalRadius = 1.0f;
constexpr float ArrivedSquared = 1.0f;

// The waypoint to walk to after node, arriving from previous; null at the end of the route.
AIWaypoint* NextWaypoint(const AIWaypoint& node, const Entity* previous) {
    Entity* next = node.GetNextPoint(previous);
    if (next == nullptr || next == previous) return nullptr;
    return dynamic_cast<AIWaypoint*>(next);
}

} // namespace

void NpcAiController::StartRoute(AIWaypoint* first) {
    if (first == nullptr) return;
    AICharacter& who = owner;
    Entity* area = first->occupant;
    if (!who.IsRiding()) {
        SetState(StateRoute);
        routeStart = first;
        routeNode = first;
        routePrevious = area;
        return;
    }
    routeNode = first;
    routePrevious = area;
    std::vector<Vec3> points;
    std::vector<const AIWaypoint*> taken;
    for (;;) {
        points.push_back(routeNode->GetGroundPoint());
        taken.push_back(routeNode);
        AIWaypoint* next = NextWaypoint(*routeNode, routePrevious);
        if (next == nullptr) break;
        routePrevious = routeNode;
        routeNode = next;
        // A chain that links back into a cycle closes at the first waypoint taken twice.
        if (std::find(taken.begin(), taken.end(), next) != taken.end()) {
            points.push_back(next->GetGroundPoint());
            break;
        }
    }
    who.FollowPoints(nullptr, points);
    first->NotifyOccupant();
}

void NpcAiController::UpdateRoute() {
    if (routeNode == nullptr) return;
    AICharacter& who = owner;
    const Vec3 goal = PositionOf(*routeNode);
    const Vec3 at = who.GetNodePosition();
    const float dx = goal.x - at.x, dy = goal.y - at.y, dz = goal.z - at.z;
    float squared = dx * dx + dy * dy;
    if (who.GetMoveMode() == Actor::ModeCrawl) squared += dz * dz;

    switch (subState) {
    case SubStateTurnBack:
        if (who.pauseMs > 0)
            who.StopMoving();
        else
            subState = RouteWalkStart;
        return;
    case RouteWalkStart:
        who.MoveTo(goal, ArrivalRadius, true, 0.0f, false);
        who.SetMoveAction(MoveActionApproach);
        subState = RouteWalking;
        [[fallthrough]];
    case RouteWalking:
        break;
    default:
        return;
    }

    who.UpdateMoveAction();
    if (!MoveEnded()) return;
    if (who.moveAction != MoveActionApproach && who.moveAction != MoveActionStand) {
        who.ChooseNextMoveAction();
        return;
    }
    if (squared > ArrivedSquared) {
        who.moveFlag = false;
        subState = RouteWalkStart;
        return;
    }
    if (AIWaypoint* next = NextWaypoint(*routeNode, routePrevious)) {
        routePrevious = routeNode;
        routeNode = next;
        who.moveFlag = false;
        subState = RouteWalkStart;
        return;
    }
    // The route is over: the spawn area gets the last and the first waypoint back.
    who.PlayIdleState();
    who.SetMoveAction(MoveActionStand);
    routeNode->NotifyOccupant();
    if (routeStart) routeStart->NotifyOccupant();
    routeStart = nullptr;
    SetState(StateIdle);
}
