#pragma once
// The inventory: the item list, the selection and the clothes preview.
#include "gui/menus/ClothesPreview.h"
#include "gui/menus/Menu.h"

#include <vector>

class GuiTextBox;
class ItemDef;

class InventoryMenu : public Menu {
public:
    static constexpr int32_t Id = 7;
    static constexpr int32_t LevelIndex = 8;
    InventoryMenu() : Menu(Id, LevelIndex) {}
    // The page shown: the first one, or a sub-page such as the item list.
    static constexpr int32_t FirstPage = 0;
    static constexpr int32_t ItemListPage = 4;
    static constexpr int32_t NoSelection = -1;

    // Builds the list again from the inventory, after prices or items changed.
    void RebuildItemList() { ++listBuilds; }
    void ClearSelection(int32_t item, int32_t page) {
        selectedItem = item;
        selectedPage = page;
    }

    // The item card's close button: the menu closes in its next update.
    void RequestClose() { pendingClose = true; }
    bool pendingClose = false;
    // The text box of the selected card's countdown on the page; the page owns it.
    GuiTextBox* sharedCountdownBox = nullptr;

    // The list's tab (1 to 5) and the entry of an item to select in it; the item the menu
    // still has to show (a loot item) until the HUD resets.
    void SetTab(int32_t newTab) { tab = newTab; }
    void SelectItem(const ItemDef* item) { pendingItem = item; }
    void ForgetPendingItem() { pendingItem = nullptr; }
    int32_t tab = 1;
    const ItemDef* pendingItem = nullptr; // not owned

    ClothesPreview clothesPreview;
    int32_t shownPage = FirstPage;

    // ---- Item actions (InventoryMenuActions.cpp) ----
    // The one program-wide free-purchases switch (the debug switches flip it): weapons and
    // upgrades are granted unpaid.
    static inline bool freePurchases = false;
    // Serves at most one pending card request at the start of an update: buy, else the
    // upgrade grid, else equip, else use, else the discard question; then clears them all.
    void ServePendingRequest();
    // The first update after the discard question closed: a yes removes the selected bag
    // stack's ammunition whole, or one unit of another item.
    void ServeDiscardAnswer();
    // What the item cards ask; each keeps the card's value as the selection. Prices are read
    // when the request is served.
    enum PurchaseCurrency : int32_t { PayCoins = 0, PayCash = 1, FreeByTimer = -1 };
    void RequestBuy(int32_t value, int32_t payWith);
    void RequestEquip(int32_t value);
    void RequestUpgradeScreen(int32_t value);
    void RequestUse(int32_t value);
    // Plays the discard sound at once.
    void RequestDiscard(int32_t value);
    // Silences the menu music and the other sounds before the host's free-cash offer.
    void PrepareFreeCashOffer();
    static constexpr const char* DiscardSound = "sfx_ui_not_enough_money";
    static constexpr int32_t BuyTrackingContext = 4258;
    static constexpr int32_t SlotTrackingType = 3025;
    static constexpr int32_t UpgradeTrackingType = 3026;
    int32_t currency = PayCoins;
    bool pendingBuy = false;
    bool pendingEquip = false;
    bool pendingUpgrades = false;
    bool pendingUse = false;
    bool pendingDiscard = false;
    bool discardQuestionOpen = false;
    bool noMenuMusic = false;
    // The player's weapon slot that the weapon and upgrade tabs show, and its item's name text.
    int32_t weaponSlot = -1;
    int32_t weaponNameText = -1;

private:
    void BuyOnBagTab();
    void BuyAndWear();
    void BuyWeapon();
    void BuyUpgrade();
    void BuyOffer();
    void OpenUpgradeGrid();
    void Equip();

public:
    // ---- Stat bars and the upgrade grid (InventoryMenuStats.cpp) ----
    // Sets up the weapon or horse bars when the cards of tab 2 or 4 are built.
    void SetupStatBars();
    // Builds tab 5's cells (called by the rebuild).
    void BuildUpgradeGrid();
    void UpdateWeaponTab();
    void UpdateHorseTab();
    void UpdateUpgradeSelection();
    void DrawUpgradeConnectors();
    void DrawWeaponBars();
    void DrawHorseBars();

    // ---- Preview model (InventoryMenuPreview.cpp) ----
    void BuildPreviewModel();
    void ReleasePreviewModel();
    void AdvancePreview(float dt);
    void DrawPreview();
    void UpdateClothesTab();
    int32_t listBuilds = 0;
    int32_t selectedItem = NoSelection;
    int32_t selectedPage = NoSelection;
};
