#include "app/game/QuestGameHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/NamedTimer.h"
#include "app/game/TimerRegistry.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/quests/Quest.h"
#include "gui/InterfaceManager.h"

namespace {

constexpr float MsPerSecond = 1000.0f;

NamedTimer* TimerFor(const std::string& name) {
    TimerRegistry* timers = TimerRegistry::GetInstance();
    return timers ? timers->GetOrCreate(name) : nullptr;
}

// The registry keeps seconds; the frame time is the game's logic time of the frame.
void AddFrameTime(NamedTimer& timer) {
    if (const Game* game = Game::GetInstance())
        timer.AddTime(float(game->GetFrameLogicMs()) / MsPerSecond);
}

void RemoveTimer(const std::string& name) {
    if (TimerRegistry* timers = TimerRegistry::GetInstance()) timers->Remove(name);
}

void CountCompletedQuest() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) ++gameplay->missionsCompleted;
}

void RequestProgressSave() {
    if (Game* game = Game::GetInstance()) {
        game->saveRequested = true;
        game->saveRequestFlag = 1;
    }
}

// A quest that starts while the game reads its quest files (a step re-activated by the saved
// list) would write them over before they are read: the write waits for the deferred save.
void SaveQuests() {
    Game* game = Game::GetInstance();
    if (game && game->restoring)
        game->saveRequested = true;
    else if (game)
        game->SaveQuests();
}

void SaveHiddenQuests() {
    Game* game = Game::GetInstance();
    if (game && game->restoring)
        game->saveRequested = true;
    else if (game)
        game->SaveHiddenQuests();
}

QuestStep* CurrentGameStep() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->currentQuestStep : nullptr;
}

QuestLinker* LinkedLinker() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->linkedQuestLinker : nullptr;
}

int32_t StepMs() {
    const Game* game = Game::GetInstance();
    return game ? game->GetStepMs() : 0;
}

// The request alone: a save flag asked for earlier stays.
void RequestSave() {
    if (Game* game = Game::GetInstance()) game->saveRequested = true;
}

// The Game marks its quest saves and loads as "restoring".
bool QuestSaving() {
    const Game* game = Game::GetInstance();
    return game && game->restoring;
}

// The player reached the location of the step or of the linked quest.
void StartAcceptedQuest() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->StartAcceptedQuest();
}

void ClearCurrentStep() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->currentQuestStep = nullptr;
}

void ClearLinkedQuest() {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->linkedQuestLinker = nullptr;
}

// The HUD's first badge button (tab 1 of the in-game menu) runs this long after a new quest.
constexpr int32_t QuestBadge = 0;
constexpr int32_t QuestBadgeMs = 5000;

bool IsMainQuestRunning() {
    return Quest::runningMainQuest != nullptr;
}

void AnnounceNewQuest() {
    if (PlayerController* controller = PlayerController::GetInstance()) {
        PlayerController::TabBadge& badge = controller->tabBadges[QuestBadge];
        badge.countdownMs = QuestBadgeMs;
        ++badge.newItems;
    }
}

} // namespace

void InstallQuestGameHooks() {
    Quest::gameHooks = {
        TimerFor,    AddFrameTime,     RemoveTimer,     CountCompletedQuest, RequestProgressSave,
        SaveQuests,  SaveHiddenQuests, CurrentGameStep, LinkedLinker,        StepMs,
        RequestSave, QuestSaving};
    Quest::gameHooks.newQuestSeen = AnnounceNewQuest;
    InteractionComponent::gameHooks.startAcceptedQuest = StartAcceptedQuest;
    InteractionComponent::gameHooks.clearCurrentStep = ClearCurrentStep;
    InteractionComponent::gameHooks.clearLinkedQuest = ClearLinkedQuest;
    InterfaceManager::isMainQuestRunning = IsMainQuestRunning;
}

void RemoveQuestGameHooks() {
    Quest::gameHooks = {};
    InteractionComponent::gameHooks = {};
    InterfaceManager::isMainQuestRunning = nullptr;
}
