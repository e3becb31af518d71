// Node walks over the population's path networks, with the idle activities at the wait spots of
// street corners.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/paths/PathActivity.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathUrban.h"
#include "game/ai/paths/PathWait.h"

#include <algorithm>

namespace {

// A walker is at its spot within this squared horizontal distance of it.
constexpr float AtSpotSq = 0.2f;
constexpr float StepRadius = 0.2f;
constexpr float LegRadius = 1.0f;

float HorizontalDistanceSq(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The free spot of the corner that has something to do there, or null: the first object of a
// walk is only walked to, and a spot in use or without activities is passed by.
PathWait* TakeableSpot(const Entity* object, bool first) {
    const auto* corner = dynamic_cast<const PathUrban*>(object);
    if (first || corner == nullptr || corner->GetWaits().empty()) return nullptr;
    auto* spot = dynamic_cast<PathWait*>(corner->PickWait());
    if (spot == nullptr || spot->occupied) return nullptr;
    return spot;
}

} // namespace

void AICharacter::SetNetworkPath(PathNetwork* network, const PathNode* from, const PathNode* to) {
    nodePath.clear();
    if (from == nullptr || to == nullptr) return;
    PathNetwork::FindPathNodes(from, to, nodePath);
    if (nodePath.empty()) return;
    pathNetwork = network;
    nodePathIndex = 1;
    MoveTo(PositionOf(*nodePath.front()), LegRadius, true, 0.0f, false);
    SetMoveAction(MoveWalk);
}

void AICharacter::ContinueNodeWalk(PathNetwork* network, const PathNode* reached) {
    nodePath.clear();
    if (reached == nullptr) return;
    const Entity* previous = currentPathNode ? currentPathNode : reached;
    PathNetwork::PickNextNode(previous, reached, nodePath);
    if (nodePath.empty()) return;
    pathNetwork = network;
    currentPathNode = reached;
    nodePathIndex = 1;
    MoveTo(PositionOf(*nodePath.front()), LegRadius, true, 0.0f, false);
    SetMoveAction(MoveWalk);
}

void AICharacter::PickNewNodePath() {
    if (nodePath.empty()) return;
    // A walk ends on a node; a chain point has no neighbours to pick from.
    if (const PathNode* last = AsPathNode(nodePath.back())) ContinueNodeWalk(pathNetwork, last);
}

bool AICharacter::IsNodeWalkInterrupted() const {
    if (blocked) return true;
    if (nodePathIndex < nodePath.size()) return !IsCharacterAvailable(nodePath[nodePathIndex]);
    return moveActionDone;
}

void AICharacter::ReleaseActivitySpot() {
    if (activitySpot == nullptr) return;
    activitySpot->occupied = 0;
    // The spot is free for others now: this walker neither ends an activity there later nor
    // frees the spot from under the next one.
    activitySpot = nullptr;
    pathActivity = nullptr;
    activityMs = 0;
}

bool AICharacter::AdvanceNodePath() {
    if (pathActivity && activitySpot) {
        const Vec3 spot = PositionOf(*activitySpot);
        if (HorizontalDistanceSq(GetNodePosition(), spot) > AtSpotSq) {
            MoveTo(spot, StepRadius, true, 0.0f, false);
            SetMoveAction(MoveWalk);
            return true;
        }
        if (activityMs == 0) {
            // At least a millisecond, so that an activity of no length still ends.
            activityMs = std::max(RandomInt(pathActivity->timerMin, pathActivity->timerMax), 1);
            SetStateByLabel(pathActivity->stateLabel);
            return true;
        }
        activityMs -= int32_t(frameMs);
        if (activityMs > 0) return true;
        ReleaseActivitySpot();
        if (nodePathIndex >= nodePath.size()) return false;
        MoveTo(PositionOf(*nodePath[nodePathIndex]), StepRadius, true, 0.0f, false);
        ++nodePathIndex;
        SetMoveAction(MoveWalk);
        return true;
    }
    if (nodePathIndex >= nodePath.size()) return false;
    const Entity* next = nodePath[nodePathIndex];
    if (PathWait* spot = TakeableSpot(next, nodePathIndex == 0)) {
        if (PathActivity* activity = spot->PickActivity()) {
            spot->occupied = 1;
            pathActivity = activity;
            activitySpot = spot;
            activityMs = 0;
            MoveTo(PositionOf(*spot), StepRadius, true, 0.0f, false);
            SetMoveAction(MoveWalk);
            ++nodePathIndex;
            return true;
        }
    }
    MoveTo(PositionOf(*next), StepRadius, true, 0.0f, false);
    ++nodePathIndex;
    SetMoveAction(MoveWalk);
    return true;
}

bool AICharacter::UpdateActivity() {
    return false;
}
