/*
 * Connects the lost-room doors to the gameplay state, which is looked up on each call; without one
 * the door's request is dropped silently.
 */
#include "app/game/GameLostRoomHooks.h"

#include "app/game/GS_GamePlay.h"
#include "game/objects/LostRoomDoor.h"

namespace {

void SetCinematic(bool on, bool skippable, bool noFastForward) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->SetCinematic(on, skippable, noFastForward);
}

void StartFade(int32_t kind, int32_t durationMs, float strength) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance())
        gameplay->StartFade(kind, durationMs, strength);
}

void OpenFastTravelMenu() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenFastTravelMenu();
}

} // namespace

void InstallLostRoomHooks() {
    // The table is filled by position, so the order here must follow the order of the fields in
    // LostRoomDoor::gameHooks.
    LostRoomDoor::gameHooks = {SetCinematic, StartFade, OpenFastTravelMenu};
}

void RemoveLostRoomHooks() {
    LostRoomDoor::gameHooks = {};
}
