#pragma once
// The inventory and shop: one scrolling list of item cards per shelf (tab) beside the selected
// entry's name, description, stat bars and turning preview, with an info box over it all. The
// list decides the cards' order; each tab's builder makes cards only for its own entries.
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "game/quests/Inventory.h"
#include "gui/AnimatedGauge.h"
#include "gui/Menu.h"
#include "gui/menus/UpgradeConnector.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class AnimatedModelInstance;
class GuiButton;
class GuiElement;
class GuiItemCard;
class GuiList;
class GuiPage;
class GuiTextBox;
class IAPCatalogueEntry;
class ItemDef;
class ModelInstance;
class VehicleDef;
class WeaponDef;
class WeaponInstance;

// What the shelves read of the player, his weapons and the store; the game installs one. The
// base answers for a player at level 0 with full health, no horse, no weapon slots and no
// offers, so that the menu runs on its own in tools and tests.
class InventoryShelfFacts {
public:
    virtual ~InventoryShelfFacts() = default;
    virtual bool IsHealthFull() const { return true; }
    virtual const VehicleDef* GetHorse() const { return nullptr; }
    // The part worn in an outfit slot, -1 none.
    virtual int32_t GetOutfitPart(int32_t /*slot*/) const { return -1; }
    virtual int32_t GetWeaponSlotCount() const { return 0; }
    virtual const WeaponDef* GetSlotWeapon(int32_t /*slot*/) const { return nullptr; }
    virtual WeaponInstance* GetSlotInstance(int32_t /*slot*/) const { return nullptr; }
    // The player's model, which the clothes tab dresses.
    virtual std::string GetPlayerModelName() const { return {}; }
    // -1 when there is none.
    virtual int32_t GetCurrentSlot() const { return -1; }
    virtual int32_t GetPreviousSlot() const { return -1; }
    virtual const WeaponDef* GetDefaultWeapon() const { return nullptr; }
    // A store product's amount, its catalogue entry (null none) and pack availability.
    virtual int32_t GetProductAmount(int32_t /*row*/) const { return 0; }
    virtual const IAPCatalogueEntry* GetProduct(int32_t /*row*/) const { return nullptr; }
    virtual bool IsPackAvailable(int32_t /*row*/) const { return false; }
    // The player looked at a store product's card (the offer-viewed tracking event).
    virtual void TrackOfferViewed(int32_t /*row*/) {}
};

class InventoryMenu : public Menu {
public:
    static constexpr int32_t Id = 7;
    static constexpr int32_t LevelIndex = 8;
    static constexpr int32_t CardLevelIndex = 19;
    static constexpr int32_t NoSelection = -1;
    enum Tab : int32_t {
        BagTab = 0,
        ConsumablesTab = 1,
        HorsesTab = 2,
        ClothesTab = 3,
        WeaponsTab = 4,
        UpgradesTab = 5,
        OffersTab = 6,
        TabCount = 7,
    };
    // Currency codes of a pending purchase.
    static constexpr int32_t FreeByTimer = -1;
    static constexpr int32_t CoinCurrency = 0;
    static constexpr int32_t CashCurrency = 1;
    // The bag never holds more slots.
    static constexpr int32_t MaxBagCapacity = 32;

    // Records of the menu's layout.
    enum Record : int32_t {
        AllButUpgradesA = 1,
        UpgradesOnlyA = 2,
        HiddenA = 3,
        HiddenB = 4,
        NameLine = 5,
        DescriptionBlock = 7,
        DragArea = 9,
        ConsumablesFrame = 10,
        BagFrame = 11,
        ClothesFrame = 12,
        ClipRow = 38,
        DamageBonusRow = 43,
        ArmourRow = 46,
        ArmourText = 47,
        TutorialHighlight = 89,
        BackButton = 91,
        TutorialPanel = 92,
        ItemList = 93,
        AllButUpgradesB = 94,
        Title = 96,
        UpgradeGrid = 100,
        SummaryLine = 103,
        UpgradeDragArea = 105,
        InfoFrame = 123,
        InfoPanel = 124,
        InfoText = 125,
        InfoButtonA = 126,
        InfoButtonB = 129,
        InfoButtonC = 132,
        CloseButton = 135,
        ReturnButton = 138,
        HiddenC = 143,
    };
    // An upgrade cell's buy mark.
    static constexpr int32_t CellBuyMark = 2;
    // Texts and values the events and the info side read.
    static constexpr int32_t CloseInfoText = 602;
    static constexpr int32_t ShopText = 105;
    static constexpr int32_t BuyText = 132;
    static constexpr int32_t BagFullText = 104;
    static constexpr int32_t BuySlotNameText = 85;
    static constexpr int32_t BuySlotDescriptionText = 86;
    static constexpr int32_t EmptyNameText = 745;
    static constexpr int32_t EmptyDescriptionText = 746;
    static constexpr int32_t LockedText = 125;
    static constexpr int32_t ArmourFormatText = 737;
    static constexpr int32_t BagTitleText = 629;
    static constexpr int32_t UpgradesTitleText = 634;
    static constexpr int32_t ShopTitleText = 130;
    static constexpr int32_t BuySlotScreenCode = 11726;
    static constexpr int32_t LeaveUpgradesScreenCode = 4273;
    static constexpr int32_t TextFont = 12;
    static constexpr const char* MenuMusic = "m_map";
    static constexpr const char* ItemSelectSound = "sfx_ui_item_select";
    static constexpr const char* TabChangeSound = "sfx_ui_tab_change";
    static constexpr const char* CloseSound = "sfx_ui_close";
    // The field of view while the menu is open.
    static constexpr float MenuFieldOfView = 0.7853982f;
    static constexpr float SpinDecay = 0.95f;
    static constexpr float MinSpinSpeed = 2.0f;
    static constexpr float PauseSlideTarget = -150.0f;

    // The installed facts; null reads as the base's answers.
    static inline InventoryShelfFacts* facts = nullptr;
    static InventoryShelfFacts& Facts();

    InventoryMenu() : Menu(Id, LevelIndex) {}
    ~InventoryMenu() override;

    void CreatePage() override;
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    void SetState(int32_t state) override;
    // Puts the text into the info box and shows it; the menu then only serves the box.
    void ShowInfoText(int32_t textId);
    void HideInfoBox() { infoBoxShown = false; }
    bool IsInfoBoxShown() const { return infoBoxShown; }

    // Tab switching by a tab button's value (629 to 635); other values change nothing.
    void SwitchTab(int32_t tabValue);
    // The tab shown, set by the host before it pushes the menu.
    void SetTab(int32_t newTab);
    int32_t GetTab() const { return tab; }
    // Back from the upgrade grid to the weapons tab with the weapon shown selected.
    void LeaveUpgradeGrid();

    // Tutorial drawing above its dimming layer: 5 the highlight record, 633 the weapons tab's
    // button; the panel, the upgrade grid and the clip row with its bar.
    static constexpr int32_t HighlightRequest = 5;
    void DrawTutorialHighlight(int32_t what);
    void DrawTutorialPanel();
    void DrawUpgradeGrid();
    void DrawClipStatBar();

    // ---- Lists and selection (InventoryMenuLists.cpp) ----
    struct ListEntry {
        int32_t value;
        const Inventory::Entry* record; // the inventory's entry or bag stack
    };
    // Builds the whole tab again from the inventory; also called when it changed.
    void RebuildItemList();
    // Selects the item's bag stack (tab 0) or inventory entry with the currency; an item not
    // found changes nothing.
    void SelectItemDef(const ItemDef* item, int32_t currencyCode);
    // The next opening selects the item's entry instead of the first (an item the tab does
    // not list changes nothing); null forgets it.
    void OpenOn(const ItemDef* item) { openOnItem = item; }
    // Highlights child i of the item list; with forget (or without child i) the next update
    // takes the list's selection as new.
    void SelectListEntry(int32_t i, bool forget);
    int32_t GetSelectedIndex() const { return selection; }
    int32_t GetCurrency() const { return currency; }
    void UpdateBagSelection();
    void UpdateItemSelection();
    const std::vector<ListEntry>& GetList() const { return list; }
    // The shelf order: A before B.
    static bool ShopOrder(const ItemDef& a, const ItemDef& b);
    // The price of the next bag slot.
    static int32_t BagSlotPrice(int32_t slotBasePrice, int32_t capacity) {
        return slotBasePrice * (2 * capacity - 7);
    }
    // The weapon the weapons tab counts as current: the current slot's, or the previous slot's
    // while the default weapon is drawn.
    static const WeaponDef* CurrentWeapon();
    GuiButton* GetWeaponsTabButton() const { return weaponsTabButton; }
    // Rebuilds so far: the host's and the tutorial's checks that the shelf was refreshed.
    int32_t listBuilds = 0;

    // The item card's close button: the menu closes in its next update.
    void RequestClose() { pendingClose = true; }
    bool pendingClose = false;
    // The text box of the selected card's countdown on the page; the page owns it.
    GuiTextBox* sharedCountdownBox = nullptr;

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

private:
    void BuyOnBagTab();
    void BuyAndWear();
    void BuyWeapon();
    void BuyUpgrade();
    void BuyOffer();
    void OpenUpgradeGrid();
    void Equip();

public:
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
    // The weapon slot (weaponSlot's) the weapons tab compares and the upgrade tab shows, and the
    // item whose stats the weapons or horses tab shows; the menu's selection sets them. Not owned.
    WeaponInstance* shownSlot = nullptr;
    const ItemDef* statItem = nullptr;
    // Tab 5's cells in grid order (kind 0 levels 0 to 4, kind 1, ...); the grid list owns them.
    std::vector<GuiPage*> upgradeCells;
    // The highlighted cell of the grid, by code.
    int32_t upgradeSelection = NoSelection;
    GuiPage* prerequisiteCell = nullptr;
    int32_t prerequisiteCode = NoSelection;
    int32_t prerequisiteCashPrice = 0;
    std::string upgradeValueText, upgradeLine, bonusText;
    GuiTextBox* upgradeValueBox = nullptr; // the page's: drawn after the connectors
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
    // The turn of the last draw, kept while the camera looks along its up axis.
    Quat previewRotation;
    // The model's box at the origin, unscaled, taken when it is built.
    Vec3 previewBoxMin, previewBoxMax;
    // The bag stacks listed on tab 0 (the list sets it): bags and packs lean toward the camera.
    int32_t bagStackCount = 0;

    // ---- The menu's state ----
    int32_t selection = NoSelection;
    int32_t currency = CoinCurrency;
    int32_t tab = BagTab;
    int32_t infoText = -1;
    float previewAngle = 0;
    float spinSpeed = 0;
    int32_t lastDragX = -1;
    int32_t weaponSlot = 0;
    int32_t weaponNameText = -1;
    bool pendingBuy = false, pendingEquip = false, pendingUpgrades = false;
    bool pendingUse = false, pendingDiscard = false;
    bool discardQuestionOpen = false;
    GuiButton* weaponsTabButton = nullptr; // the page's
    PooledString armourText;
    float savedFieldOfView = 0;
    bool noMenuMusic = false;

private:
    bool infoBoxShown = false;
    const ItemDef* openOnItem = nullptr; // not owned
    std::vector<ListEntry> list;
    void ResetPage();
    void AddTabBar();
    void BuildBagCards();
    void BuildShelfCards();
    void AddCard(GuiItemCard* card);
    // Runs the events; false when the menu closed, switched away or opened something.
    void HandleEvents();
    const GuiList* ItemCards() const;
    void UpdateDragSpin();
    void UpdateInfoBox(bool draw);
    void ShowText(int32_t record, const char* text, bool front);
};
