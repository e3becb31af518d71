// Least forms of the gameplay state's cinematic switch, fade and fast-travel menu opener for the
// lost-room doors, until the gameplay state has its own.
#include "app/game/GS_GamePlay.h"
#include "app/game/GameTriggerHooks.h"
#include "game/characters/PlayerController.h"
#include "game/objects/LostRoomDoor.h"
#include "gui/InterfaceManager.h"

namespace {

constexpr int32_t FastTravelMenu = 11;

// The flags besides on (skippable, no fast-forward) wait for the full cinematic mode.
void SetCinematic(bool on, bool /*skippable*/, bool /*noFastForward*/) {
    if (PlayerController::hooks.setCinematic) PlayerController::hooks.setCinematic(on);
}

void StartFade(int32_t kind, int32_t durationMs, float strength) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->StartFade(kind, durationMs, strength);
}

void OpenFastTravelMenu() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay) return;
    gameplay->SetHudMode(GS_GamePlay::HudFastTravel);
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        menus->RequestPush(FastTravelMenu);
}

} // namespace

void InstallLostRoomHooks() {
    LostRoomDoor::gameHooks = {SetCinematic, StartFade, OpenFastTravelMenu};
}

void RemoveLostRoomHooks() {
    LostRoomDoor::gameHooks = {};
}
