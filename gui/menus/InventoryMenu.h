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

    // What the item cards ask of the menu, in click order; the menu acts on them.
    enum RequestKind : int32_t { Buy, Discard, Use, Equip, Upgrade, Close };
    struct Request {
        int32_t kind;
        int32_t value;
        int32_t currency;
        bool operator==(const Request&) const = default;
    };
    static constexpr const char* DiscardSound = "sfx_ui_not_enough_money";
    void RequestBuy(int32_t value, int32_t currency) { requests.push_back({Buy, value, currency}); }
    void RequestDiscard(int32_t value) {
        requests.push_back({Discard, value, 0});
        PlaySound(DiscardSound);
    }
    void RequestUse(int32_t value) { requests.push_back({Use, value, 0}); }
    void RequestEquip(int32_t value) { requests.push_back({Equip, value, 0}); }
    void RequestUpgrade(int32_t value) { requests.push_back({Upgrade, value, 0}); }
    void RequestClose() { requests.push_back({Close, 0, 0}); }
    std::vector<Request> requests;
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
    // Serves at most one pending card request at the start of an update.
    void ServePendingRequest();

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
