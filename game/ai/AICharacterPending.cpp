// Least bodies of operations that the behaviour controller and the locomotion files build, so
// that the AI character's own steps run until they come: each does only what the character's
// rules read back. This file goes when those files arrive.
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"

void NpcAiController::Init(AICharacter* /*owner*/) {
    Reset();
}

void NpcAiController::Reset() {
    enteredDanger = leftDanger = 0;
    state = 0;
}

void NpcAiController::Update() {
    enteredDanger = leftDanger = 0;
}

void NpcAiController::SetFollowTarget(Entity* entity, int32_t /*slot*/) {
    followTarget = entity;
    state = entity ? 2 : 0;
}

void NpcAiController::StartDriving(Entity* vehicle) {
    vehicleToMount = followTarget = vehicle;
    state = 7;
}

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

void AICharacter::StopMoving() {}
