// Least forms of the attack and cover decisions and of the node walks that the behaviours call:
// the combat moves and the node walks replace them.
#include "game/ai/AICharacter.h"
#include "game/objects/Cover.h"

namespace {
// The cover goal stands this far out from the position, along its normal.
constexpr float CoverGoalOffset = 0.2f;
} // namespace

int32_t AICharacter::PrepareAttack() {
    return 0;
}

void AICharacter::EnterCover(Cover* cover, CoverSegment* segment) {
    if (cover == nullptr || segment == nullptr) return;
    coverSource = cover;
    const Vec3 normal = segment->normal ? *segment->normal : Vec3{};
    coverGoal = {segment->position.x + CoverGoalOffset * normal.x,
                 segment->position.y + CoverGoalOffset * normal.y, GetNodePosition().z};
    coverPoint = segment;
    segment->active = 0;
}

void AICharacter::CacheCoverMoveState() {}

bool AICharacter::AdvanceNodePath() {
    return false;
}

void AICharacter::PickNewNodePath() {}

bool AICharacter::UpdateActivity() {
    return false;
}
