#include "app/game/GameTriggerHooks.h"

#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Title.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "game/objects/Trigger.h"

namespace {

bool IsCinematicActive() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->IsCinematicActive();
}

// The save runs at the end of the step, with its flag set.
void RequestSave() {
    if (Game* game = Game::GetInstance()) {
        game->saveRequested = true;
        game->saveRequestFlag = 1;
    }
}

// The trigger logs a refusal itself.
bool IsSafeLevelName(const char* name) {
    return GS_Title::IsSafeLevelPath(name);
}

void ChangeLevel(const char* name) {
    GameStateStack::ChangeState(new GS_ChangeLevel(name));
}

} // namespace

void InstallTriggerHooks() {
    Trigger::gameHooks = {IsCinematicActive, RequestSave, IsSafeLevelName, ChangeLevel};
}

void RemoveTriggerHooks() {
    Trigger::gameHooks = {};
}
