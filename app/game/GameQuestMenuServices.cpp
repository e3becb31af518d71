/*
 * Answers the quest log's and quest offer's questions from fields of the gameplay state and passes
 * their decisions back to it. The state is fetched anew on each call; without it the queries
 * return false or null and the commands do nothing. Races, the pending item and the saves come
 * from MapRoutes, Inventory and Game instead. The control switches and questResult are shared with
 * the scripts, which set the former and read the latter through GameScriptGameplay.
 */
#include "app/game/GameQuestMenuServices.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "game/quests/Inventory.h"

namespace {

// The scripts' control switches of the quest screens.
constexpr size_t CloseQuestInterfaceSwitch = 10;
// Like the switch above, an index into controlSwitches, where a value other than zero means
// allowed.
constexpr size_t ExitQuestSwitch = 11;

GS_GamePlay* Play() {
    return GS_GamePlay::GetInstance();
}

// The comparison is strict: with a limit of 1000, a countdown at 1001 ms counts as running and one
// at exactly 1000 ms doesn't. No routes or no race gives false.
bool RaceStartCounting(int32_t moreThanMs) {
    const MapRoutes* routes = MapRoutes::GetInstance();
    const RaceDef* race = routes ? routes->race : nullptr;
    return race && race->countdownMs > moreThanMs;
}

} // namespace

// Every condition must hold, so an open quest panel, a cleared exit switch, a cinematic or an
// early race countdown is enough to refuse.
bool GameQuestMenuServices::CanLeaveQuest() const {
    const GS_GamePlay* play = Play();
    return play && !play->questPanelActive && play->controlSwitches[ExitQuestSwitch] != 0 &&
           !play->IsCinematicActive() && !RaceStartCounting(RaceStartLeaveMs);
}

void GameQuestMenuServices::StopQuest(QuestLinker* linker, int32_t flag) {
    if (GS_GamePlay* play = Play()) play->StopQuest(linker, flag);
}

bool GameQuestMenuServices::HasCurrentStep() const {
    const GS_GamePlay* play = Play();
    return play && play->currentQuestStep;
}

void GameQuestMenuServices::ClearCurrentStep() {
    if (GS_GamePlay* play = Play()) play->SetCurrentStep(nullptr);
}

bool GameQuestMenuServices::HasLinkedQuest() const {
    const GS_GamePlay* play = Play();
    return play && play->linkedQuestLinker;
}

void GameQuestMenuServices::ClearLinkedQuest() {
    if (GS_GamePlay* play = Play()) play->SetLinkedQuest(nullptr);
}

// The panel's linker counts as an offer only in offer mode; GameResultScreenServices reads the
// same pointer without that condition.
QuestLinker* GameQuestMenuServices::GetOfferedLinker() const {
    const GS_GamePlay* play = Play();
    return play && play->questOfferMode ? play->questPanelLinker : nullptr;
}

bool GameQuestMenuServices::IsFreeItemPending() const {
    const Inventory* inventory = Inventory::GetInstance();
    return inventory && inventory->GetPendingItem();
}

bool GameQuestMenuServices::IsOfferCloseAllowed() const {
    const GS_GamePlay* play = Play();
    return play && play->controlSwitches[CloseQuestInterfaceSwitch] != 0;
}

void GameQuestMenuServices::OnQuestOfferClosed(bool accept, bool confirm, bool save) {
    if (GS_GamePlay* play = Play()) play->OnQuestOfferClosed(accept, confirm, save);
}

// Stored as 1 or 0 in questResult, the value that GetQuestInterfaceResult hands to the scripts.
void GameQuestMenuServices::SetOfferAccepted(bool accepted) {
    if (GS_GamePlay* play = Play()) play->questResult = accepted ? 1 : 0;
}

void GameQuestMenuServices::SaveQuests() {
    if (Game* game = Game::GetInstance()) game->SaveQuests();
}

void GameQuestMenuServices::SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}
