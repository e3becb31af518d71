#pragma once
// The card a shop or inventory list shows for one entry: an item, a stack, an empty slot, a
// capacity upgrade, a store product or the free-cash offer. It is a page built from the card
// layout and filled once with texts, an icon, prices and flags; every step it counts down the
// item's free-item timer, turns into a claim card when the item is free, and turns clicks on its
// buttons into requests of the inventory menu or the popup. The card's value is the index its
// menu gives it, read as the inventory entry it stands for.
#include "gui/GuiPage.h"

#include <array>
#include <cstdint>
#include <string>

class GuiButton;
class GuiTextBox;
class IAPCatalogueEntry;
class ItemCardFacts;

class GuiItemCard : public GuiPage {
public:
    // Card layout elements.
    enum Element : int32_t {
        MainButton = 2,
        NoDescriptionMark = 3,
        IconWithDescription = 5,
        IconWithoutDescription = 6,
        ClearedPanel = 8,
        LevelTextPanel = 9,
        LockedMark = 10,
        CountdownPanelA = 11,
        CoinButtonPanel = 12,
        CountdownPanelB = 13,
        CashButtonPanel = 14,
        HiddenAtFill = 17,
        CountdownDecorationA = 19,
        CountdownDecorationB = 20,
        ClaimButton = 23,
        CountdownDecorationC = 24,
        TimerPanel = 28,
        PricePanelA = 29,
        LockedPricePanel = 30,
        PricePanelB = 31,
        PricePanelC = 33,
        PricePanelD = 35,
        NamePanelWithDescription = 40,
        NamePanelWithoutDescription = 42,
        DescriptionPanel = 44,
        EquipAction = 47,
        UpgradeAction = 50,
        UseAction = 53,
        DiscardAction = 56,
        InUseMark = 59,
        CountMark = 60,
        CountPanel = 62,
        DiscountBadge = 63,
        DiscountTens = 65,
        DiscountUnits = 66,
        FreeCashA = 67,
        CloseButton = 69,
        FreeCashB = 70,
        FreeCashC = 73,
    };
    // Elements of the inventory menu's page that follow the selected card's countdown.
    enum MenuElement : int32_t {
        MenuCountdownMark = 3,
        MenuClaimMarkA = 4,
        MenuCountdownPanel = 141,
        MenuSharedCountdown = 142,
        MenuClaimMarkB = 143,
    };
    static constexpr int32_t NoText = -1;
    static constexpr int32_t NoIcon = -1;
    // Icons from here on come from the second item sheet.
    static constexpr int32_t SecondSheetFrom = 79;
    static constexpr int32_t SecondSheet = 10;
    static constexpr int32_t UnnamedText = 745;
    static constexpr int32_t LevelRequiredText = 696;
    static constexpr int32_t CountdownText = 703;
    static constexpr int32_t CoinPriceText = 722;
    static constexpr int32_t CashPriceText = 723;
    static constexpr int32_t LockedFace = 1450;
    static constexpr int32_t LockedPressedFace = 1468;
    static constexpr int32_t BuyFace = 1306;
    static constexpr int32_t BuyPressedFace = 1333;
    static constexpr int32_t BuyIconSprite = 4;
    static constexpr int32_t BuyAux = 1;
    // Longest texts, without the terminator.
    static constexpr size_t TimerTextLimit = 255;
    static constexpr size_t PriceTextLimit = 14;
    static constexpr size_t CountTextLimit = 14;
    static constexpr size_t LevelTextLimit = 19;
    static constexpr int32_t Coins = 0;
    static constexpr int32_t Cash = 1;
    static constexpr int32_t FreeClaim = -1;
    static constexpr int32_t UseOnly = -1;

    // The installed inventory facts; null reads as an empty inventory at level 0.
    static inline ItemCardFacts* facts = nullptr;
    // The countdown the inventory menu's page shows for the selected card: one for the game.
    static const char* GetSharedCountdown() { return sharedCountdown.data(); }

    GuiItemCard();
    ~GuiItemCard() override;

    struct Flags {
        bool equip = false;
        bool upgrade = false;
        bool use = false;
        bool discard = false;
        bool inUse = false;
    };
    struct Content {
        int32_t icon = NoIcon;
        int32_t coinPrice = 0;
        int32_t cashPrice = 0;
        int32_t entry = 0;
        Flags flags;
        int32_t requiredLevel = 0;
        int32_t count = 0;
        const IAPCatalogueEntry* product = nullptr;
        // The icon is of the second sheet.
        bool bank = false;
    };
    // Looks the two texts up (a negative id is none) and fills the card.
    void Setup(int32_t nameText, int32_t descriptionText, const Content& content);
    void Fill(const char* name, const char* description, const Content& content);
    // Turns the card into the store page's free-cash card for the entry.
    void ResetBadges(int32_t entry);
    void ShowDiscount(float percent);

    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Reset() override;
    void MarkSelected() override;

    bool IsLocked() const { return locked; }
    bool IsFreeCashCard() const { return freeCash; }
    int32_t GetIcon() const { return icon; }
    GuiButton* GetCoinButton() const { return coinButton; }
    GuiButton* GetCashButton() const { return cashButton; }
    GuiButton* GetProductButton() const { return productButton; }
    GuiTextBox* GetTimerBox() const { return timerBox; }
    const char* GetTimerText() const { return timerText.data(); }
    bool popupMode = false;

private:
    GuiElement* Element(int32_t record) const { return GetElement(record); }
    void Show(int32_t record, bool on) const;
    bool IsShown(int32_t record) const;
    void FillIcon(bool withDescription);
    void FillCountdown();
    void FillPrices();
    void FillBuyButtons();
    GuiButton* AddBuyButton(int32_t container, const std::string& label);
    bool IsSelected() const;
    void UpdateSelection();
    void UpdateCountdown();
    void HandleEvents();

    bool freeCash = false;
    int32_t nameText = NoText;
    int32_t descriptionText = NoText;
    int32_t icon = NoIcon;
    int32_t coinPrice = 0;
    int32_t cashPrice = 0;
    Flags flags;
    bool locked = false;
    int32_t requiredLevel = 0;
    const IAPCatalogueEntry* product = nullptr;
    GuiTextBox* timerBox = nullptr;
    std::array<char, TimerTextLimit + 1> timerText{};
    GuiButton* coinButton = nullptr;
    GuiButton* cashButton = nullptr;
    GuiButton* productButton = nullptr;
    static inline std::array<char, TimerTextLimit + 1> sharedCountdown{};
};
