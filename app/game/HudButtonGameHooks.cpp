/*
 * Links the HUD's buttons to the game through a table of plain functions, which the controller
 * holds as pointers. The functions that need the gameplay state look it up on each call; without
 * one, their questions get false and the menu calls do nothing.
 */
#include "app/game/HudButtonGameHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/Promotion.h"
#include "game/characters/PlayerController.h"
#include "gui/menus/MenuServices.h"

#include <cstddef>

namespace {

bool GameplayExists() {
    return GS_GamePlay::GetInstance() != nullptr;
}

bool HintShowing() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialShowing;
}

bool TutorialMode() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0;
}

void OpenInGameMenu(int32_t tab) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenInGameMenu(tab);
}

bool InGameMenuOpen() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // The answer comes from IsStoreOpen, so the in-game menu and the store count as one here.
    return gameplay && gameplay->IsStoreOpen();
}

void CloseInGameMenu() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->CloseInGameMenu();
}

// The scripts' switch of the horse call, which tutorial mode asks for.
constexpr size_t SpawnHorseSwitch = 4;

bool HorseCallsAllowed() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // This flag is required in both modes, and tutorial mode needs the switch as well: with
    // tutorialMode 1 and switch 4 at 0, the horse call is refused.
    if (!gameplay || !gameplay->horseCallsAllowed) return false;
    return gameplay->tutorialMode == 0 || gameplay->controlSwitches[SpawnHorseSwitch] != 0;
}

void HideAdBanner() {
    MenuServices::Get().HideAdBanner();
}

bool TakeBackKey() {
    // The exchange reads and clears the flag in one atomic step, so a press is reported once and
    // one that arrives just afterwards is not wiped out.
    return Game::backPressed.exchange(false);
}

bool TakeMenuKey() {
    return Game::menuPressed.exchange(false);
}

} // namespace

void InstallHudButtonHooks() {
    HudButtonHooks& h = PlayerController::buttonHooks;
    h.gameplayExists = GameplayExists;
    h.hintShowing = HintShowing;
    h.tutorialMode = TutorialMode;
    h.openInGameMenu = OpenInGameMenu;
    h.inGameMenuOpen = InGameMenuOpen;
    h.closeInGameMenu = CloseInGameMenu;
    h.horseCallsAllowed = HorseCallsAllowed;
    h.takeBackKey = TakeBackKey;
    h.takeMenuKey = TakeMenuKey;
    h.launchPromotion = LaunchPromotion;
    h.hideAdBanner = HideAdBanner;
}

void RemoveHudButtonHooks() {
    PlayerController::buttonHooks = {};
}
