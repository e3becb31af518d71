#pragma once
// The game's screens that the game rules reach: the popup, the menu stack and its menus, and the
// gameplay state that opens a menu. The game's hooks install it.
#include "gui/GameScreens.h"

class GameMenuScreens : public GameScreens {
public:
    void ShowItem(ItemDef* item, int32_t price, int32_t currency) override;
    void ShowItemCallback(const ItemDef* item, InteractionComponent* caller,
                          int32_t slots) override;
    void ForgetCallbackTarget(const InteractionComponent* caller) override;
    void ShowObject(const Entity* object) override;
    void ShowNotEnoughCurrency(int32_t price, int32_t currency) override;
    void ShowShare(const std::string (&texts)[ShareTextCount], const std::string& icon,
                   int32_t number) override;
    void ShowPushNotificationsOffer() override;
    bool IsPopupVisible() const override;

    void OpenMenu(int32_t menuId) override;
    int32_t GetTopMenuId() const override;
    bool IsMenuOpen() const override;
    void ShowInventoryItemList() override;
    bool IsInventoryOnBagTab() const override;
    bool TakeMapRoute() override;

    std::unique_ptr<GuiPage> CreatePage(int32_t layout) const override;
    int32_t GetEventCount() const override;
    GuiElement* GetEvent(int32_t index) const override;
    void ClearEvents() override;

    int32_t FindTutorial(std::string_view name) const override;
};
