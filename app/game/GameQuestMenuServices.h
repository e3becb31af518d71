#pragma once
// The gameplay state's side of the quest log and the quest offer: leaving and stopping the
// running quest, the followed objective, the offered linker and the offer's accepted flag.
// Game::Init installs it with the other menu services.
#include "gui/menus/QuestMenuServices.h"

class GameQuestMenuServices : public QuestMenuServices {
public:
    // A race start counting down more than this may not be left.
    static constexpr int32_t RaceStartLeaveMs = 1000;

    bool CanLeaveQuest() const override;
    void StopQuest(QuestLinker* linker, int32_t flag) override;
    bool HasCurrentStep() const override;
    void ClearCurrentStep() override;
    bool HasLinkedQuest() const override;
    void ClearLinkedQuest() override;
    QuestLinker* GetOfferedLinker() const override;
    bool IsFreeItemPending() const override;
    bool IsOfferCloseAllowed() const override;
    void OnQuestOfferClosed(bool accept, bool confirm, bool save) override;
    void SetOfferAccepted(bool accepted) override;
    void SaveQuests() override;
    void SaveCommon() override;
};
