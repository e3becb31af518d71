/*
 * Lets the quest code save, change level, read timers and send tracking events without knowing the
 * objects that do it. Each request goes to a singleton, to the state stack or to the host; a
 * missing singleton makes it a no-op, an empty name or false.
 */
#include "app/game/GameQuestServices.h"

#include "app/android/HostMethods.h"
#include "app/game/GS_ChangeLevel.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "app/game/TimerRegistry.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"

// Passes true for destroyQueued; Game then writes the level, common and quest saves, in that
// order.
void GameQuestServices::SaveProgress() {
    if (Game* game = Game::GetInstance()) game->SaveProgress(true);
}

void GameQuestServices::SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

// A refused name leaves the current state running.
void GameQuestServices::ChangeLevel(const std::string& name) {
    if (!GS_ChangeLevel::AcceptsLevelName(name.c_str())) return;
    GameStateStack::ChangeState(new GS_ChangeLevel(name.c_str()));
}

std::string GameQuestServices::GetLastLevelName() {
    const Game* game = Game::GetInstance();
    return game ? game->ReadLastLevelName() : std::string();
}

// The output is written only when the timer is found, so check the result before using seconds.
bool GameQuestServices::GetTimerSeconds(const std::string& name, float& seconds) {
    const TimerRegistry* timers = TimerRegistry::GetInstance();
    const NamedTimer* timer = timers ? timers->Find(name) : nullptr;
    if (!timer) return false;
    seconds = timer->GetElapsed();
    return true;
}

void GameQuestServices::SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) {
    tralo::TrackingManager* manager = tralo::TrackingManager::GetInstance();
    if (!manager) return;
    TrackingEventBuilder event(*manager, type);
    for (int32_t value : values) event.AddInt(value);
    event.Send();
}

void GameQuestServices::NotifyTrophy(int32_t trophy) {
    HostNotifyTrophy(trophy);
}
