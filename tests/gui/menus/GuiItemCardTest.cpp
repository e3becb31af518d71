/*
 * Drives an item card through setup, per-step updates and clicks, and checks which elements show,
 * what their texts say and which requests arrive at the inventory menu. The fixture lays out a
 * small menu page and a card level in memory, and the card asks a fake, through a static pointer,
 * about ownership, discounts, the free timer and the player's level. A test therefore fills the
 * fake and a Content first and calls Setup after that; the free timer is then read again in
 * Update. Clicks pass through the test bed's event queue into Update, and the menu's pending
 * fields are where they come out.
 */
#include "gui/hud/GuiItemCard.h"
#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceLevel.h"
#include "gui/hud/ItemCardFacts.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "store/IAPCatalogue.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tools/lib/ItemCardLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Card = GuiItemCard;
// The step given to Update. It does not run down the fake's leftMs, so a test moves the free timer
// by setting that field itself.
constexpr int32_t StepMs = 40;
// First frames of the two digit strips: digit d is frame base + d, so a tens digit of 2 is frame
// 102. The bases lie 100 apart so that a digit taken from the wrong strip cannot match by chance.
constexpr int16_t TensFrame = 100;
constexpr int16_t UnitsFrame = 200;
// The inventory entry that Priced puts in a card's content. The fake's maps are keyed by it, and
// the buttons are expected to carry it as their value.
constexpr int32_t Entry = 3;

// Answers from plain fields that a test fills in. An entry that was never set reads as none owned,
// no discount and no free period.
class FakeFacts : public ItemCardFacts {
public:
    int32_t GetOwnedCount(int32_t entry) const override {
        auto found = owned.find(entry);
        return found == owned.end() ? 0 : found->second;
    }
    bool HasFreePeriod(int32_t entry) const override { return freePeriod.count(entry) > 0; }
    float GetDiscount(int32_t entry) const override {
        auto found = discounts.find(entry);
        return found == discounts.end() ? 0 : found->second;
    }
    // Returns true when the wait is over and then leaves h, m and s untouched, so a caller may
    // read them only after false. 3725000 ms is 3725 s: 3725 / 3600 = 1 hour, 3725 / 60 = 62 and
    // 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds. The entry is ignored, so cards in one test share
    // one timer.
    bool GetFreeTimeLeft(int32_t, int32_t& h, int32_t& m, int32_t& s) override {
        if (leftMs <= 0) return true;
        const int32_t seconds = leftMs / 1000;
        h = seconds / 3600;
        m = seconds / 60 % 60;
        s = seconds % 60;
        return false;
    }
    int32_t GetPlayerLevel() const override { return level; }

    std::map<int32_t, int32_t> owned;
    std::map<int32_t, float> discounts;
    std::set<int32_t> freePeriod;
    int32_t leftMs = 0;
    int32_t level = 0;
};

// The texts of the group element's text boxes.
std::vector<std::string> Texts(const GuiPage& page, int32_t record) {
    std::vector<std::string> texts;
    const auto* group = dynamic_cast<const GuiGroup*>(page.GetElement(record));
    // An absent record and an element that is not a group both end here with an empty list. A box
    // without text still adds "", so {} means no box and {""} means an empty box; tests rely on
    // that difference.
    if (!group) return texts;
    for (const GuiElement* child : group->GetChildren())
        if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
            texts.emplace_back(box->GetText() ? box->GetText() : "");
    return texts;
}

class GuiItemCardTest : public ::testing::Test {
protected:
    GuiItemCardTest() {
        MenuLayout& menuPage = bed.layouts[InventoryMenu::LevelIndex];
        menuPage.Panel(0, 0, 400, 300);
        // Fillers for records 1 to MenuCountdownPanel - 1. They push the next panel to the index
        // MenuCountdownPanel, and the group after it is what the timer test finds as
        // MenuSharedCountdown. Adding or removing a record here shifts both.
        for (int32_t r = 1; r < Card::MenuCountdownPanel; ++r) menuPage.Sprite(0);
        menuPage.Panel(0, 0, 400, 300);
        menuPage.Group();
        menuPage.Sprite(0);
        bed.texts.SetText(0, Card::LevelRequiredText, "Level %d");
        bed.texts.SetText(0, Card::CoinPriceText, "%s coins");
        bed.texts.SetText(0, Card::CashPriceText, "%s cash");
        bed.texts.SetText(0, Card::CountdownText, "Free in");
        bed.texts.SetText(0, Card::UnnamedText, "Unnamed");
        bed.texts.SetText(0, 900, "Rifle");
        bed.texts.SetText(0, 901, "Shoots far");
        // Comes after the page and the texts are filled in; the test that changes texts later
        // calls Start again.
        bed.Start();
        layoutBytes = BuildItemCardLayout(
            {{Card::DiscountTens, TensFrame}, {Card::DiscountUnits, UnitsFrame}});
        MemoryStream stream(layoutBytes.data(), uint32_t(layoutBytes.size()),
                            PooledString("card.level"));
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // parse is reported and the set-up goes on.
        EXPECT_TRUE(cardLevel.Parse(stream));
        card.BuildFromLevel(&cardLevel);
        // The pointer is static, so the extra cards that tests build beside the member card read
        // the same fake.
        Card::facts = &facts;
    }
    // The body runs before the members are destroyed, so the static pointer is cleared while the
    // fake still exists and no later test sees a dead object.
    ~GuiItemCardTest() override { Card::facts = nullptr; }

    // Content with just prices and entry set; a test then changes the field it is about. Tests
    // pass 0 for a currency the item has no price in.
    static Card::Content Priced(int32_t coins, int32_t cash) {
        Card::Content content;
        content.coinPrice = coins;
        content.cashPrice = cash;
        content.entry = Entry;
        return content;
    }
    bool Shown(int32_t record) const {
        // A missing element and a hidden one both give false, so EXPECT_FALSE(Shown(r)) does not
        // prove that the record exists.
        const GuiElement* element = card.GetElement(record);
        return element && element->IsVisible();
    }
    bool MenuShown(int32_t record) const {
        const GuiElement* element = bed.Element(InventoryMenu::Id, record);
        return element && element->IsVisible();
    }
    InventoryMenu& Menu() { return bed.Get<InventoryMenu>(); }
    // The card's update with the element clicked this step.
    void Click(GuiElement* element) {
        // Cleared before, so that this click is the step's one event, and again after the update,
        // so that the next Update does not serve it a second time.
        bed.menus->ClearEvents();
        bed.menus->PushEvent(element);
        card.Update(StepMs, 0, 0);
        bed.menus->ClearEvents();
    }

    // The card is declared last and so destroyed first, while the level it was built from, the
    // level's bytes and the bed are still there.
    MenuTestBed bed;
    std::vector<uint8_t> layoutBytes;
    InterfaceLevel cardLevel;
    FakeFacts facts;
    Card card;
};

TEST_F(GuiItemCardTest, ALockedCardShowsTheLevelAndItsPriceButNoBuyButton) {
    facts.level = 5;
    Card::Content content = Priced(250, 0);
    content.requiredLevel = 10;
    card.Setup(900, 901, content);
    EXPECT_TRUE(card.IsLocked());
    EXPECT_TRUE(Shown(Card::LockedMark));
    // Levels count from zero inside and from one on screen, so a required level of 10 reads "Level
    // 11".
    EXPECT_EQ(Texts(card, Card::LevelTextPanel), std::vector<std::string>{"Level 11"});
    EXPECT_EQ(Texts(card, Card::LockedPricePanel), std::vector<std::string>{"250 coins"});
    EXPECT_EQ(card.GetCoinButton(), nullptr);
    const auto* main = dynamic_cast<const GuiButton*>(card.GetElement(Card::MainButton));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetCurrentBase(), Card::LockedFace);
    EXPECT_EQ(main->value, Entry);
    EXPECT_EQ(Texts(card, Card::NamePanelWithDescription), std::vector<std::string>{"Rifle"});
    EXPECT_EQ(Texts(card, Card::DescriptionPanel), std::vector<std::string>{"Shoots far"});
    EXPECT_FALSE(Shown(Card::NoDescriptionMark));

    // With one owned it is not locked and gets its coin button.
    Card owned;
    owned.BuildFromLevel(&cardLevel);
    // Ownership is looked up by content.entry during Setup, so it has to be set before that call.
    // The same content that locked the first card leaves this one open.
    facts.owned[Entry] = 1;
    owned.Setup(900, 901, content);
    EXPECT_FALSE(owned.IsLocked());
    EXPECT_FALSE(owned.GetElement(Card::LockedMark)->IsVisible());
    ASSERT_NE(owned.GetCoinButton(), nullptr);
    EXPECT_STREQ(owned.GetCoinButton()->GetLabel(), "250 coins");
    EXPECT_EQ(owned.GetCoinButton()->value, Entry);
    EXPECT_FALSE(owned.GetElement(Card::PricePanelA)->IsVisible());
}

TEST_F(GuiItemCardTest, IconsFromTheSecondSheet) {
    struct Case {
        int32_t icon;
        bool bank;
        int32_t sheet, frame;
    };
    // Icon 80 without the bank flag lands on the second sheet as frame 1, 79 lower than its
    // number. With the flag, icon 1 is already that sheet's own frame and stays 1. Icon 7 stays on
    // sheet 0 as frame 7.
    const Case cases[] = {
        {80, false, Card::SecondSheet, 1}, {1, true, Card::SecondSheet, 1}, {7, false, 0, 7}};
    for (const Case& c : cases) {
        Card fresh;
        fresh.BuildFromLevel(&cardLevel);
        Card::Content content = Priced(0, 0);
        content.icon = c.icon;
        content.bank = c.bank;
        // NoText as the description makes the card use its layout without one, where the icon is
        // element 6 and element 5 stays hidden.
        fresh.Setup(900, Card::NoText, content);
        const auto* icon = dynamic_cast<const GuiSprite*>(fresh.GetElement(6));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->IsVisible());
        EXPECT_FALSE(fresh.GetElement(5)->IsVisible()); // the one with a description
        EXPECT_EQ(icon->GetSpriteIndex(), c.sheet) << c.icon;
        EXPECT_EQ(icon->frame, c.frame) << c.icon;
        EXPECT_TRUE(fresh.GetElement(Card::NoDescriptionMark)->IsVisible());
    }
}

TEST_F(GuiItemCardTest, DiscountDigitsRoundTheUnits) {
    struct Case {
        float percent;
        int32_t tens, units;
        bool tensShown;
    };
    // 9.7 is the carry case: it rounds to 10, so the tens become 1 and the units 0, not a units
    // digit of 10. 5 hides the tens but still gives them frame 100. 25.4 comes last, on the same
    // card, so the tens must also come back after being hidden.
    const Case cases[] = {
        {25.6f, 2, 6, true}, {9.7f, 1, 0, true}, {5, 0, 5, false}, {25.4f, 2, 5, true}};
    for (const Case& c : cases) {
        card.ShowDiscount(c.percent);
        const auto* tens = dynamic_cast<const GuiSprite*>(card.GetElement(Card::DiscountTens));
        const auto* units = dynamic_cast<const GuiSprite*>(card.GetElement(Card::DiscountUnits));
        ASSERT_TRUE(tens && units);
        EXPECT_TRUE(Shown(Card::DiscountBadge));
        EXPECT_EQ(tens->frame, TensFrame + c.tens) << c.percent;
        EXPECT_EQ(units->frame, UnitsFrame + c.units) << c.percent;
        EXPECT_EQ(tens->IsVisible(), c.tensShown) << c.percent;
    }
    // The entry item's discount shows on a card without a product.
    Card fresh;
    fresh.BuildFromLevel(&cardLevel);
    // Set before Setup. Neither Update nor ShowDiscount is called on this card, so Setup itself
    // has to bring up the badge.
    facts.discounts[Entry] = 30;
    fresh.Setup(900, 901, Priced(10, 0));
    EXPECT_TRUE(fresh.GetElement(Card::DiscountBadge)->IsVisible());
}

TEST_F(GuiItemCardTest, TheFreeTimerCountsDownThenOffersTheClaim) {
    facts.freePeriod.insert(Entry);
    facts.owned[Entry] = 1;
    facts.leftMs = 3725000;
    card.Setup(900, 901, Priced(40, 0));
    ASSERT_NE(card.GetTimerBox(), nullptr);
    ASSERT_NE(card.GetCoinButton(), nullptr);
    card.Update(StepMs, 0, 0);
    // The box holds the countdown text, a line break and the time with two digits for each part.
    EXPECT_STREQ(card.GetTimerText(), "Free in\n01:02:05");
    EXPECT_TRUE(card.GetTimerBox()->IsVisible());
    EXPECT_FALSE(Shown(Card::ClaimButton));
    EXPECT_TRUE(MenuShown(Card::MenuCountdownPanel));
    // A second timed card replaces the menu page's countdown box.
    Card second;
    second.BuildFromLevel(&cardLevel);
    second.Setup(900, 901, Priced(40, 0));
    const auto* shared =
        dynamic_cast<const GuiGroup*>(bed.Element(InventoryMenu::Id, Card::MenuSharedCountdown));
    ASSERT_NE(shared, nullptr);
    // One child, not two: the first card's box has left the group. The menu's pointer must follow
    // to the new box, or it would still name the replaced one.
    EXPECT_EQ(shared->GetChildren().size(), 1u);
    EXPECT_EQ(Menu().sharedCountdownBox, shared->GetChildren()[0]);

    // Makes GetFreeTimeLeft return true, and the next Update swaps the timer and the coin button
    // for the claim button.
    facts.leftMs = 0;
    card.Update(StepMs, 0, 0);
    EXPECT_TRUE(Shown(Card::ClaimButton));
    EXPECT_FALSE(card.GetCoinButton()->IsVisible());
    EXPECT_FALSE(card.GetTimerBox()->IsVisible());

    // A claim asks the menu for the free item and marks the card selected.
    Click(card.GetElement(Card::ClaimButton));
    // A claim travels as an ordinary buy request; the FreeClaim currency is what sets it apart
    // from a paid one.
    EXPECT_TRUE(Menu().pendingBuy);
    EXPECT_EQ(Menu().selection, Entry);
    EXPECT_EQ(Menu().currency, Card::FreeClaim);
    // The fake still reports the wait as over, so it is the click that hides the button, within
    // the same Update.
    EXPECT_FALSE(Shown(Card::ClaimButton));
}

TEST_F(GuiItemCardTest, OwnedCardsShowNoPricesAndNoBuyButtons) {
    Card::Content content = Priced(0, 30);
    // The equip flag alone makes this card an owned one; the fake's owned map stays empty.
    content.flags.equip = true;
    content.count = 2;
    card.Setup(900, 901, content);
    EXPECT_EQ(card.GetCashButton(), nullptr);
    EXPECT_EQ(card.GetCoinButton(), nullptr);
    EXPECT_TRUE(Texts(card, Card::LockedPricePanel).empty());
    EXPECT_EQ(Texts(card, Card::CountPanel), std::vector<std::string>{"x2"});
    EXPECT_TRUE(Shown(Card::CountMark));
    // Selected, the equip action shows; in use, it does not.
    card.MarkSelected();
    // With just the equip flag set, selecting the card brings up that action and leaves the use
    // action hidden.
    EXPECT_TRUE(Shown(Card::EquipAction));
    EXPECT_FALSE(Shown(Card::UseAction));

    // Without flags a cash price gets its button in element 14.
    Card buyable;
    buyable.BuildFromLevel(&cardLevel);
    buyable.Setup(900, 901, Priced(0, 30));
    ASSERT_NE(buyable.GetCashButton(), nullptr);
    EXPECT_STREQ(buyable.GetCashButton()->GetLabel(), "30 cash");
}

TEST_F(GuiItemCardTest, ClicksBecomeRequestsWithTheCardsValue) {
    Card::Content content = Priced(15, 0);
    card.Setup(900, 901, content);
    Click(card.GetCoinButton());
    // Nothing serves the menu's requests here, so the flags pile up and can be checked together at
    // the end. The selection and currency must also survive the later clicks, the close button
    // included.
    for (int32_t action : {Card::DiscardAction, Card::UseAction, Card::EquipAction,
                           Card::UpgradeAction, Card::CloseButton})
        Click(card.GetElement(action));
    const InventoryMenu& menu = Menu();
    EXPECT_TRUE(menu.pendingBuy && menu.pendingDiscard && menu.pendingUse && menu.pendingEquip &&
                menu.pendingUpgrades && menu.pendingClose);
    EXPECT_EQ(menu.selection, Entry);
    EXPECT_EQ(menu.currency, Card::Coins);
    const auto sounds = bed.TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), InventoryMenu::DiscardSound), sounds.end());

    // The main button selects the card.
    Click(card.GetElement(Card::MainButton));
    const auto* main = dynamic_cast<const GuiButton*>(card.GetElement(Card::MainButton));
    EXPECT_EQ(main->GetState(), GuiButton::Selected);

    // In popup mode buying and using go to the popup.
    Popup popup;
    // The earlier clicks left both flags set; without this reset the check below would fail
    // whatever popup mode does.
    Menu().pendingBuy = Menu().pendingUse = false;
    card.popupMode = true;
    Click(card.GetCoinButton());
    Click(card.GetElement(Card::UseAction));
    EXPECT_FALSE(Menu().pendingBuy || Menu().pendingUse);
}

TEST_F(GuiItemCardTest, AProductGetsItsStorePriceButtonAndBadge) {
    IAPCatalogueEntry product;
    product.price = 3;
    product.priceFormat = "USD %s";
    product.bonusPercent = 20;
    Card::Content content = Priced(0, 0);
    content.product = &product;
    card.Setup(900, 901, content);
    ASSERT_NE(card.GetProductButton(), nullptr);
    const std::string label = card.GetProductButton()->GetLabel();
    // rfind with position 0 matches only at the start, so this asks for the prefix and leaves open
    // how the price's decimals are written.
    EXPECT_EQ(label.rfind("USD 3", 0), 0u) << label;
    EXPECT_TRUE(Shown(Card::DiscountBadge)); // the product's own discount
    Click(card.GetProductButton());
    EXPECT_TRUE(Menu().pendingBuy);
    // A store product goes out with the Coins currency although its content has no coin price, so
    // the currency alone does not identify a store purchase.
    EXPECT_EQ(Menu().currency, Card::Coins);

    // A store price format too long for the button's text gives an empty label.
    product.priceFormat = "%s in the currency of a very distant land";
    Card wordy;
    wordy.BuildFromLevel(&cardLevel);
    // The content points to the product, so the new format reaches this card without filling the
    // content again.
    wordy.Setup(900, 901, content);
    ASSERT_NE(wordy.GetProductButton(), nullptr);
    EXPECT_TRUE(wordy.GetProductButton()->GetLabel() == nullptr ||
                std::string(wordy.GetProductButton()->GetLabel()).empty());
}

TEST_F(GuiItemCardTest, HostileTextsAreRefusedNotFormatted) {
    // Formats with conversions the card does not supply, and a price too long for its text.
    bed.texts.SetText(0, Card::LevelRequiredText, "%s%s%n");
    // The conversion itself fits, but with 99 filled in the text is 35 characters long, more than
    // the card's price text takes.
    bed.texts.SetText(0, Card::CoinPriceText, "%s and a great many more characters");
    bed.Start();
    facts.level = 0;
    Card::Content content = Priced(99, 0);
    content.requiredLevel = 3;
    card.Setup(900, 901, content);
    EXPECT_TRUE(card.IsLocked());
    // The level is a number: printf would read it as a pointer for %s, and %n writes to memory, so
    // the format has to be turned down before any formatting. The box is still made, with an empty
    // text, hence {""} and not {}.
    EXPECT_EQ(Texts(card, Card::LevelTextPanel), std::vector<std::string>{""});
    EXPECT_EQ(Texts(card, Card::LockedPricePanel), std::vector<std::string>{""});
}

TEST_F(GuiItemCardTest, TheFreeCashCardShowsItsOwnElements) {
    // Called on a card that was built but never set up, so the entry and the visible elements come
    // from this call alone.
    card.ResetBadges(Entry);
    EXPECT_EQ(card.value, Entry);
    EXPECT_EQ(card.GetElement(Card::MainButton)->value, Entry);
    for (int32_t r : {67, 70, 73}) EXPECT_TRUE(Shown(r)) << r;
    // 5 and 6 are the two icon sprites, with and without a description; neither may show, which
    // agrees with NoIcon below.
    for (int32_t r : {5, 6, 8, 11, 29, 60, 63, 23}) EXPECT_FALSE(Shown(r)) << r;
    EXPECT_EQ(card.GetIcon(), Card::NoIcon);
}

} // namespace
