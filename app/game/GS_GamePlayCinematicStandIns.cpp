// Least bodies of cinematic mode's flags and the death camera's skip; they go when the
// gameplay state's cinematic code comes.
#include "app/game/GS_GamePlay.h"

void GS_GamePlay::SetCinematicFlags(bool on, bool skippable) {
    cinematic = on;
    cinematicSkippable = skippable;
}
void GS_GamePlay::SkipDeathCamera() {}
