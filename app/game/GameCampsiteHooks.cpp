/*
 * Fills the campsites' static hook table with free functions that forward to the gameplay state,
 * or to the Game for a save. The targets are looked up again on each call and no pointer is kept
 * here, so the table may be installed before a gameplay state exists. Without one, the actions do
 * nothing and the queries give a neutral answer.
 */
#include "app/game/GameCampsiteHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "game/objects/Campsite.h"

namespace {

bool IsCinematic() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->cinematic;
}

void SetCinematic(bool on, bool skippable, bool noFastForward) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->SetCinematic(on, skippable, noFastForward);
}

void StartFade(int32_t kind, int32_t durationMs, float strength) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->StartFade(kind, durationMs, strength);
}

bool IsFadeFinished() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // With no gameplay state the fade counts as finished, so a caller waiting for its end is not
    // held up by a fade that cannot run.
    return !gameplay || gameplay->IsFadeFinished();
}

int32_t GetHudMode() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetHudMode() : GS_GamePlay::HudPlaying;
}

// The menu acts on the campsite it was opened for.
void OpenCampsiteMenu(Campsite* campsite) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) {
        gameplay->campsite = campsite;
        gameplay->OpenCampsiteMenu();
    }
}

// The save runs at the end of the step, with its flag set.
void RequestSave() {
    if (Game* game = Game::GetInstance()) {
        game->saveRequested = true;
        game->saveRequestFlag = 1;
    }
}

void CampsiteGone(Campsite* campsite) {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // The selection is cleared only if it is this very campsite; another one selected since then
    // stays. Without this the gameplay state would go on pointing at a campsite that is gone.
    if (gameplay && gameplay->campsite == campsite) gameplay->campsite = nullptr;
}

} // namespace

void InstallCampsiteHooks() {
    Campsite::gameHooks = {IsCinematic, SetCinematic,     StartFade,   IsFadeFinished,
                           GetHudMode,  OpenCampsiteMenu, RequestSave, CampsiteGone};
}

void RemoveCampsiteHooks() {
    Campsite::gameHooks = {};
}
