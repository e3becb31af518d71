#pragma once
// The game's side of the tutorial prompts: the player controller's HUD and icon, the player,
// the gameplay state's shown-once bits and fade, the inventory menu's tutorial entry points and
// the tutorial's purchases (GameTutorialPurchases.cpp). Game::Init installs it. The map menu's
// tutorial entry points are not wired yet (the map menu does not offer them).
#include "gui/menus/TutorialServices.h"

class GameTutorialServices : public TutorialServices {
public:
    int32_t GetHudWord(int32_t record, int32_t word) const override;
    InteractionIcon GetInteractionIcon() const override;
    bool IsGameplayBusy() const override;
    bool IsPlayerRiding() const override;
    void TakeCover() override;
    void ClearShownOnce(int32_t slot) override;
    void DrawHudPart(HudPart part) override;
    void AddExperience(int32_t amount) override;
    void CallHorse() override;
    void ConfirmQuickItem() override;
    void ConfirmQuestTeleport() override;
    void BuySelectedEntry(bool use) override;
    void BuySelectedUpgrade() override;
    void ShowInventoryTab(int32_t tab, bool updateOnce) override;
    void OpenInventoryUpgradeScreen() override;
    void SelectInventoryUpgrade() override;
    void DrawInventoryPart(InventoryPart part, int32_t argument) override;
    void RefreshMap(bool updateOnce) override;
    void EnterMapTutorial() override;
    void FocusActiveQuest() override;
    void DrawMapMarkers() override;
};
