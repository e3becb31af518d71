// Least forms of the locomotion services the behaviour controller calls, which the locomotion
// code gives in full. Each keeps to the fields the full form sets, so that the controller's
// answers stay the same.
#include "game/ai/AICharacter.h"

void AICharacter::MoveTo(const Vec3& point, float radius, bool flag, float offset,
                         bool /*asDetour*/) {
    goalPoint = point;
    arrivalRadius = radius;
    moveFlag = flag;
    goalOffset = offset;
}

void AICharacter::SetMoveAction(int32_t action) {
    moveAction = action;
    moveActionDone = false;
    moveActionStep = 0;
}

void AICharacter::ChooseNextMoveAction() {
    SetMoveAction(1);
}

// Every move action finishes at once.
void AICharacter::UpdateMoveAction() {
    moveActionDone = true;
}

void AICharacter::StopMoving() {}

void AICharacter::PlayIdleState() {
    static const PooledString idle("Idle");
    SetStateByLabel(idle);
}
