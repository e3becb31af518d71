#pragma once
// The in-game store of in-app products, drawn over the running game: four pages of product
// cards chosen by four kind tabs, a featured offer (the first available pack, else a random
// available product), a free-cash button while the host has an offer ready, and a loading or
// no-connection message while the store has sent no item list. The gameplay state opens,
// updates and draws it outside the menu stack.
#include "gui/Menu.h"

#include <array>
#include <cstdint>
#include <string>

class GuiButton;
class GuiList;

class ProductStoreMenu : public Menu {
public:
    static constexpr int32_t Id = 17;
    static constexpr int32_t LevelIndex = 18;
    static constexpr int32_t CardLevelIndex = 32;
    static constexpr int32_t KindCount = 4;
    static constexpr int32_t CellsPerPage = 6;
    static constexpr int32_t NoKind = -1;
    // Page elements.
    static constexpr int32_t ProductList = 8;
    static constexpr int32_t FeaturedTitle = 10;
    static constexpr int32_t LeaveButton = 11;
    static constexpr int32_t LeaveButtonOverMenu = 14;
    static constexpr int32_t FeaturedBuy = 18;
    static constexpr int32_t FreeCashContainer = 20;
    static constexpr int32_t FeaturedMessage = 22;
    // Card elements.
    static constexpr int32_t CardIcon = 1;
    static constexpr int32_t CardDiscountBadge = 2;
    static constexpr int32_t CardTexts = 4;
    static constexpr int32_t CardDiscount = 6;
    static constexpr int32_t CardBuy = 8;
    // Texts and looks.
    static constexpr int32_t TabText = 608;
    static constexpr int32_t FreeCashText = 700;
    static constexpr int32_t FreeCashButtonText = 759;
    static constexpr int32_t DiscountText = 738;
    static constexpr int32_t LoadingText = 676;
    static constexpr int32_t OfflineText = 765;
    static constexpr int32_t TabFace = 1486;
    static constexpr int32_t TabPressedFace = 1000;
    static constexpr int32_t TabHighlightFace = 1495;
    static constexpr int32_t CloseValue = -1;
    // The tracking context of the store's purchases.
    static constexpr int32_t PurchaseContext = 11727;
    // Longest card label (price, amount, discount) in characters.
    static constexpr size_t LabelLimit = 9;
    static constexpr int32_t FeaturedDraws = 50;
    static constexpr uint32_t DimColour = 0x44000000u;

    ProductStoreMenu() : Menu(Id, LevelIndex) {}

    void CreatePage() override;
    // Rebuilds the cards, the featured offer and the free-cash button.
    void BuildProductList();
    // Shows the page of that kind (0 .. 3) and highlights its tab.
    void SelectKindPage(int32_t kind);
    // 1 when the store is to close, else 0.
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;

    int32_t GetCurrentKind() const { return currentKind; }
    int32_t GetPendingKind() const { return pendingKind; }
    int32_t GetBuildCount() const { return buildCount; }
    // The featured product's index, -1 without a featured offer.
    int32_t GetFeaturedProduct() const { return featured; }
    bool IsSoundPaused() const { return soundPaused; }
    GuiButton* GetTab(int32_t kind) const;
    GuiButton* GetFreeCashButton() const { return freeCash; }
    GuiList* GetList() const;

    // The label cut to its longest length, at a character boundary.
    static std::string CutLabel(const std::string& text);

private:
    void AddCard(GuiList& list, int32_t row, int32_t position);
    void AddEmptyCell(GuiList& list) const;
    bool ShowPack(int32_t row);
    void ShowRandomProduct(const std::array<int32_t, 28>& positions);
    void AddFeaturedBuyButton(int32_t row);
    void Buy(int32_t row) const;
    void PauseSound();
    void RestoreSound();
    void FollowList(int32_t shownPage);
    static bool IsMenuUnderTop();

    std::array<GuiButton*, KindCount> tabs{};
    GuiButton* freeCash = nullptr;
    int32_t currentKind = NoKind;
    int32_t pendingKind = 0;
    int32_t featured = -1;
    int32_t buildCount = 0;
    bool soundPaused = false;
};
