/*
 * Lets level scripts steer the gameplay state: cinematics, fades, messages, tutorials, the lock
 * puzzle, the countdown and quests. Each call fetches the current state and does nothing, or
 * returns false or 0, when there is none. Several features work as a pair, in which one method
 * starts something and another is asked later for its end or result, with the outcome kept in the
 * gameplay state between the two. Level changes and save requests go to the state stack and Game
 * instead.
 */
#include "app/game/GameScriptGameplay.h"

#include "app/game/GS_ChangeLevel.h"
#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"

namespace {

// The lock puzzle's menu.
constexpr int32_t LockPuzzleMenu = 10;

GS_GamePlay* Play() {
    return GS_GamePlay::GetInstance();
}

} // namespace

void GameScriptGameplay::SetCinematic(bool on, bool skippable, bool noFastForward) {
    if (GS_GamePlay* play = Play()) play->SetCinematic(on, skippable, noFastForward);
}

void GameScriptGameplay::StartFade(int32_t kind, int32_t durationMs, float strength) {
    if (GS_GamePlay* play = Play()) play->StartFade(kind, durationMs, strength);
}

// False means either that the fade is still running or that there is no gameplay state, so a
// script waiting for true would go on waiting in the second case.
bool GameScriptGameplay::IsFadeFinished() const {
    const GS_GamePlay* play = Play();
    return play && play->IsFadeFinished();
}

void GameScriptGameplay::SetPSCutoff(bool on) {
    if (GS_GamePlay* play = Play()) play->SetPSCutoff(on);
}

void GameScriptGameplay::SetDofEnabled(bool on) {
    if (GS_GamePlay* play = Play()) play->SetDofEnabled(on);
}

void GameScriptGameplay::DofFocusOnEntity(Entity* entity, float strength) {
    if (GS_GamePlay* play = Play()) play->DofFocusOnEntity(entity, strength);
}

void GameScriptGameplay::DofFocusOnDistance(float distance, float strength) {
    if (GS_GamePlay* play = Play()) play->DofFocusOnDistance(distance, strength);
}

void GameScriptGameplay::ShowMessage(const std::string& text, int32_t kind, int32_t value) {
    if (GS_GamePlay* play = Play()) play->ShowMessage(text, kind, value);
}

// Only puts the question; the answer is read later through GetLastQuestionAnswer.
void GameScriptGameplay::StartQuestion(const std::string& question, const std::string& yes,
                                       const std::string& no, const std::string& extra) {
    if (GS_GamePlay* play = Play()) play->StartQuestion(question, yes, no, extra);
}

void GameScriptGameplay::HideMessage() {
    if (GS_GamePlay* play = Play()) play->HideMessage();
}

// Returns 0 when there is no gameplay state to ask.
int32_t GameScriptGameplay::GetMessageKind() const {
    const GS_GamePlay* play = Play();
    return play ? play->GetMessageKind() : 0;
}

// The stored answer is an index, not a truth value: 0 gives true and 1, or another number, gives
// false. With no gameplay state the result is false as well, just like an answer other than 0.
bool GameScriptGameplay::GetLastQuestionAnswer() const {
    const GS_GamePlay* play = Play();
    return play && play->questionAnswer == 0;
}

void GameScriptGameplay::ShowTutorial(int32_t entry) {
    if (GS_GamePlay* play = Play()) play->ShowTutorial(entry);
}

void GameScriptGameplay::CleanTutorials() {
    if (GS_GamePlay* play = Play()) play->CleanTutorials();
}

// Reports whether a tutorial is on screen, which is separate from the tutorial mode that
// IsTutorialMode reads.
bool GameScriptGameplay::IsTutorialShowing() const {
    const GS_GamePlay* play = Play();
    return play && play->tutorialShowing;
}

void GameScriptGameplay::SetTutorialMode(bool on) {
    if (GS_GamePlay* play = Play()) play->SetTutorialMode(on);
}

bool GameScriptGameplay::IsTutorialMode() const {
    const GS_GamePlay* play = Play();
    return play && play->tutorialMode != 0;
}

void GameScriptGameplay::SetMarker(Entity* entity, bool add, int32_t frame) {
    if (GS_GamePlay* play = Play()) play->SetMarker(entity, add, frame);
}

void GameScriptGameplay::OpenMenu(int32_t menu) {
    if (GS_GamePlay* play = Play()) play->OpenMenu(menu);
}

// The limits and tries are stored as given, before the menu opens, so that the puzzle finds this
// call's values and not those of the previous one. Keeping minMoves no higher than maxMoves is up
// to the script.
void GameScriptGameplay::StartLockPuzzle(int32_t minMoves, int32_t maxMoves, int32_t tries) {
    GS_GamePlay* play = Play();
    if (!play) return;
    play->lockPuzzleMinMoves = minMoves;
    play->lockPuzzleMaxMoves = maxMoves;
    play->lockPuzzleTries = tries;
    play->OpenMenu(LockPuzzleMenu);
}

// Reads the lock puzzle's solved flag; StartLockPuzzle doesn't reset it itself.
bool GameScriptGameplay::GetMinigameResult() const {
    const GS_GamePlay* play = Play();
    return play && play->lockPuzzleSolved;
}

// True only in the normal HUD mode, so the death camera, for one, counts as not playing.
bool GameScriptGameplay::IsPlaying() const {
    const GS_GamePlay* play = Play();
    return play && play->GetHudMode() == GS_GamePlay::HudPlaying;
}

void GameScriptGameplay::StartCountdown() {
    if (GS_GamePlay* play = Play()) play->StartCountdown();
}

// Clears the active flag and the time together, so no leftover milliseconds remain beside a
// stopped countdown.
void GameScriptGameplay::StopCountdown() {
    GS_GamePlay* play = Play();
    if (!play) return;
    play->countdownActive = false;
    play->countdownMs = 0;
}

bool GameScriptGameplay::IsCountdownFinished() const {
    const GS_GamePlay* play = Play();
    return play && play->IsCountdownFinished();
}

// Indices run from 0 to ControlSwitchCount - 1, and others are ignored. The sign is tested before
// the cast because a negative number would become a huge unsigned one. GameQuestMenuServices reads
// entries 10 and 11 of this array to decide whether an offer may be closed and a quest left.
void GameScriptGameplay::SetControlSwitch(int32_t index, bool on) {
    GS_GamePlay* play = Play();
    if (!play || index < 0 || size_t(index) >= GS_GamePlay::ControlSwitchCount) return;
    play->controlSwitches[size_t(index)] = on ? 1 : 0;
}

void GameScriptGameplay::ShowQuestInterface(QuestLinker* linker) {
    if (GS_GamePlay* play = Play()) play->ShowQuestInterface(linker);
}

bool GameScriptGameplay::IsQuestInterfaceOpen() const {
    const GS_GamePlay* play = Play();
    return play && play->questPanelActive;
}

// An accepted offer is stored as 1 and gives true, a declined one as 0 and gives false. The result
// alone doesn't tell whether the panel has closed; IsQuestInterfaceOpen does.
bool GameScriptGameplay::GetQuestInterfaceResult() const {
    const GS_GamePlay* play = Play();
    return play && play->questResult != 0;
}

void GameScriptGameplay::FinishQuest(QuestLinker* linker) {
    if (GS_GamePlay* play = Play()) play->FinishQuest(linker);
}

void GameScriptGameplay::StopQuest(QuestLinker* linker, int32_t flag) {
    if (GS_GamePlay* play = Play()) play->StopQuest(linker, flag);
}

void GameScriptGameplay::SetCurrentStep(QuestStep* step) {
    if (GS_GamePlay* play = Play()) play->SetCurrentStep(step);
}

void GameScriptGameplay::SetLinkedQuest(QuestLinker* linker) {
    if (GS_GamePlay* play = Play()) play->SetLinkedQuest(linker);
}

void GameScriptGameplay::StartAcceptedQuest() {
    if (GS_GamePlay* play = Play()) play->StartAcceptedQuest();
}

// Both flags: the next logic step saves the progress.
void GameScriptGameplay::RequestProgressSave() {
    // Only marks the request, so nothing has been written when this returns.
    if (Game* game = Game::GetInstance()) {
        game->saveRequested = true;
        game->saveRequestFlag = 1;
    }
}

// A refused name returns before the save is requested, so a bad name changes nothing. For an
// accepted one the request is made before the state change is asked for.
// GameQuestServices::ChangeLevel makes the same change without requesting a save.
void GameScriptGameplay::LoadLevel(const std::string& name) {
    if (!GS_ChangeLevel::AcceptsLevelName(name.c_str())) return;
    RequestProgressSave();
    GameStateStack::ChangeState(new GS_ChangeLevel(name.c_str()));
}
