#include "game/quests/Quest.h"

// The ambush of a procedural-quest area: set up by StartAmbush, stepped while the quest runs
// and released once it stops running.
void Quest::UpdateAmbush() {}

void Quest::ReleaseAmbush() {
    if (currentAmbushQuest == this) currentAmbushQuest = nullptr;
}
