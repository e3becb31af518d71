// The popup's kinds over the built level, each opened by its caller and drawn from the interface
// pack's popup page: its words, the texts it fills in, and a tap on a button, which does what
// the button is for.
#include "engine/core/TextTable.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/Interactible.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "online/tracking/TrackingManager.h"
#include "store/IAPProductTable.h"
#include "store/StoreHandOver.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records of the popup page: the buttons' boxes (a panel each, whose list holds the button) and
// the lists the kinds fill.
constexpr int32_t ShareButtonBox = 36, FacebookBox = 13, ShareCloseBox = 7;
constexpr int32_t SlotBuyBox = 196, SlotPriceList = 201;
constexpr int32_t ShortHeadingList = 146, PackAmountList = 166, StoreButtonBox = 169;
constexpr int32_t WeaponNameList = 58, WeaponIcon = 59, EquipmentBox = 63;
// A weapon's icon on the controls sheet.
constexpr int32_t WeaponIconFrame = 130;
constexpr int32_t NotificationsYesBox = 83, RateNeverBox = 101;
// The lists of the kinds' own words.
constexpr int32_t ShareTitleList = 5, BagFullList = 182, WeaponNeededList = 55,
                  NotificationsList = 78, RateList = 93;
// Texts the page shows.
constexpr int32_t ShareTitleText = 9800, FacebookText = 9801, EmailText = 9803;
constexpr int32_t BagFullText = 9805, NoCoinsText = 90, StoreText = 9807;
constexpr int32_t WeaponNeededText = 9808, NotificationsText = 9809, RateText = 9811;
constexpr int32_t EquipmentText = 130;
// The tracking events' types: a share, the notifications prompt's answer, the rating's.
constexpr int32_t ShareEvent = 13715, NotificationsEvent = 13717, RateEvent = 13718;
constexpr int32_t CoinsPackAmount = 500;
// "sharePopupTextID" among an item's texts.
constexpr int32_t BoughtTextKey = 9;

class GameDemoPopupKindsTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        popup = Popup::GetInstance();
        ASSERT_NE(popup, nullptr);
    }

    // Whether the kind shows its own words: the text in the list of a shown panel (a wrapped
    // text is drawn line by line).
    bool Says(int32_t list, int32_t text) const {
        const GuiElement* panel = popup->GetPage()->GetElement(list - 1);
        return panel && panel->IsVisible() && ListText(list) == Text(text);
    }
    // Whether the frame draws the line once the page has faded in.
    bool Shows(const std::string& text) {
        Frames(10);
        return DrawnInNextFrame(text).has_value();
    }
    static std::string Text(int32_t id) { return TextTable::GetInstance()->GetText(id); }
    // The text the kind put into one of the page's lists, or "" without one.
    std::string ListText(int32_t list) const {
        const auto* holder = dynamic_cast<const GuiList*>(popup->GetPage()->GetElement(list));
        if (!holder || holder->GetDisplay().empty()) return "";
        const auto* box = dynamic_cast<const GuiTextBox*>(holder->GetDisplay()[0]);
        return box && box->GetText() ? box->GetText() : "";
    }
    // A tap in the middle of a record's box, once the page has slid in.
    void TapRecord(int32_t record) {
        Frames(10);
        const GuiElement* box = popup->GetPage()->GetElement(record);
        ASSERT_NE(box, nullptr) << record;
        ASSERT_TRUE(box->IsVisible()) << record;
        Tap(int(box->GetX() + box->GetContentWidth() / 2), int(box->GetY() + box->GetHeight() / 2));
        Frames(2);
    }
    static int EventsOfType(int32_t type) {
        int count = 0;
        const std::string field = "\"type\" : " + std::to_string(type);
        for (const std::string& event : tralo::TrackingManager::GetInstance()->GetQueuedEvents())
            if (event.find(field) != std::string::npos) ++count;
        return count;
    }
    static ItemDef* ItemWithBoughtText() {
        for (const Inventory::Entry& entry : Inventory::GetInstance()->GetEntries())
            if (entry.item && entry.item->texts[BoughtTextKey] >= 0) return entry.item;
        return nullptr;
    }

    Popup* popup = nullptr;
};

TEST_F(GameDemoPopupKindsTest, TheBoughtItemsShareButtonOpensTheShareDialogWhoseChannelsShare) {
    ItemDef* item = ItemWithBoughtText();
    ASSERT_NE(item, nullptr);
    popup->ShowPurchaseShare(item);
    TapRecord(ShareButtonBox);
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_EQ(popup->GetKind(), Popup::KindShare);
    EXPECT_TRUE(Says(ShareTitleList, ShareTitleText));
    for (const int32_t text : {FacebookText, EmailText}) EXPECT_TRUE(Shows(Text(text))) << text;

    const int before = EventsOfType(ShareEvent);
    TapRecord(FacebookBox);
    EXPECT_EQ(EventsOfType(ShareEvent), before + 1) << "the share is reported";
    EXPECT_TRUE(popup->IsVisible()) << "the dialog stays for the other channels";
    TapRecord(ShareCloseBox);
    EXPECT_FALSE(popup->IsVisible());
}

TEST_F(GameDemoPopupKindsTest, AFullBagOffersASlotWhoseBuyButtonBuysItAndAddsTheItem) {
    Inventory* inventory = Inventory::GetInstance();
    ItemDef* item = ItemWithBoughtText();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(inventory->AddMoney(5000, Inventory::Coins));
    const int32_t capacity = inventory->GetCapacity(), coins = inventory->GetCoins();
    const int32_t owned = inventory->GetItemCount(item);
    popup->ShowItem(item, 0, Inventory::Coins);
    ASSERT_EQ(popup->GetKind(), Popup::KindItem);
    EXPECT_TRUE(Says(BagFullList, BagFullText));
    EXPECT_FALSE(ListText(SlotPriceList).empty()) << "the slot's price";

    TapRecord(SlotBuyBox);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(inventory->GetCapacity(), capacity + 1);
    EXPECT_LT(inventory->GetCoins(), coins) << "the slot is paid in coins";
    EXPECT_EQ(inventory->GetItemCount(item), owned + 1);
}

TEST_F(GameDemoPopupKindsTest, AShortfallOffersTheStoresPackAndItsStoreButtonOpensTheStore) {
    ConsumableList items;
    for (const IAPProduct& product : IAPProducts())
        items[product.contentId] = {"t", "", "%sUSD", 0.99f, 0.0f, CoinsPackAmount};
    StoreHandOver::Get().PushItemList(std::move(items));
    Frame();
    popup->ShowNotEnoughCurrency(Inventory::GetInstance()->GetCoins() + 100, Inventory::Coins);
    ASSERT_EQ(popup->GetKind(), Popup::KindNotEnoughCurrency) << "a coins pack covers it";
    EXPECT_EQ(ListText(ShortHeadingList), Text(NoCoinsText));
    EXPECT_FALSE(ListText(PackAmountList).empty()) << "the pack's amount";
    EXPECT_TRUE(Shows(Text(StoreText)));

    TapRecord(StoreButtonBox);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(gameplay->IsStoreOpen());
}

TEST_F(GameDemoPopupKindsTest, AnObjectWhoseQuestNeedsAWeaponNamesItAndOffersTheEquipment) {
    Interactible object;
    auto* job = dynamic_cast<Quest*>(Named("QuestBanditTrouble"));
    ASSERT_NE(job, nullptr);
    WeaponDef rifle;                  // a weapon the player does not own
    rifle.nameTextId = EquipmentText; // any text of the table names it here
    rifle.iconFrame = WeaponIconFrame;
    object.quest = job;
    job->requiredWeapons = {&rifle};
    object.Use();
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_EQ(popup->GetKind(), Popup::KindObject);
    EXPECT_TRUE(Says(WeaponNeededList, WeaponNeededText));
    EXPECT_EQ(ListText(WeaponNameList), Text(rifle.nameTextId));
    const auto* icon = dynamic_cast<const GuiSprite*>(popup->GetPage()->GetElement(WeaponIcon));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frame, WeaponIconFrame);
    EXPECT_GT(icon->GetContentWidth(), 0) << "the icon takes its picture's size";

    TapRecord(EquipmentBox);
    job->requiredWeapons.clear();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_NE(InterfaceManager::GetInstance()->Find<InventoryMenu>(), nullptr)
        << "the equipment menu opens";
}

// The prompts after a mission: each button answers with its tracking event and closes.
TEST_F(GameDemoPopupKindsTest, TheNotificationAndRatingPromptsAnswerByTheirButtons) {
    struct Case {
        int32_t kind, questionList, questionText, button, event;
    };
    for (const Case c : {Case{Popup::KindPushNotifications, NotificationsList, NotificationsText,
                              NotificationsYesBox, NotificationsEvent},
                         Case{Popup::KindRate, RateList, RateText, RateNeverBox, RateEvent}}) {
        if (c.kind == Popup::KindRate)
            popup->ShowKind7();
        else
            popup->ShowKind6();
        ASSERT_EQ(popup->GetKind(), c.kind);
        EXPECT_TRUE(Says(c.questionList, c.questionText)) << c.kind;
        const int before = EventsOfType(c.event);
        TapRecord(c.button);
        EXPECT_FALSE(popup->IsVisible()) << c.kind;
        EXPECT_EQ(EventsOfType(c.event), before + 1) << c.kind;
        Frames(2);
    }
}

} // namespace
