// The map's and the travel menus' side of the menu services.
#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameMenuServices.h"
#include "app/game/GameStateStack.h"
#include "game/characters/Player.h"
#include "game/objects/Campsite.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "world/World.h"

#include <string>

namespace {

// The scripts' switch of the exit-quest button, the last of the control switches.
constexpr size_t QuestExitSwitch = GS_GamePlay::ControlSwitchCount - 1;
// A countdown with more time left than this keeps the quest from being stopped.
constexpr int32_t StopCountdownMs = 1000;

} // namespace

bool GameMenuServices::CanStopQuest() const {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay) return false;
    const bool something =
        Quest::runningMainQuest || gameplay->currentQuestStep || gameplay->linkedQuestLinker;
    const bool countdown = gameplay->countdownActive && gameplay->countdownMs > StopCountdownMs;
    return something && gameplay->tutorialMode == 0 &&
           gameplay->controlSwitches[QuestExitSwitch] != 0 && !gameplay->cinematic && !countdown;
}

MenuServices::QuestStop GameMenuServices::StopQuestFromMap() {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay) return QuestStop::Nothing;
    Quest* quest = Quest::runningMainQuest;
    if (quest && quest->linker) {
        // The quest's progress goes out while it is still tracked; the stop closes the track.
        quest->linker->TrackProgress();
        gameplay->StopQuest(quest->linker, 0);
        return QuestStop::QuestStopped;
    }
    if (gameplay->currentQuestStep) {
        gameplay->SetCurrentStep(nullptr);
        return QuestStop::ObjectiveCleared;
    }
    if (gameplay->linkedQuestLinker) {
        gameplay->SetLinkedQuest(nullptr);
        return QuestStop::ObjectiveCleared;
    }
    return QuestStop::Nothing;
}

void GameMenuServices::RestCampsiteInUse(int32_t state) {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (gameplay && gameplay->campsite) gameplay->campsite->SetRestState(state);
}

int32_t GameMenuServices::GetPlayerLevel() const {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    return player ? player->level : 0;
}

int32_t GameMenuServices::GetWorldLevelIndex() const {
    const World* world = World::GetInstance();
    return world ? world->GetLevelIndex() : 0;
}

void GameMenuServices::TravelToArea(const char* name) {
    Trigger::TripToLevel(name);
}

void GameMenuServices::LoadLevelPath(const char* path) {
    // The level in play goes first, its menus and states with it, before the loader reads the
    // layouts anew: as a trip's level change.
    GameStateStack::ChangeState(GS_ChangeLevel::ToPath(std::string(path ? path : "")));
}

void GameMenuServices::RequestProgressSave(bool flag) {
    if (Game* game = Game::GetInstance()) {
        game->saveRequested = true;
        game->saveRequestFlag = flag ? 1 : 0;
    }
}
