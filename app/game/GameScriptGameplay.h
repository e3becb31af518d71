/*
 * Declares the concrete calls with which scripts steer play: cinematics, fades and focus, messages
 * and questions, tutorials, a lock puzzle, a countdown, quests, saving and level changes. The
 * starting calls return nothing, so a script begins something with one call and learns its end or
 * outcome from a separate const query. The class adds no fields of its own, so what those queries
 * report has to be kept elsewhere.
 */
#pragma once
// The gameplay state's side of the script functions, forwarding to the running GS_GamePlay.
#include "game/script/ScriptGameplay.h"

class GameScriptGameplay : public ScriptGameplay {
public:
    void SetCinematic(bool on, bool skippable, bool noFastForward) override;
    // The length is in milliseconds, so 1500 means a second and a half; IsFadeFinished is the
    // query to poll afterwards.
    void StartFade(int32_t kind, int32_t durationMs, float strength) override;
    bool IsFadeFinished() const override;
    void SetPSCutoff(bool on) override;
    void SetDofEnabled(bool on) override;
    void DofFocusOnEntity(Entity* entity, float strength) override;
    void DofFocusOnDistance(float distance, float strength) override;

    void ShowMessage(const std::string& text, int32_t kind, int32_t value) override;
    // Returns no answer itself; the choice is read later, as a bool, through
    // GetLastQuestionAnswer.
    void StartQuestion(const std::string& question, const std::string& yes, const std::string& no,
                       const std::string& extra) override;
    void HideMessage() override;
    int32_t GetMessageKind() const override;
    bool GetLastQuestionAnswer() const override;

    void ShowTutorial(int32_t entry) override;
    void CleanTutorials() override;
    bool IsTutorialShowing() const override;
    void SetTutorialMode(bool on) override;
    bool IsTutorialMode() const override;
    void SetMarker(Entity* entity, bool add, int32_t frame) override;
    void OpenMenu(int32_t menu) override;
    // The outcome comes back through GetMinigameResult, not from this call.
    void StartLockPuzzle(int32_t minMoves, int32_t maxMoves, int32_t tries) override;
    bool GetMinigameResult() const override;
    bool IsPlaying() const override;
    void StartCountdown() override;
    void StopCountdown() override;
    bool IsCountdownFinished() const override;
    void SetControlSwitch(int32_t index, bool on) override;

    void ShowQuestInterface(QuestLinker* linker) override;
    bool IsQuestInterfaceOpen() const override;
    bool GetQuestInterfaceResult() const override;
    void FinishQuest(QuestLinker* linker) override;
    void StopQuest(QuestLinker* linker, int32_t flag) override;
    void SetCurrentStep(QuestStep* step) override;
    void SetLinkedQuest(QuestLinker* linker) override;
    void StartAcceptedQuest() override;

    void RequestProgressSave() override;
    void LoadLevel(const std::string& name) override;
};
