// Least bodies of the gameplay state's entry points for scripts, menus and quests; each goes
// when the gameplay state's own code for it comes.
#include "app/game/GS_GamePlay.h"

// Records requests from scripts, menus and quests in the gameplay state's fields, which the step
// and drawing code then reads. Message texts are dropped and only the message kind is kept.
// ShowQuestInterface raises the quest panel and OnQuestOfferClosed lowers it, and WorldRuns
// refuses to run the world in between.
void GS_GamePlay::ShowMessage(const std::string&, int32_t kind, int32_t) {
    messageKind = kind;
}
void GS_GamePlay::StartQuestion(const std::string&, const std::string&, const std::string&,
                                const std::string&) {
    messageKind = MessageQuestion;
}
void GS_GamePlay::HideMessage() {
    messageKind = MessageNone;
}
void GS_GamePlay::OpenEquipmentMenu() {}
void GS_GamePlay::OpenEquipmentFromQuest() {
    // Suspended, not closed: the panel is neither updated nor drawn, but questPanelActive is left
    // alone. UpdateMode lifts the suspension when the interface manager's Update returns 1.
    questPanelSuspended = true;
    OpenEquipmentMenu();
}
void GS_GamePlay::OpenLootMenu(const ItemDef*) {}
void GS_GamePlay::ReturnToPlay() {
    // SetHudMode also hides a shown ad banner and, if the mode really changes, clears touches and
    // input.
    SetHudMode(HudPlaying);
}
void GS_GamePlay::ResetHudState() {
    messageKind = MessageNone;
}
void GS_GamePlay::ShowTutorial(int32_t entry) {
    tutorialShowing = true;
    tutorialPage = entry;
}
void GS_GamePlay::CleanTutorials() {
    tutorialShowing = false;
}
void GS_GamePlay::ShowQuestInterface(QuestLinker* linker) {
    questPanelLinker = linker;
    // Offer mode selects QuestOfferMenu; with it false the same panel shows MissionCompleteMenu.
    questOfferMode = true;
    questPanelActive = true;
}
void GS_GamePlay::FinishQuest(QuestLinker* linker) {
    questPanelLinker = linker;
}
void GS_GamePlay::StopQuest(QuestLinker* linker, int32_t) {
    questPanelLinker = linker;
}
void GS_GamePlay::OnQuestOfferClosed(bool, bool, bool) {
    questPanelActive = false;
}
void GS_GamePlay::StartAcceptedQuest() {}
void GS_GamePlay::SetCurrentStep(QuestStep* step) {
    currentQuestStep = step;
}
void GS_GamePlay::SetLinkedQuest(QuestLinker* linker) {
    linkedQuestLinker = linker;
}
void GS_GamePlay::StartCountdown() {
    countdownActive = true;
    countdownMs = 4000;
}
bool GS_GamePlay::IsCountdownFinished() const {
    // A countdown that is not active counts as finished, so nobody waits on it. An active one
    // finishes with 1000 left, 3000 below its starting value.
    return !countdownActive || countdownMs <= 1000;
}
void GS_GamePlay::SetMarker(Entity*, bool, int32_t) {}
void GS_GamePlay::DofFocusOnEntity(Entity* entity, float range) {
    dofFocusEntity = entity;
    dofRange = range;
}
void GS_GamePlay::DofFocusOnDistance(float distance, float range) {
    dofFocusEntity = nullptr;
    dofFocusDistance = distance;
    dofRange = range;
}
void GS_GamePlay::SetPSCutoff(bool) {}
bool GS_GamePlay::IsFreeCashReady() const {
    return false;
}
void GS_GamePlay::ShowFreeCashOffers() {}
