/*
 * Drives the product store menu through its real update and touch path and checks what it shows,
 * what it buys and how it closes. A fixture fills the layouts and texts, starts the menu bed and
 * puts a recording billing backend behind the catalogue. Arrive then plays the store's answer: it
 * hands over an item list, lets the catalogue take it in and has the menu build its cards. Tests
 * read the built elements back or tap them, and compare the product ids that reached the backend.
 * The product table, the hand-over and the installed services outlive a single test, so the
 * fixture resets them at both ends.
 */
#include "gui/menus/ProductStoreMenu.h"
#include "app/android/AndroidBillingBackend.h"
#include "app/game/GameStoreServices.h"
#include "engine/core/Random.h"
#include "engine/core/TextTable.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "store/IAPCatalogue.h"
#include "store/IAPProductTable.h"
#include "store/InAppPurchaseMgr.h"
#include "store/StoreHandOver.h"
#include "tests/gui/menus/StoreMenusFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using store_fixture::GroupAt;
using store_fixture::StoreRecordingServices;

constexpr int32_t StepMs = 40;
// Product rows double as buy values and as offsets for titles and amounts. Rows 6 to 11 are the
// cash page, 12 to 16 and 17 to 21 fill the next two pages, and the packs from 22 on have no card
// in the list.
constexpr int32_t FirstCashRow = 6;
constexpr int32_t FirstPackRow = 22;

// The game's services, online and without the host's toasts.
struct OnlineStore : GameStoreServices {
    bool IsInternetAvailable() override { return true; }
    void RebuildScreens() override {}
    void ShowToast(int32_t) override {}
};

// Billing that never answers: a request for the item list is dropped, so products arrive only when
// a test calls Arrive, and a purchase leaves just its product id behind. The vector is pointed at,
// not owned, and has to outlive the backend.
struct BuyingBackend : AndroidBillingBackend {
    std::vector<std::string>* bought;
    explicit BuyingBackend(std::vector<std::string>* bought) : bought(bought) {}
    void RequestItemList(ListHandler, ErrorHandler) override {}
    void Buy(const char* productId) override { bought->push_back(productId); }
};

// Each test starts with an entered store and a catalogue but no products; the amounts stay at 0
// until Arrive is called.
class ProductStoreMenuTest : public ::testing::Test {
protected:
    ProductStoreMenuTest() {
        store_fixture::StoreLayout(bed.layouts[ProductStoreMenu::LevelIndex]);
        store_fixture::CardLayout(bed.layouts[ProductStoreMenu::CardLevelIndex]);
        for (int32_t id = 2100; id < 2122; ++id)
            bed.texts.SetText(0, uint16_t(id), "title " + std::to_string(id));
        // The doubled percent sign prints as one, so a bonus of 25 reads "-25%".
        bed.texts.SetText(0, ProductStoreMenu::DiscountText, "-%d%%");
        for (int32_t id : {376, 382, 353, 374})
            bed.texts.SetText(0, uint16_t(id), "get %s " + std::to_string(id));
        // The raw pointer is taken before ownership moves to MenuServices; the tests use it
        // afterwards to set flags and read counters.
        auto owned = std::make_unique<StoreRecordingServices>();
        services = owned.get();
        bed.services = services;
        MenuServices::Install(std::move(owned));
        // The product table is shared by all tests in the process, so amounts left by an earlier
        // one would make products look available here.
        for (IAPProduct& product : IAPProducts()) product.amount = 0;
        StoreHandOver::Get().Clear();
        StoreServices::Install(std::make_unique<OnlineStore>());
        // The lambda holds this fixture's address, which is why the destructor has to take the
        // factory out again.
        InAppPurchaseMgr::SetBackendFactory(
            [this] { return std::make_unique<BuyingBackend>(&bought); });
        bed.Start();
        catalogue = std::make_unique<IAPCatalogue>(bed.dir.Path());
        catalogue->RefreshPrices();
        Store().SetState(Menu::Entering); // as the gameplay state opens it
    }
    // The catalogue goes first, while the services and the factory it was made under are still
    // installed. The shared state is emptied after that, for the next test.
    ~ProductStoreMenuTest() override {
        catalogue.reset();
        InAppPurchaseMgr::SetBackendFactory(nullptr);
        StoreServices::Install(nullptr);
        StoreHandOver::Get().Clear();
        for (IAPProduct& product : IAPProducts()) product.amount = 0;
    }

    ProductStoreMenu& Store() { return bed.Get<ProductStoreMenu>(); }
    // The store's item list: every row listed with amount 100 + row, but the unlisted rows.
    void Arrive(const std::vector<int32_t>& unlisted = {}) {
        ConsumableList list;
        for (int32_t row = 0; row < IAPProductCount; ++row) {
            // A row left out of the list keeps the amount 0 from the constructor, and the menu
            // treats it as unavailable. A listed row 8 gets the amount 108 and the price 1.5 + 8 =
            // 9.5.
            if (std::find(unlisted.begin(), unlisted.end(), row) != unlisted.end()) continue;
            list[IAPProducts()[row].contentId] = {"t", "", "%s$", 1.5f + float(row), 0, 100 + row};
        }
        // The list has to lie in the hand-over before the catalogue is told of it, and the cards
        // are built last, from the amounts the catalogue has stored.
        StoreHandOver::Get().PushItemList(list);
        catalogue->OnItemListReceived();
        // Only the first unlisted row is compared with 0, so a caller that leaves out row 0 must
        // put it first, as AllBut does with its rising order. A failed assertion returns from this
        // helper before the build, but the calling test goes on.
        ASSERT_EQ(IAPProducts()[0].amount, unlisted.empty() || unlisted[0] != 0 ? 100 : 0);
        Store().BuildProductList();
    }
    // The rows outside first to last, to be passed to Arrive as unlisted: AllBut(6, 6) leaves row
    // 6 as the one available product.
    std::vector<int32_t> AllBut(int32_t first, int32_t last) {
        std::vector<int32_t> rows;
        for (int32_t row = 0; row < IAPProductCount; ++row)
            if (row < first || row > last) rows.push_back(row);
        return rows;
    }
    GuiList& List() { return *Store().GetList(); }
    // A cell's buy value, -1 for an empty cell.
    int32_t CellValue(size_t cell) {
        // An empty cell gives -1 and a card without a buy button gives -2, so a failed comparison
        // tells the two apart. A cell beyond the list throws.
        const auto* card = dynamic_cast<const GuiPage*>(List().GetDisplay().at(cell));
        if (!card || card->GetElementCount() == 0) return -1;
        const auto* buy =
            dynamic_cast<const GuiGroup*>(card->GetElement(ProductStoreMenu::CardBuy));
        return buy && !buy->GetChildren().empty() ? buy->GetChildren()[0]->value : -2;
    }
    // A null group gives an empty list, so callers can pass the result of a cast or a lookup
    // directly.
    std::vector<std::string> Texts(const GuiGroup* group) {
        std::vector<std::string> texts;
        for (const GuiElement* child : group ? group->GetChildren() : std::vector<GuiElement*>{})
            if (child->GetType() == GuiElement::TextBoxType)
                texts.emplace_back(static_cast<const GuiTextBox*>(child)->GetText());
        return texts;
    }
    std::vector<std::string> PageTexts(int32_t number) {
        return Texts(GroupAt(bed, ProductStoreMenu::Id, number));
    }
    // For cells known to hold a page, since the cast is not checked; CellValue is the one that
    // copes with empty cells.
    const GuiPage& Card(size_t cell) {
        return *dynamic_cast<const GuiPage*>(List().GetDisplay().at(cell));
    }
    int32_t Update() {
        // The touches are brought up to date before the store runs, so events pushed since the
        // last step are seen in this one.
        bed.touches.Update();
        return Store().Update(StepMs);
    }
    // A tap on the button, through the store's own update.
    int32_t Tap(GuiButton* button) {
        Update(); // the page lays the button out
        const TouchRect& r = button->GetTouchRect();
        const auto x = int32_t((r.left + r.right) / 2), y = int32_t((r.top + r.bottom) / 2);
        bed.touches.PushTouchDown(5, x, y);
        Update();
        bed.touches.PushTouchUp(5, x, y);
        return Update();
    }
    // Gives the button the bed's standard size at x = 0, so that Tap has a known rectangle to aim
    // at, and returns it for use inside the call.
    GuiButton* Sized(GuiButton* button, float y = 250) {
        button->SetGeometry(0, y, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
        button->midH = MenuTestBed::ButtonHeight;
        return button;
    }
    // Null when the featured group holds no button, which is how a test sees that there is no
    // offer.
    GuiButton* FeaturedBuy() {
        auto buttons = store_fixture::SizedButtons(bed, ProductStoreMenu::Id,
                                                   ProductStoreMenu::FeaturedBuy, 250);
        return buttons.empty() ? nullptr : buttons[0];
    }

    // The bed is declared first and so destroyed last, after the catalogue that reads from its
    // directory path.
    MenuTestBed bed;
    StoreRecordingServices* services = nullptr;
    std::vector<std::string> bought;
    std::unique_ptr<IAPCatalogue> catalogue;
};

TEST_F(ProductStoreMenuTest, UnavailableProductsLeaveEmptyCellsAndEveryKindFillsOnePage) {
    // Rows 7 and 9 are missing, so the cash cards 6, 8, 10 and 11 close up and the two gaps move
    // to the end of the page.
    Arrive({FirstCashRow + 1, FirstCashRow + 3});
    // Four pages of six cells; products that are missing do not shorten the list.
    ASSERT_EQ(List().GetDisplay().size(), 24u);
    // Page 1 is the cash page: four cards, then two empty cells.
    std::vector<int32_t> cash;
    for (size_t cell = 6; cell < 12; ++cell) cash.push_back(CellValue(cell));
    EXPECT_EQ(cash, (std::vector<int32_t>{6, 8, 10, 11, -1, -1}));
    // Five products and one empty cell on the last two pages.
    for (size_t page : {2u, 3u}) {
        std::vector<int32_t> cells;
        for (size_t cell = 6 * page; cell < 6 * page + 6; ++cell) cells.push_back(CellValue(cell));
        // Page 2 starts at row 12 and page 3 at 12 + 5 = 17, each with five products for its six
        // cells.
        const auto first = int32_t(12 + 5 * (page - 2));
        EXPECT_EQ(cells,
                  (std::vector<int32_t>{first, first + 1, first + 2, first + 3, first + 4, -1}));
    }
}

TEST_F(ProductStoreMenuTest, ACardShowsItsKindsTitleIconAmountPriceAndDiscount) {
    Arrive();
    catalogue->SetBonusPercent(FirstCashRow + 2, 25);
    // Arrive built the cards before the bonus was set, so they are built again. Cell 8 is row 8:
    // title 2108, amount 108, price 9.5.
    Store().BuildProductList();
    const GuiPage& card = Card(8); // the third cash product
    EXPECT_EQ(Texts(dynamic_cast<const GuiGroup*>(card.GetElement(ProductStoreMenu::CardTexts))),
              (std::vector<std::string>{"title 2108", "108"}));
    EXPECT_EQ(dynamic_cast<const GuiSprite*>(card.GetElement(ProductStoreMenu::CardIcon))->frame,
              240);
    EXPECT_EQ(Texts(dynamic_cast<const GuiGroup*>(card.GetElement(ProductStoreMenu::CardDiscount))),
              std::vector<std::string>{"-25%"});
    EXPECT_TRUE(card.GetElement(ProductStoreMenu::CardDiscountBadge)->IsVisible());
    const auto* buy = dynamic_cast<const GuiGroup*>(card.GetElement(ProductStoreMenu::CardBuy));
    EXPECT_STREQ(static_cast<const GuiButton*>(buy->GetChildren()[0])->GetLabel(), "9.50 $");
    // Without a discount the badge goes.
    EXPECT_FALSE(Card(9).GetElement(ProductStoreMenu::CardDiscountBadge)->IsVisible());
}

TEST_F(ProductStoreMenuTest, LabelsAreCutAtNineCharacters) {
    // The last case has ten characters in 14 bytes, as each euro sign takes three. Nine characters
    // are kept, which is 11 bytes, so the limit counts characters and never splits one. The
    // literals are written in pieces because a hex escape would otherwise swallow the digits after
    // it.
    struct Case {
        std::string text, cut;
    } cases[] = {
        {"", ""},
        {"123456789", "123456789"},
        {"1234567890", "123456789"},
        {"\xE2\x82\xAC"
         "12345678"
         "\xE2\x82\xAC",
         "\xE2\x82\xAC"
         "12345678"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProductStoreMenu::CutLabel(c.text), c.cut) << c.text;
}

TEST_F(ProductStoreMenuTest, HostileLocalisedFormatsLeaveTheirTextOut) {
    // A discount is a whole number, but %s would read it as a pointer and %n would write through
    // one. Formats that do not fit their arguments must be left out, not printed.
    bed.texts.SetText(0, ProductStoreMenu::DiscountText, "%s%n");
    bed.texts.SetText(0, 376, "%d%s%n");
    // The bed has already started, so the changed texts are saved and the table is loaded again
    // for the menu to see them.
    ASSERT_TRUE(bed.texts.Save(bed.dir.File("texts")));
    ASSERT_TRUE(bed.textTable->Load(0));
    // With row 6 as the one available product, the featured offer is certain to be the one whose
    // message uses text 376.
    Arrive(AllBut(FirstCashRow, FirstCashRow));
    catalogue->SetBonusPercent(FirstCashRow, 30);
    Store().BuildProductList();
    const GuiPage& card = Card(6);
    EXPECT_TRUE(
        Texts(dynamic_cast<const GuiGroup*>(card.GetElement(ProductStoreMenu::CardDiscount)))
            .empty());
    EXPECT_FALSE(card.GetElement(ProductStoreMenu::CardDiscountBadge)->IsVisible());
    EXPECT_EQ(Store().GetFeaturedProduct(), FirstCashRow);
    EXPECT_TRUE(PageTexts(ProductStoreMenu::FeaturedMessage).empty());
}

TEST_F(ProductStoreMenuTest, TabButtonsNeverBuy) {
    Arrive();
    Update();
    GuiButton* tab = Store().GetTab(1);
    // None of these is one of the four kinds 0 to 3, but 4 and 12 are valid product rows, so a tab
    // handled like a buy button would show up as a purchase.
    for (int32_t value : {4, 12, -7}) {
        tab->value = value;
        Tap(Sized(tab));
    }
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(Store().GetCurrentKind(), 0);
    tab->value = 1; // the taps did land
    Tap(tab);
    EXPECT_EQ(Store().GetCurrentKind(), 1);
}

TEST_F(ProductStoreMenuTest, TheFirstAvailablePackIsFeaturedWithoutARandomDraw) {
    World world;
    auto* inventory = new Inventory(); // the world owns it
    ItemDef packs[2];
    for (int32_t n = 0; n < 2; ++n) {
        packs[n].itemType = ItemDef::TypePack;
        // The packs take rows 23 and 24, so row 23 has to win as the first one.
        packs[n].packProductRow = FirstPackRow + 1 + n; // kinds 5 and 6
        packs[n].texts[ItemDef::NameText] = 2100 + n;
        inventory->AddEntry({&packs[n], 0});
    }
    Arrive();
    // The value that follows seed 9 is noted and the seed set again. If the build drew even one
    // random number, the next draw would no longer match. Arrive comes before this because it
    // builds the list too.
    RandomSeed(9);
    const int32_t expected = RandomNext();
    RandomSeed(9);
    Store().BuildProductList();
    EXPECT_EQ(Store().GetFeaturedProduct(), FirstPackRow + 1);
    EXPECT_EQ(RandomNext(), expected);
    // The title is the pack item's own name text, 2100, and not one counted from its product row.
    EXPECT_EQ(PageTexts(ProductStoreMenu::FeaturedTitle), std::vector<std::string>{"title 2100"});
    EXPECT_EQ(
        GroupAt(bed, ProductStoreMenu::Id, ProductStoreMenu::FeaturedBuy)->GetChildren().size(),
        1u);
}

TEST_F(ProductStoreMenuTest, WithoutAPackARandomCardProductIsFeatured) {
    // One available product leaves the random choice a single outcome, so no seed is needed. Row
    // 10 gives title 2110, and its amount 110 goes into "get %s 376".
    Arrive(AllBut(FirstCashRow + 4, FirstCashRow + 4));
    EXPECT_EQ(Store().GetFeaturedProduct(), FirstCashRow + 4);
    EXPECT_EQ(PageTexts(ProductStoreMenu::FeaturedTitle), std::vector<std::string>{"title 2110"});
    EXPECT_EQ(PageTexts(ProductStoreMenu::FeaturedMessage),
              std::vector<std::string>{"get 110 376"});
}

TEST_F(ProductStoreMenuTest, BeforeTheItemListThereIsNoFeaturedOffer) {
    Store().BuildProductList();
    EXPECT_EQ(Store().GetFeaturedProduct(), -1);
    EXPECT_EQ(FeaturedBuy(), nullptr);
    ASSERT_EQ(List().GetDisplay().size(), 24u);
    for (size_t cell = 0; cell < 24; ++cell) EXPECT_EQ(CellValue(cell), -1) << cell;
}

TEST_F(ProductStoreMenuTest, TheFeaturedButtonBuysWithTheStoresContext) {
    Arrive(AllBut(3, 3));
    // This step and the emptied sound list keep the tab's selection from being counted as part of
    // the tap.
    Update(); // the list's page selects its tab
    bed.TakeSounds();
    ASSERT_NE(FeaturedBuy(), nullptr);
    EXPECT_EQ(Tap(FeaturedBuy()), ProductStoreMenu::Running);
    EXPECT_EQ(bought, std::vector<std::string>{IAPProducts()[3].contentId});
    EXPECT_EQ(IAPCatalogue::GetLastPurchaseSource(), ProductStoreMenu::PurchaseContext);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_select"});
    // A value outside the products buys nothing.
    FeaturedBuy()->value = IAPProductCount;
    Tap(FeaturedBuy());
    EXPECT_EQ(bought.size(), 1u);
}

TEST_F(ProductStoreMenuTest, ACardBuysItsProductWithTheStoresContext) {
    Arrive();
    Store().SelectKindPage(1);
    // 50 steps of 40 ms give the slide two seconds to come to rest; until then the card's offsets
    // are still changing.
    for (int32_t n = 0; n < 50; ++n) Update(); // the list slides to the cash page
    const auto* buy = dynamic_cast<const GuiGroup*>(Card(7).GetElement(ProductStoreMenu::CardBuy));
    auto* button = static_cast<GuiButton*>(buy->GetChildren().at(0));
    // Only the size is set; the button keeps its own position within the card.
    button->SetGeometry(button->GetX(), button->GetY(), MenuTestBed::ButtonWidth,
                        MenuTestBed::ButtonHeight);
    button->midH = MenuTestBed::ButtonHeight;
    Update();
    // The card's buttons are touched where the list draws the card.
    const TouchRect& r = button->GetTouchRect();
    // The rectangle is relative to the card, so the card's offset is added to get the point on the
    // screen. Tap does not add it and would miss.
    const auto x = int32_t((r.left + r.right) / 2 + Card(7).offsetX);
    const auto y = int32_t((r.top + r.bottom) / 2 + Card(7).offsetY);
    bed.touches.PushTouchDown(5, x, y);
    Update();
    bed.touches.PushTouchUp(5, x, y);
    Update();
    EXPECT_EQ(bought, std::vector<std::string>{IAPProducts()[FirstCashRow + 1].contentId});
    EXPECT_EQ(IAPCatalogue::GetLastPurchaseSource(), ProductStoreMenu::PurchaseContext);
}

TEST_F(ProductStoreMenuTest, TabsMoveTheListAndDraggingTheListMovesTheTab) {
    Arrive();
    Store().SelectKindPage(0);
    bed.TakeSounds();
    EXPECT_EQ(Store().GetTab(0)->GetCurrentBase(), ProductStoreMenu::TabHighlightFace);
    Tap(Sized(Store().GetTab(2)));
    // Page, kind and tab faces change with the tap itself; the pending kind is cleared only after
    // the slide has settled.
    EXPECT_EQ(List().GetPage(), 2);
    EXPECT_EQ(Store().GetCurrentKind(), 2);
    EXPECT_EQ(Store().GetTab(2)->GetCurrentBase(), ProductStoreMenu::TabHighlightFace);
    EXPECT_EQ(Store().GetTab(0)->GetCurrentBase(), ProductStoreMenu::TabFace);
    for (int32_t n = 0; n < 50; ++n) Update(); // the slide settles; the pending kind goes
    EXPECT_EQ(Store().GetPendingKind(), ProductStoreMenu::NoKind);
    bed.TakeSounds();
    // Dragging leftwards turns the list to page 3, and the tab follows.
    bed.touches.PushTouchDown(9, 300, 150);
    Update();
    // Ten moves of 20 units with a step after each, so the list sees a steady drag of 200 units
    // and not one jump.
    for (int32_t x = 280; x >= 100; x -= 20) {
        bed.touches.PushTouchMove(9, x, 150);
        Update();
    }
    bed.touches.PushTouchUp(9, 100, 150);
    for (int32_t n = 0; n < 50; ++n) Update();
    EXPECT_EQ(List().GetPage(), 3);
    EXPECT_EQ(Store().GetCurrentKind(), 3);
    EXPECT_EQ(Store().GetTab(3)->GetCurrentBase(), ProductStoreMenu::TabHighlightFace);
    EXPECT_EQ(Store().GetTab(2)->GetCurrentBase(), ProductStoreMenu::TabFace);
    // One sound for the whole gesture: the tab is selected once, not at each step of the drag.
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_select"});
}

TEST_F(ProductStoreMenuTest, TheLeaveButtonFollowsTheMenuStack) {
    Store().BuildProductList();
    EXPECT_TRUE(bed.Element(ProductStoreMenu::Id, ProductStoreMenu::LeaveButton)->IsVisible());
    EXPECT_FALSE(
        bed.Element(ProductStoreMenu::Id, ProductStoreMenu::LeaveButtonOverMenu)->IsVisible());
    bed.menus->AddMenu(std::make_unique<Menu>(40, 0));
    bed.menus->AddMenu(std::make_unique<Menu>(41, 0));
    bed.menus->RequestPush(40);
    // A push is only a request and is carried out over the following steps, so the second one
    // waits until the first has gone through.
    for (int32_t n = 0; n < 3; ++n) bed.Step();
    bed.menus->RequestPush(41);
    for (int32_t n = 0; n < 3; ++n) bed.Step();
    ASSERT_EQ(bed.menus->GetTopIndex(), 1);
    // Which of the two leave buttons shows is settled during the build, so the list is built again
    // after the stack has changed.
    Store().BuildProductList();
    EXPECT_FALSE(bed.Element(ProductStoreMenu::Id, ProductStoreMenu::LeaveButton)->IsVisible());
    EXPECT_TRUE(
        bed.Element(ProductStoreMenu::Id, ProductStoreMenu::LeaveButtonOverMenu)->IsVisible());
}

TEST_F(ProductStoreMenuTest, CloseAndBackFinishTheStore) {
    Store().BuildProductList();
    Update();
    bed.TakeSounds();
    auto* leave =
        static_cast<GuiButton*>(bed.Element(ProductStoreMenu::Id, ProductStoreMenu::LeaveButton));
    EXPECT_EQ(Tap(Sized(leave)), ProductStoreMenu::Finished);
    EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_close"});
    services->backRequest = true;
    // The back request is used up by the update that answers it: the flag is down afterwards and
    // the next update reports Running again.
    EXPECT_EQ(Update(), ProductStoreMenu::Finished);
    EXPECT_FALSE(services->backRequest);
    EXPECT_EQ(Update(), ProductStoreMenu::Running);
    EXPECT_GT(services->hudTouchRuns, 0);
}

TEST_F(ProductStoreMenuTest, TheFreeCashOfferPausesTheSoundUntilTheStoreCloses) {
    services->freeCashReady = true;
    Store().BuildProductList();
    Store().SelectKindPage(1);
    ASSERT_NE(Store().GetFreeCashButton(), nullptr);
    // The tap builds the list again, so the button is fetched anew each time and no pointer to it
    // is kept.
    Tap(Sized(Store().GetFreeCashButton()));
    EXPECT_EQ(services->freeCashOffers, 1);
    EXPECT_TRUE(Store().IsSoundPaused());
    EXPECT_TRUE(bed.sounds.AreSoundsPaused());
    EXPECT_TRUE(bed.sounds.IsMusicPaused());
    // The rebuild must not throw the player back to the first page.
    EXPECT_EQ(Store().GetCurrentKind(), 1);
    ASSERT_NE(Store().GetFreeCashButton(), nullptr); // rebuilt
    services->backRequest = true;
    EXPECT_EQ(Update(), ProductStoreMenu::Finished);
    EXPECT_FALSE(Store().IsSoundPaused());
    EXPECT_FALSE(bed.sounds.AreSoundsPaused());
    EXPECT_FALSE(bed.sounds.IsMusicPaused());
    // Once the host has no offer, the button does nothing.
    services->freeCashReady = false;
    // The button is tapped with the offer withdrawn and the counter stays at 1, so readiness is
    // asked for at the tap and not just when the button is made.
    Tap(Sized(Store().GetFreeCashButton()));
    EXPECT_EQ(services->freeCashOffers, 1);
}

} // namespace

namespace {

// A layout without the store's elements: nothing is built, nothing breaks.
TEST(ProductStoreMenuLayoutTest, AMissingLayoutBuildsNothing) {
    // The bed is used without the fixture, so no store or card layout is filled in and each lookup
    // of an element has to cope with finding none.
    MenuTestBed bed;
    bed.Start();
    ProductStoreMenu& store = bed.Get<ProductStoreMenu>();
    store.SetState(Menu::Entering);
    store.BuildProductList();
    store.SelectKindPage(2);
    EXPECT_EQ(store.Update(StepMs), ProductStoreMenu::Running);
    EXPECT_EQ(store.GetList(), nullptr);
    EXPECT_EQ(store.GetTab(0), nullptr);
    // The chosen kind is kept even though there is no list to slide and no tab to light.
    EXPECT_EQ(store.GetCurrentKind(), 2);
    EXPECT_EQ(store.GetFeaturedProduct(), -1);
}

} // namespace
