#pragma once
// What the game rules ask of the screens above them: the popup's windows, the menu stack (open a
// menu, which one is on top), the inventory and map screens' state they read, the pages built
// from the interface layouts with the elements clicked in a step, and the tutorial prompts by
// name. The game installs its implementation (a subclass); without one the rules reach this
// base, whose operations do nothing, so that they run on their own in tools and tests.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Entity;
class GuiElement;
class GuiPage;
class InteractionComponent;
class ItemDef;

class GameScreens {
public:
    static constexpr int32_t NoMenu = -1;
    static constexpr int32_t NoTutorial = -1;
    // The menus the rules open or ask about, by the menus' own ids.
    enum MenuId : int32_t { PauseMenuId = 3, MapMenuId = 4, InventoryMenuId = 7 };
    // The share popup's texts: message, title, body, e-mail title, e-mail body, SMS body.
    static constexpr int32_t ShareTextCount = 6;

    GameScreens() = default;
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;
    virtual ~GameScreens() = default;

    // The installed screens, or a shared base that does nothing.
    static GameScreens& Get();
    // Owns the screens from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<GameScreens> screens);

    // The bag is full: the slot offer for the item at that price (0 coins, 1 cash).
    virtual void ShowItem(ItemDef* /*item*/, int32_t /*price*/, int32_t /*currency*/) {}
    // The slot offer for an object whose loot did not fit; once bought it is used again.
    virtual void ShowItemCallback(const ItemDef* /*item*/, InteractionComponent* /*caller*/,
                                  int32_t /*slots*/) {}
    // An object that goes is called back no more.
    virtual void ForgetCallbackTarget(const InteractionComponent* /*caller*/) {}
    // The weapons an object's quest needs.
    virtual void ShowObject(const Entity* /*object*/) {}
    // The pack that covers a price the wallet cannot pay.
    virtual void ShowNotEnoughCurrency(int32_t /*price*/, int32_t /*currency*/) {}
    virtual void ShowShare(const std::string (&/*texts*/)[ShareTextCount],
                           const std::string& /*icon*/, int32_t /*number*/) {}
    // The push-notifications offer.
    virtual void ShowPushNotificationsOffer() {}
    virtual bool IsPopupVisible() const { return false; }

    // The gameplay state switches the HUD to its menu mode and opens the menu of that id.
    virtual void OpenMenu(int32_t /*menuId*/) {}
    // The top menu's id, or NoMenu.
    virtual int32_t GetTopMenuId() const { return NoMenu; }
    virtual bool IsMenuOpen() const { return false; }
    // The inventory on its item list, rebuilt, with nothing selected.
    virtual void ShowInventoryItemList() {}
    // The inventory shows its bag tab (its first page).
    virtual bool IsInventoryOnBagTab() const { return false; }
    // Switches the world map's route off; true when it was on.
    virtual bool TakeMapRoute() { return false; }

    // A page built from that interface layout; null without the layouts.
    virtual std::unique_ptr<GuiPage> CreatePage(int32_t layout) const;
    // The elements clicked in this step, in click order (null outside 0 .. count - 1).
    virtual int32_t GetEventCount() const { return 0; }
    virtual GuiElement* GetEvent(int32_t /*index*/) const { return nullptr; }
    virtual void ClearEvents() {}

    // The tutorial prompt whose name has exactly these bytes, or NoTutorial.
    virtual int32_t FindTutorial(std::string_view /*name*/) const { return NoTutorial; }
};
