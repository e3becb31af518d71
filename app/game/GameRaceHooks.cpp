/*
 * Fills RaceDef's shared hooks with two functions that look up the gameplay state when called, so
 * without one a race gets false and no fade.
 */
#include "app/game/GameRaceHooks.h"

#include "app/game/GS_GamePlay.h"
#include "game/objects/RaceDef.h"

namespace {

bool IsTutorial() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

void StartFade(int32_t direction, int32_t durationMs, float value) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->StartFade(direction, durationMs, value);
}

} // namespace

void InstallRaceHooks() {
    RaceDef::gameHooks = {IsTutorial, StartFade};
}

void RemoveRaceHooks() {
    RaceDef::gameHooks = {};
}
