#include "app/game/HudButtonGameHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/Promotion.h"
#include "game/characters/PlayerController.h"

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

void OpenMenu(int32_t menuId) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->OpenMenu(menuId);
}

bool TakeBackKey() {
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
    h.openMenu = OpenMenu;
    h.takeBackKey = TakeBackKey;
    h.takeMenuKey = TakeMenuKey;
    h.launchPromotion = LaunchPromotion;
}

void RemoveHudButtonHooks() {
    PlayerController::buttonHooks = {};
}
