// Least forms of the node walks that the behaviours call; the path services replace them.
#include "game/ai/AICharacter.h"

bool AICharacter::AdvanceNodePath() {
    return false;
}

void AICharacter::PickNewNodePath() {}

bool AICharacter::UpdateActivity() {
    return false;
}
