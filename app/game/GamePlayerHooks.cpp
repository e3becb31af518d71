#include "app/game/GamePlayerHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/TimerRegistry.h"
#include "app/game/TrackingEvent.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "online/tracking/TrackingManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void AnnounceLevelUp() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->levelUpPending = true;
}

void SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

int32_t RestartLevelUpTimer() {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    NamedTimer* timer = timers ? timers->Find(Game::LevelUpTimer) : nullptr;
    if (!timer) return 0;
    // A timer from a damaged tracking save may hold anything: whole seconds within int32.
    const float elapsed = timer->GetElapsed();
    const int32_t seconds =
        std::isnan(elapsed)
            ? 0
            : int32_t(std::clamp(double(elapsed), double(std::numeric_limits<int32_t>::min()),
                                 double(std::numeric_limits<int32_t>::max())));
    timer->Restart();
    return seconds;
}

void SendLevelUpEvent(int32_t type, int32_t first, int32_t second, int32_t third) {
    SendTrackingEvent(tralo::TrackingManager::GetInstance(), type, first, second, third, 0, 0);
}

// The controller gets its own player off; any other player gets off by itself.
void DismountAndReset(Player& player) {
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && controller->GetControlledPlayer() == &player)
        controller->DismountAndReset(false);
    else
        player.OnDismounted();
}

void SetFocusTarget(Entity* target) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->SetFocusTarget(target);
}

HintTicker* GetHintTicker() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetHintTicker() : nullptr;
}

} // namespace

void InstallPlayerRidingHooks() {
    Player::hooks.dismountAndReset = DismountAndReset;
}

void RemovePlayerRidingHooks() {
    Player::hooks.dismountAndReset = nullptr;
}

void InstallPlayerHitHooks() {
    Player::hooks.setFocusTarget = SetFocusTarget;
    Player::hooks.hintTicker = GetHintTicker;
}

void RemovePlayerHitHooks() {
    Player::hooks.setFocusTarget = nullptr;
    Player::hooks.hintTicker = nullptr;
}

void InstallPlayerLevelUpHooks() {
    Player::hooks.announceLevelUp = AnnounceLevelUp;
    Player::hooks.saveCommon = SaveCommon;
    Player::hooks.restartLevelUpTimer = RestartLevelUpTimer;
    Player::hooks.sendTrackingEvent = SendLevelUpEvent;
}

void RemovePlayerLevelUpHooks() {
    Player::hooks.announceLevelUp = nullptr;
    Player::hooks.saveCommon = nullptr;
    Player::hooks.restartLevelUpTimer = nullptr;
    Player::hooks.sendTrackingEvent = nullptr;
}
