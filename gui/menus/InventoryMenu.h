#pragma once
// The inventory: the item list, the selection, the stat bars, the upgrade grid and the turning
// preview of the selection.
#include "engine/core/Quat.h"
#include "gui/menus/AnimatedGauge.h"
#include "gui/menus/Menu.h"
#include "gui/menus/UpgradeConnector.h"

#include <string>
#include <vector>

class AnimatedModelInstance;
class GuiPage;
class GuiTextBox;
class ItemDef;
class VehicleDef;
class WeaponDef;
class WeaponInstance;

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

    int32_t shownPage = FirstPage;

    // ---- Item actions (InventoryMenuActions.cpp) ----
    // The one program-wide free-purchases switch (the debug switches flip it): weapons and
    // upgrades are granted unpaid.
    static inline bool freePurchases = false;
    // Serves at most one pending card request at the start of an update.
    void ServePendingRequest();

    // ---- Stat bars and the upgrade grid (InventoryMenuStats.cpp, InventoryMenuUpgrades.cpp) ----
    // The nine bars: the weapon stats, then the horse stats.
    enum StatBar : int32_t {
        DamageBar,
        RangeBar,
        RateBar,
        ReloadBar,
        ClipBar,
        HorseSpeedBar,
        HorseTopSpeedBar,
        HorseStaminaBar,
        HorseRecoveryBar,
        StatBarCount
    };
    static constexpr int32_t UpgradeLayout = 31;
    static constexpr int32_t GridList = 100;
    // The cell texts (price, value) and the selected value text hold at most this many
    // characters; longer ones are cut.
    static constexpr size_t CellTextMax = 9;
    static constexpr int32_t ConnectorStep = 5;
    static constexpr const char* UpgradeSelectSound = "sfx_ui_item_select";
    // Sets up the weapon or horse bars when the cards of tab 2 or 4 are built.
    void SetupStatBars();
    // Builds tab 5's cells (called by the rebuild).
    void BuildUpgradeGrid();
    void UpdateWeaponTab();
    void UpdateHorseTab();
    void UpdateUpgradeSelection();
    void DrawUpgradeConnectors();
    // One connector from cell a to cell b, in steps of step GUI units; unmet ones are dimmed and
    // end in an arrow.
    void DrawConnector(const GuiPage* a, const GuiPage* b, int32_t step, bool unmet);
    // The first buyable cell on the way to the locked cell (kind, level) of the slot, or null;
    // keeps its code and cash price as the prerequisite.
    GuiPage* FindMissingPrerequisite(const WeaponInstance* slot, int32_t kind, int32_t level);
    void DrawWeaponBars();
    void DrawHorseBars();
    // The bars of a weapon at the slot's levels, and of a horse.
    void SetWeaponBars(const WeaponDef& def, const WeaponInstance* slot);
    void SetHorseBars(const VehicleDef& vehicle);
    AnimatedGauge statBars[StatBarCount];
    // The weapon slot the weapons tab compares and the upgrade tab shows, and the item whose
    // stats the weapons or horses tab shows; the menu's selection sets them. Not owned.
    WeaponInstance* weaponSlot = nullptr;
    const ItemDef* statItem = nullptr;
    // Tab 5's cells in grid order (kind 0 levels 0 to 4, kind 1, ...); the grid list owns them.
    std::vector<GuiPage*> upgradeCells;
    int32_t upgradeSelection = NoSelection;
    int32_t upgradeCurrency = 0;
    GuiPage* prerequisiteCell = nullptr;
    int32_t prerequisiteCode = NoSelection;
    int32_t prerequisiteCashPrice = 0;
    std::string upgradeValueText, upgradeLine, bonusText;
    // The pieces of the last connector walk, kept to spare a frame's allocations.
    std::vector<ConnectorPiece> connectorPieces;
    void CellRects(std::vector<CellRect>& cells, int32_t& w, int32_t& h) const;
    void PaintConnectorPieces(const std::vector<ConnectorPiece>& pieces) const;

    // ---- Preview model (InventoryMenuPreview.cpp) ----
    static constexpr const char* ClothesPreviewAnimation = "Mc_Clothes_Preview.anim";
    static constexpr const char* ClothesIdleAnimation = "Human_Stand_Idle.anim";
    static constexpr int32_t PreviewBlendMs = 500;
    static constexpr float SpinPerDraw = 0.011111111f;
    void BuildPreviewModel();
    // Keeps only the meshes of variant index + 1 of the part.
    void ShowPartVariant(const char* prefix, int32_t index);
    void ReleasePreviewModel();
    void AdvancePreview(float dt);
    void DrawPreview();
    void UpdateClothesTab();
    // The model the preview shows: on tab 3 the player's, otherwise the item's.
    void SetPreviewItem(const ItemDef* item) { previewItem = item; }
    AnimatedModelInstance* previewModel = nullptr; // owned, through the model manager
    const ItemDef* previewItem = nullptr;          // not owned
    // The player's model name and current variants for the clothes tab (the game sets them).
    std::string playerModelName;
    int32_t playerVariants[5] = {};
    float previewAngle = 0;
    float spinSpeed = 0;
    float lastDragX = 0;
    // The turn of the last draw, kept while the camera looks along its up axis.
    Quat previewRotation;
    // The model's box at the origin, unscaled, taken when it is built.
    Vec3 previewBoxMin, previewBoxMax;
    // The bag stacks listed on tab 0 (the list sets it): bags and packs lean toward the camera.
    int32_t bagStackCount = 0;
    ~InventoryMenu() override;
    int32_t listBuilds = 0;
    int32_t selectedItem = NoSelection;
    int32_t selectedPage = NoSelection;
};
