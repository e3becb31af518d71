#include "game/ai/NpcAiController.h"

#include "game/ai/AICharacter.h"

void NpcAiController::ReleaseCover() {
    if (character.coverSource && character.GetMoveMode() == Actor::ModeCover)
        character.SetMoveMode(Actor::ModeGround);
    character.coverSource = nullptr;
    character.coverPose = -1;
}
