// Point paths (routes, races and scripts), convoy driving targets and the ride sounds.
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/RouteDef.h"
#include "game/characters/NPCDef.h"
#include "sound/SoundManager.h"

namespace {

constexpr float WaypointRadius = 1.0f;

} // namespace

void AICharacter::SetPath(Entity* owner, const std::vector<Vec3>& points, bool start) {
    pathOwner = owner;
    followPointsTarget = nullptr;
    // A caller may pass path itself to start it over; then only the index and the owners change.
    if (&points != &path) path = points;
    pathIndex = FirstSteeredPoint;
    if (start) ai.StartFollowPoints();
}

// SetPath clears followPointsTarget, so the target must be stored after it. The state is set here,
// hence the false for start.
void AICharacter::FollowPoints(Entity* target, const std::vector<Vec3>& points) {
    SetPath(nullptr, points, false);
    followPointsTarget = target;
    ai.SetState(NpcAiController::StateFollowPoints);
}

// Acts only while points are being followed, so a pause does not disturb another state, and
// ResumePath undoes nothing but such a pause.
void AICharacter::PausePath() {
    if (ai.state == NpcAiController::StateFollowPoints)
        ai.SetState(NpcAiController::StatePointsPaused);
}

void AICharacter::ResumePath() {
    if (ai.state == NpcAiController::StatePointsPaused)
        ai.SetState(NpcAiController::StateFollowPoints);
}

// A null member clears the waypoint and returns, leaving the current movement as it is.
void AICharacter::DriveToWaypoint(ConvoyMember* member) {
    convoyWaypoint = member;
    if (member == nullptr) return;
    // The point on the group's path: the formation offset is the driving's to keep.
    MoveTo(member->position, WaypointRadius, true, 0.0f, false);
    SetMoveAction(MoveWalk);
}

// Silent without an NPC definition, a sound manager or a sound name.
void AICharacter::PlayRideTurboSound() {
    const NPCDef* own = ai_steering::NpcDefinition(*this);
    SoundManager* sounds = SoundManager::GetInstance();
    if (own == nullptr || sounds == nullptr || own->rideTurboSound.IsEmpty()) return;
    sounds->PlaySound(own->rideTurboSound, GetNodePosition(), 0);
}
