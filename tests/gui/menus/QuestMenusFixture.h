#pragma once
// Quests for the quest log and the quest offer: linkers with their quests and steps owned by
// the fixture, the gameplay state's side recorded, and the texts the boxes are read back by.
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "gui/GuiGroup.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/QuestMenuServices.h"

#include <memory>
#include <string>
#include <vector>

namespace quest_menus_test {

class RecordingQuestServices : public QuestMenuServices {
public:
    struct Closed {
        bool accept, confirm, save;
        bool operator==(const Closed&) const = default;
    };
    bool CanLeaveQuest() const override { return canLeave; }
    void StopQuest(QuestLinker* linker, int32_t flag) override {
        stopped.push_back(linker);
        stopFlags.push_back(flag);
    }
    bool HasCurrentStep() const override { return currentStep; }
    void ClearCurrentStep() override { currentStep = false; }
    bool HasLinkedQuest() const override { return linkedQuest; }
    void ClearLinkedQuest() override { linkedQuest = false; }
    QuestLinker* GetOfferedLinker() const override { return offered; }
    bool IsFreeItemPending() const override { return freeItemPending; }
    bool IsOfferCloseAllowed() const override { return closeAllowed; }
    void OnQuestOfferClosed(bool accept, bool confirm, bool save) override {
        closed.push_back({accept, confirm, save});
    }
    void SetOfferAccepted(bool on) override { accepted = on; }
    void SaveQuests() override { ++questSaves; }
    void SaveCommon() override { ++commonSaves; }

    bool canLeave = true, currentStep = false, linkedQuest = false;
    bool freeItemPending = false, closeAllowed = true, accepted = false;
    QuestLinker* offered = nullptr;
    std::vector<QuestLinker*> stopped;
    std::vector<int32_t> stopFlags;
    std::vector<Closed> closed;
    int32_t questSaves = 0, commonSaves = 0;
};

// Installs the recording services and clears the quest globals around a test.
class QuestWorld {
public:
    QuestWorld() {
        auto owned = std::make_unique<RecordingQuestServices>();
        play = owned.get();
        QuestMenuServices::Install(std::move(owned));
        Quest::runningMainQuest = nullptr;
        Quest::allQuestsUnlocked = false;
    }
    ~QuestWorld() {
        Quest::runningMainQuest = nullptr;
        Quest::allQuestsUnlocked = false;
        QuestMenuServices::Install(nullptr);
    }
    QuestWorld(const QuestWorld&) = delete;
    QuestWorld& operator=(const QuestWorld&) = delete;

    // A linker of that type and name text, with a quest of that many levels.
    QuestLinker& AddLinker(int32_t nameText, int32_t type, int32_t levels) {
        auto quest = std::make_unique<Quest>();
        auto linker = std::make_unique<QuestLinker>();
        quest->numLevels = levels;
        quest->linker = linker.get();
        linker->quest = quest.get();
        linker->numLevels = levels;
        linker->type = type;
        linker->nameTextID = nameText;
        linker->descriptionTextID = nameText + 1;
        linker->customWinMessageTextID = nameText + 2;
        quests.push_back(std::move(quest));
        linkers.push_back(std::move(linker));
        return *linkers.back();
    }
    QuestStep& AddStep(QuestLinker& linker, int32_t objectiveText, int32_t state, bool shown) {
        auto step = std::make_unique<QuestStep>();
        step->objectiveTextID = objectiveText;
        step->state = state;
        step->showInJournal = shown;
        step->quest = linker.quest;
        linker.quest->steps.push_back(step.get());
        steps.push_back(std::move(step));
        return *steps.back();
    }

    RecordingQuestServices* play = nullptr;

private:
    // Steps before quests before linkers: each points at the next.
    std::vector<std::unique_ptr<QuestLinker>> linkers;
    std::vector<std::unique_ptr<Quest>> quests;
    std::vector<std::unique_ptr<QuestStep>> steps;
};

// The texts of a group's text boxes, in order.
inline std::vector<std::string> BoxTexts(const GuiElement* container) {
    std::vector<std::string> texts;
    const auto* group = dynamic_cast<const GuiGroup*>(container);
    if (!group) return texts;
    for (const GuiElement* child : group->GetChildren())
        if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
            texts.emplace_back(box->GetText() ? box->GetText() : "");
    return texts;
}

} // namespace quest_menus_test
