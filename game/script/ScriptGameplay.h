#pragma once
// What the script functions ask of the gameplay state: cinematics and fades, messages and
// questions, tutorials, markers, minigames, the control switches and the quest panel. The
// game installs its gameplay state's side while it runs; without one, the calls do nothing and
// the queries answer false or 0.
#include <cstdint>
#include <memory>
#include <string>

class Entity;
class QuestLinker;
class QuestStep;

class ScriptGameplay {
public:
    ScriptGameplay() = default;
    ScriptGameplay(const ScriptGameplay&) = delete;
    ScriptGameplay& operator=(const ScriptGameplay&) = delete;
    virtual ~ScriptGameplay() = default;

    // The installed side, or a shared base that does nothing.
    static ScriptGameplay& Get();
    // Owns the side from now on, deleting the one before; null removes it.
    static void Install(std::unique_ptr<ScriptGameplay> gameplay);

    // Camera, cinematics, fades and the world's visual modes.
    virtual void SetCinematic(bool /*on*/, bool /*skippable*/, bool /*noFastForward*/) {}
    virtual void StartFade(int32_t /*kind*/, int32_t /*durationMs*/, float /*strength*/) {}
    virtual bool IsFadeFinished() const { return false; }
    virtual void SetPSCutoff(bool /*on*/) {}
    virtual void SetDofEnabled(bool /*on*/) {}
    virtual void DofFocusOnEntity(Entity* /*entity*/, float /*strength*/) {}
    virtual void DofFocusOnDistance(float /*distance*/, float /*strength*/) {}
    virtual void SetScreenEffectParameter(const std::string& /*name*/,
                                          const std::string& /*value*/) {}

    // Messages (kinds: 1 timed, 2 dialog, 3 question, 4 title) and the question's answer.
    virtual void ShowMessage(const std::string& /*text*/, int32_t /*kind*/, int32_t /*value*/) {}
    virtual void StartQuestion(const std::string& /*question*/, const std::string& /*yes*/,
                               const std::string& /*no*/, const std::string& /*extra*/) {}
    virtual void HideMessage() {}
    virtual int32_t GetMessageKind() const { return 0; }
    // True when the last question was answered with its first answer.
    virtual bool GetLastQuestionAnswer() const { return false; }

    // Tutorials, markers, menus and minigames.
    virtual void ShowTutorial(int32_t /*entry*/) {}
    virtual void CleanTutorials() {}
    virtual bool IsTutorialShowing() const { return false; }
    virtual void SetTutorialMode(bool /*on*/) {}
    virtual bool IsTutorialMode() const { return false; }
    virtual void SetMarker(Entity* /*entity*/, bool /*add*/, int32_t /*frame*/) {}
    virtual void OpenMenu(int32_t /*menu*/) {}
    // Stores the lock puzzle's settings and opens the lock puzzle.
    virtual void StartLockPuzzle(int32_t /*minMoves*/, int32_t /*maxMoves*/, int32_t /*tries*/) {}
    virtual bool GetMinigameResult() const { return false; }
    // No menu, message or panel is open.
    virtual bool IsPlaying() const { return false; }
    virtual void StartCountdown() {}
    virtual void StopCountdown() {}
    virtual bool IsCountdownFinished() const { return false; }
    // Control switch index (0 the virtual pad ... 11 the exit-quest button).
    virtual void SetControlSwitch(int32_t /*index*/, bool /*on*/) {}

    // The quest panel and the objective.
    virtual void ShowQuestInterface(QuestLinker* /*linker*/) {}
    virtual bool IsQuestInterfaceOpen() const { return false; }
    virtual bool GetQuestInterfaceResult() const { return false; }
    virtual void FinishQuest(QuestLinker* /*linker*/) {}
    virtual void StopQuest(QuestLinker* /*linker*/, int32_t /*flag*/) {}
    virtual void SetCurrentStep(QuestStep* /*step*/) {}
    virtual void SetLinkedQuest(QuestLinker* /*linker*/) {}
    virtual void StartAcceptedQuest() {}

    // Saving and changing the level: both take effect in the next step.
    virtual void RequestProgressSave() {}
    virtual void LoadLevel(const std::string& /*name*/) {}
};
