#pragma once
// The game's side of the quest result and level-up screens: the gameplay state's quest panel,
// the player, the saves and the follow-up prompts. Game::Init installs it.
#include "gui/menus/ResultScreenServices.h"

class GameResultScreenServices : public ResultScreenServices {
public:
    QuestLinker* GetCurrentLinker() const override;
    bool HasQuestResult() const override;
    bool IsQuestCompleted() const override;
    bool IsQuestScreensMode() const override;
    void OnQuestOfferClosed(bool accept, bool confirm, bool save) override;
    void SetRetryAccepted(bool accepted) override;
    void FinishQuest(QuestLinker* linker) override;
    void ClearReofferFlag() override;
    void RequestFollowUpPopup() override;
    void OpenEquipmentFromQuest() override;
    void OpenShopAtItem(const ItemDef* item) override;
    int32_t GetPlayerLevel() const override;
    float GetPlayerMaxHealth() const override;
    void DismountIfRiding() override;
    void RevivePlayer() override;
    void SetQuestInteraction(QuestLinker* linker) override;
    void ClearMinimapMarkers() override;
    void SaveCommon() override;
    void SaveQuests() override;
    void DrawHud() override;
    int32_t GetCompletedQuestCount() const override;
    bool IsRateOfferEnabled() const override;
    bool IsNotificationOfferEnabled() const override;
    std::string GetGameId() const override;
};
