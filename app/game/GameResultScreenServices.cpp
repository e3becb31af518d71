/*
 * Gives the result and level-up screens what they show and carries out what the player chooses
 * there. Quest data and prompts come from the gameplay state, level and health from the controlled
 * player, and saving goes through Game. Some commands act at once, such as reviving or
 * dismounting, while others only set a flag on the gameplay state for other code to read. Absent
 * objects give null, false, zero or no action.
 */
#include "app/game/GameResultScreenServices.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Interactible.h"
#include "game/quests/QuestLinker.h"
#include "gui/hud/Minimap.h"
#include "gui/hud/PlayerHud.h"
#include "online/GameIdSettings.h"
#include "world/World.h"

namespace {

GS_GamePlay* Gameplay() {
    return GS_GamePlay::GetInstance();
}

// The result is null without a controller, and also when what it controls isn't a Player, so
// callers need just one check.
Player* ThePlayer() {
    const PlayerController* controller = PlayerController::GetInstance();
    return controller ? dynamic_cast<Player*>(controller->GetControlledPlayer()) : nullptr;
}

} // namespace

// Returns the panel's linker whether or not an offer is on screen; it can be null even with a
// gameplay state.
QuestLinker* GameResultScreenServices::GetCurrentLinker() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay ? gameplay->questPanelLinker : nullptr;
}

// Says that the quest has ended, not how: IsQuestCompleted reads a separate flag, questFinished,
// for that.
bool GameResultScreenServices::HasQuestResult() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay && gameplay->questEnded;
}

bool GameResultScreenServices::IsQuestCompleted() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay && gameplay->questFinished;
}

// Reads the same tutorialMode that the popup services and the race hooks report as the tutorial.
bool GameResultScreenServices::IsQuestScreensMode() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay && gameplay->tutorialMode != 0;
}

void GameResultScreenServices::OnQuestOfferClosed(bool accept, bool confirm, bool save) {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->OnQuestOfferClosed(accept, confirm, save);
}

void GameResultScreenServices::SetRetryAccepted(bool accepted) {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->retryAccepted = accepted;
}

void GameResultScreenServices::FinishQuest(QuestLinker* linker) {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->FinishQuest(linker);
}

void GameResultScreenServices::ClearReofferFlag() {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->questReoffer = false;
}

// Opens nothing itself; it only raises the request on the gameplay state.
void GameResultScreenServices::RequestFollowUpPopup() {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->followUpPopupRequested = true;
}

void GameResultScreenServices::OpenEquipmentFromQuest() {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->OpenEquipmentFromQuest();
}

void GameResultScreenServices::OpenShopAtItem(const ItemDef* item) {
    if (GS_GamePlay* gameplay = Gameplay()) gameplay->OpenLootMenu(item);
}

int32_t GameResultScreenServices::GetPlayerLevel() const {
    const Player* player = ThePlayer();
    return player ? player->level : 0;
}

float GameResultScreenServices::GetPlayerMaxHealth() const {
    const Player* player = ThePlayer();
    return player ? player->maxHealth : 0.0f;
}

// The riding check comes first, so a player on foot isn't put through the dismount and its reset.
void GameResultScreenServices::DismountIfRiding() {
    PlayerController* controller = PlayerController::GetInstance();
    if (controller && controller->IsRiding()) controller->DismountAndReset(false);
}

void GameResultScreenServices::RevivePlayer() {
    if (Player* player = ThePlayer()) player->Revive();
}

// Makes the linker's place the player's interaction. A null linker, or a place that isn't an
// Interactible, clears the interaction instead.
void GameResultScreenServices::SetQuestInteraction(QuestLinker* linker) {
    Player* player = ThePlayer();
    if (!player) return;
    Entity* place = linker ? linker->interactible : nullptr;
    // The downcast is unchecked, so it relies on IsInteractible having accepted the entity first.
    InteractionComponent* interaction =
        IsInteractible(place) ? static_cast<Interactible*>(place) : nullptr;
    // Both fields get the same value, so no earlier interaction is left behind in
    // previousInteraction.
    player->currentInteraction = player->previousInteraction = interaction;
}

// Setting the count to zero empties the list without touching the stored icons.
void GameResultScreenServices::ClearMinimapMarkers() {
    if (Minimap* minimap = Minimap::GetInstance()) minimap->iconCount = 0;
}

void GameResultScreenServices::SaveCommon() {
    if (Game* game = Game::GetInstance()) game->SaveCommon();
}

void GameResultScreenServices::SaveQuests() {
    if (Game* game = Game::GetInstance()) game->SaveQuests();
}

void GameResultScreenServices::DrawHud() {
    if (PlayerController* controller = PlayerController::GetInstance())
        PlayerHud(*controller).DrawHud(true);
}

// This is the counter that Game::SaveQuests writes after the control flags, so it carries over
// between sessions.
int32_t GameResultScreenServices::GetCompletedQuestCount() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay ? gameplay->missionsCompleted : 0;
}

// Reports only whether the prompt is switched on; the mission count isn't looked at here, and the
// same goes for the notification offer below.
bool GameResultScreenServices::IsRateOfferEnabled() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay && gameplay->promptEveryFourthMission != 0;
}

bool GameResultScreenServices::IsNotificationOfferEnabled() const {
    const GS_GamePlay* gameplay = Gameplay();
    return gameplay && gameplay->promptOnOddMissions != 0;
}

std::string GameResultScreenServices::GetGameId() const {
    return GetConfiguredGameId();
}
