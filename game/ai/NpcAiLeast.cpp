// Least forms of the AI character's and the behaviour controller's steps that the NPC calls;
// the AI character and its controller replace them with their full steps.
#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"

void AICharacter::UpdateAi() {}

void AICharacter::OnMoveBlocked(bool, bool) {}

void AICharacter::InitAi(const NPCDef* given) {
    InitFromDefinition(given);
}

void NpcAiController::Update() {}
