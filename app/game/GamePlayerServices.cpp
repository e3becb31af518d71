/*
 * Handles the game's part of a level-up: the pending flag, the common save, the seconds since the
 * last one and the tracking event. Each method finds its singleton when called.
 */
#include "app/game/GamePlayerServices.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/TimerRegistry.h"
#include "app/game/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

void GamePlayerServices::AnnounceLevelUp() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->levelUpPending = true;
}

void GamePlayerServices::SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

int32_t GamePlayerServices::RestartLevelUpTimer() {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    if (!timers) return 0;
    // The first level-up starts the timer that the next one reads.
    NamedTimer* timer = timers->Find(Game::LevelUpTimer);
    if (!timer) {
        timers->GetOrCreate(Game::LevelUpTimer)->Restart();
        return 0;
    }
    // A timer from a damaged tracking save may hold anything: whole seconds within int32.
    const float elapsed = timer->GetElapsed();
    // NaN is caught first because clamp would pass it on and its cast to int32 is undefined. The
    // limits are doubles since float cannot hold 2147483647 exactly. So 75.9 gives 75 and 1e12
    // gives 2147483647.
    const int32_t seconds =
        std::isnan(elapsed)
            ? 0
            : int32_t(std::clamp(double(elapsed), double(std::numeric_limits<int32_t>::min()),
                                 double(std::numeric_limits<int32_t>::max())));
    // Restarted only after the reading was taken, or the seconds would be lost.
    timer->Restart();
    return seconds;
}

void GamePlayerServices::SendTrackingEvent(int32_t type, int32_t first, int32_t second,
                                           int32_t third) {
    ::SendTrackingEvent(tralo::TrackingManager::GetInstance(), type, first, second, third, 0, 0);
}
