// The item cards' action buttons over the demo level, pressed as the player presses them: the
// revolver's upgrade button opens its upgrade grid and the back key leaves it, a tap on a cell
// chooses it and the grid's buy button buys it, each cell shows its kind's icon, a clothing
// card's equip button dresses the player (the level's second hat leaves the first one owned and
// unused), and a purchase's coin change fades under an open menu.
#include "game/characters/PlayerController.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/Popup.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int32_t BackKey = 4;
constexpr int32_t CardListRecord = 93;
// The grid's buy button (shown on the grid alone).
constexpr int32_t GridBuyButton = 120;
// A cell's kind icon: the first menu sheet's frames, a plain and an owned one for each kind.
constexpr int32_t KindIcon = 8, FirstKindIcon = 152, FirstMenuSheetEntry = 2;
constexpr int32_t UpgradeKinds = WeaponDef::UpgradeKinds;
constexpr int32_t UpgradeLevels = WeaponDef::UpgradeLevels;
// The coin change shows this long; the frames of a step are the game's nominal steps.
constexpr int32_t CoinChangeFrames = PlayerController::CoinChangeShownMs / Game::NominalStepMs;

class GameInventoryCardActionsTest : public DemoGameplayTest {
protected:
    // The open inventory's card of the inventory entry, or null.
    static GuiItemCard* CardOf(InventoryMenu& menu, const ItemDef* item) {
        const auto* cards = dynamic_cast<const GuiList*>(menu.GetElement(CardListRecord));
        Inventory* inventory = Inventory::GetInstance();
        const Inventory::Entry* entry = inventory ? inventory->GetEntry(item) : nullptr;
        if (!cards || !entry) return nullptr;
        const auto index = int32_t(entry - inventory->GetEntries().data());
        return dynamic_cast<GuiItemCard*>(cards->FindItemByValue(index));
    }
    // A press of a card's button where the player's finger would press it: the card's buttons
    // keep their rectangles in the card's own units.
    void Press(const GuiItemCard& card, const GuiButton& button) {
        const TouchRect& r = button.GetTouchRect();
        ASSERT_LT(r.left, r.right) << "the button has its size";
        const auto x = int32_t(card.GetX() + (r.left + r.right) / 2);
        const auto y = int32_t(card.GetY() + (r.top + r.bottom) / 2);
        TouchManager* touches = TouchManager::GetInstance();
        touches->PushTouchDown(TapPointer, x, y);
        Frames(2);
        touches->PushTouchUp(TapPointer, x, y);
        Frames(10);
    }
    static const GuiButton* VisibleButton(const GuiPage& page, int32_t record) {
        const auto* button = dynamic_cast<const GuiButton*>(page.GetElement(record));
        return button && button->IsVisible() ? button : nullptr;
    }
    InventoryMenu* OpenInventory() {
        gameplay->OpenEquipmentMenu();
        Frames(20);
        InterfaceManager* menus = InterfaceManager::GetInstance();
        if (menus->GetTopMenuId() != InventoryMenu::Id) return nullptr;
        return menus->Find<InventoryMenu>();
    }
    // The inventory opened on the revolver, owned, and its upgrade button pressed: the grid.
    InventoryMenu* OpenRevolverGrid() {
        ItemDef* revolver = RevolverItem();
        if (!revolver) return nullptr;
        Inventory::GetInstance()->AddItem(revolver, false, false);
        InventoryMenu* menu = OpenInventory();
        GuiItemCard* card = menu ? CardOf(*menu, revolver) : nullptr;
        const GuiButton* upgrade =
            card ? VisibleButton(*card, GuiItemCard::UpgradeAction) : nullptr;
        if (!upgrade) return nullptr;
        Press(*card, *upgrade);
        return menu->GetTab() == InventoryMenu::UpgradesTab ? menu : nullptr;
    }
    // The level's shop item of the player's first weapon: the revolver.
    ItemDef* RevolverItem() const {
        const WeaponDef* weapon =
            player->GetSlotCount() > 0 ? player->GetSlot(0)->definition : nullptr;
        for (const Inventory::Entry& entry : Inventory::GetInstance()->GetEntries())
            if (entry.item && entry.item->itemType == ItemDef::TypeWeapon &&
                entry.item->weapon == weapon)
                return entry.item;
        return nullptr;
    }
};

TEST_F(GameInventoryCardActionsTest, TheUpgradeButtonOpensTheWeaponsGridAndTheBackKeyLeavesIt) {
    ItemDef* revolver = RevolverItem();
    ASSERT_NE(revolver, nullptr);
    Inventory::GetInstance()->AddItem(revolver, false, false);
    InventoryMenu* menu = OpenInventory();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetTab(), InventoryMenu::WeaponsTab);
    GuiItemCard* card = CardOf(*menu, revolver);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(VisibleButton(*card, GuiItemCard::EquipAction), nullptr)
        << "the revolver is the weapon in hand";
    const GuiButton* upgrade = VisibleButton(*card, GuiItemCard::UpgradeAction);
    ASSERT_NE(upgrade, nullptr) << "an owned weapon offers its upgrades";
    Press(*card, *upgrade);

    ASSERT_EQ(menu->GetTab(), InventoryMenu::UpgradesTab);
    EXPECT_EQ(menu->shownSlot, player->GetSlot(0));
    // Every kind has its row of five levels, each cell with the button of its code, drawn
    // where the grid lays it, all but the first of a row right of the one before it.
    ASSERT_EQ(menu->upgradeCells.size(), size_t(UpgradeKinds * UpgradeLevels));
    for (int32_t code = 0; code < UpgradeKinds * UpgradeLevels; ++code) {
        SCOPED_TRACE(testing::Message() << "cell " << code);
        const GuiPage* cell = menu->upgradeCells[size_t(code)];
        EXPECT_TRUE(cell->IsVisible());
        if (code % UpgradeLevels > 0) {
            EXPECT_GT(cell->GetX(), menu->upgradeCells[size_t(code - 1)]->GetX());
        }
    }
    EXPECT_EQ(menu->upgradeSelection, InventoryMenu::NoSelection);
    // The bars stand at their anchors beside the grid, one below the other.
    constexpr int32_t BarAnchors[] = {13, 19, 25, 31, 37};
    for (int32_t i = InventoryMenu::DamageBar; i <= InventoryMenu::ClipBar; ++i) {
        SCOPED_TRACE(testing::Message() << "bar " << i);
        const GuiElement* anchor = menu->GetElement(BarAnchors[i]);
        ASSERT_NE(anchor, nullptr);
        EXPECT_GT(anchor->GetY(), 0);
        EXPECT_EQ(menu->statBars[i].x, int32_t(2 * anchor->GetX()));
        EXPECT_EQ(menu->statBars[i].y, int32_t(2 * anchor->GetY()));
    }

    game->OnKeyUp(BackKey);
    Frames(10);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), InventoryMenu::Id);
    EXPECT_EQ(menu->GetTab(), InventoryMenu::WeaponsTab);
    // The weapons tab shows the revolver whose grid it left.
    const Inventory* inventory = Inventory::GetInstance();
    const Inventory::Entry* entry = Inventory::GetInstance()->GetEntry(revolver);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(menu->GetSelectedIndex(), int32_t(entry - inventory->GetEntries().data()));
    InterfaceManager::GetInstance()->DoCloseAll();
}

TEST_F(GameInventoryCardActionsTest, AChosenCellOfTheGridIsBoughtByTheBuyPress) {
    ItemDef* revolver = RevolverItem();
    ASSERT_NE(revolver, nullptr);
    Inventory* inventory = Inventory::GetInstance();
    inventory->AddItem(revolver, false, false);
    InventoryMenu* menu = OpenInventory();
    ASSERT_NE(menu, nullptr);
    GuiItemCard* card = CardOf(*menu, revolver);
    ASSERT_NE(card, nullptr);
    const GuiButton* upgrade = VisibleButton(*card, GuiItemCard::UpgradeAction);
    ASSERT_NE(upgrade, nullptr);
    Press(*card, *upgrade);
    ASSERT_EQ(menu->GetTab(), InventoryMenu::UpgradesTab);
    WeaponInstance* slot = player->GetSlot(0);
    const WeaponDef& weapon = *slot->definition;
    // The coins of the two levels bought; the revolver's upgrades are priced in coins.
    const int32_t prices[] = {weapon.GetUpgradePrice(0, 0), weapon.GetUpgradePrice(2, 0)};
    ASSERT_TRUE(inventory->AddMoney(prices[0] + prices[1], InventoryMenu::CoinCurrency));
    Frames(2);
    // The first level of the first row and of a later row: a chosen cell's code, not its place
    // in the grid, names what the buy press buys.
    GuiButton buyPress;
    buyPress.value = -1;
    const int32_t codes[] = {0, 2 * UpgradeLevels};
    for (size_t i = 0; i < 2; ++i) {
        const int32_t code = codes[i];
        SCOPED_TRACE(testing::Message() << "cell " << code);
        const int32_t kind = code / UpgradeLevels;
        const int32_t before = slot->GetUpgradeLevel(kind);
        ASSERT_EQ(before, 0);
        GuiElement* holder = menu->upgradeCells.at(size_t(code))->GetElement(6);
        const auto* cellButton =
            dynamic_cast<const GuiButton*>(holder ? holder->FindByValue(code) : nullptr);
        ASSERT_NE(cellButton, nullptr);
        // The cell's button as its press reports it, then a press without a value: the buy.
        InterfaceManager::GetInstance()->PushEvent(const_cast<GuiButton*>(cellButton));
        Frame();
        ASSERT_EQ(menu->upgradeSelection, code);
        const GuiElement* mark =
            menu->upgradeCells.at(size_t(code))->GetElement(InventoryMenu::CellBuyMark);
        ASSERT_TRUE(mark && mark->IsVisible()) << "the next level of a row can be bought";
        const int32_t coins = inventory->GetCoins();
        InterfaceManager::GetInstance()->PushEvent(&buyPress);
        Frames(2);
        EXPECT_EQ(slot->GetUpgradeLevel(kind), before + 1);
        EXPECT_EQ(inventory->GetCoins(), coins - prices[i]);
        EXPECT_EQ(menu->GetTab(), InventoryMenu::UpgradesTab);
    }
    InterfaceManager::GetInstance()->DoCloseAll();
    Frames(5);
}

TEST_F(GameInventoryCardActionsTest, ATapOnACellChoosesItAndTheGridsBuyButtonBuysIt) {
    InventoryMenu* menu = OpenRevolverGrid();
    ASSERT_NE(menu, nullptr);
    Inventory* inventory = Inventory::GetInstance();
    WeaponInstance* slot = player->GetSlot(0);
    constexpr int32_t Code = 2 * UpgradeLevels; // the first level of the third row
    const int32_t price = slot->definition->GetUpgradePrice(Code / UpgradeLevels, 0);
    ASSERT_TRUE(inventory->AddMoney(price, InventoryMenu::CoinCurrency));
    Frames(2);

    // A finger where a cell's kind icon is painted chooses that cell: one cell of each row, the
    // third row's first level last.
    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    Frame();
    SetSpritePaintLog(nullptr);
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(FirstMenuSheetEntry);
    for (const int32_t code : {19, 13, 1, Code}) {
        SCOPED_TRACE(testing::Message() << "cell " << code);
        const auto* icon = dynamic_cast<const GuiSprite*>(
            menu->upgradeCells.at(size_t(code))->GetElement(KindIcon));
        ASSERT_NE(icon, nullptr);
        // The cells of a row share their icon's frame: the one painted nearest the cell's place.
        const GuiPage* cell = menu->upgradeCells.at(size_t(code));
        const SpritePaint* at = nullptr;
        for (const SpritePaint& paint : paints)
            if (paint.sprite == sheet && paint.frame == icon->frame && paint.x >= cell->GetX() &&
                paint.y >= cell->GetY() && (!at || paint.x + paint.y < at->x + at->y))
                at = &paint;
        ASSERT_NE(at, nullptr) << "the cell's icon is painted";
        Tap(int(at->x), int(at->y));
        Frames(2);
        ASSERT_EQ(menu->upgradeSelection, code) << "the tapped cell is the chosen one";
    }
    const GuiPage* cell = menu->upgradeCells.at(size_t(Code));
    const GuiElement* mark = cell->GetElement(InventoryMenu::CellBuyMark);
    ASSERT_TRUE(mark && mark->IsVisible());

    // The grid's buy button, shown on the grid alone, buys the chosen cell.
    const auto* buy = dynamic_cast<const GuiButton*>(menu->GetElement(GridBuyButton));
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->IsVisible());
    const int32_t coins = inventory->GetCoins();
    const TouchRect& b = buy->GetTouchRect();
    Tap(int((b.left + b.right) / 2), int((b.top + b.bottom) / 2));
    Frames(3);
    EXPECT_EQ(slot->GetUpgradeLevel(Code / UpgradeLevels), 1);
    EXPECT_EQ(inventory->GetCoins(), coins - price);
    EXPECT_EQ(menu->GetTab(), InventoryMenu::UpgradesTab);
    InterfaceManager::GetInstance()->DoCloseAll();
    Frames(5);
}

TEST_F(GameInventoryCardActionsTest, EachCellShowsItsKindsIconLitOnceItsLevelIsOwned) {
    // The first level of damage owned before the grid opens.
    player->GetSlot(0)->SetUpgradeLevel(0, 1);
    InventoryMenu* menu = OpenRevolverGrid();
    ASSERT_NE(menu, nullptr);
    WeaponInstance* slot = player->GetSlot(0);
    ASSERT_EQ(menu->upgradeCells.size(), size_t(UpgradeKinds * UpgradeLevels));

    std::set<int32_t> expected;
    for (int32_t code = 0; code < UpgradeKinds * UpgradeLevels; ++code) {
        SCOPED_TRACE(testing::Message() << "cell " << code);
        const int32_t kind = code / UpgradeLevels;
        const bool owned = code % UpgradeLevels < slot->GetUpgradeLevel(kind);
        const auto* icon =
            dynamic_cast<const GuiSprite*>(menu->upgradeCells[size_t(code)]->GetElement(KindIcon));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->frame, FirstKindIcon + 2 * kind + (owned ? 1 : 0));
        EXPECT_GT(icon->GetContentWidth(), 0) << "the sheet has the icon's picture";
        expected.insert(icon->frame);
    }
    const std::set<int32_t> painted =
        SheetFramesPaintedInNextFrame(FirstMenuSheetEntry, FirstKindIcon, 2 * UpgradeKinds);
    EXPECT_EQ(painted, expected) << "the owned damage level's icon is lit, the others plain";
    InterfaceManager::GetInstance()->DoCloseAll();
    Frames(5);
}

TEST_F(GameInventoryCardActionsTest, TheEquipButtonDressesThePlayerInAnOwnedPieceNotWorn) {
    Inventory* inventory = Inventory::GetInstance();
    // Two hats of the test's own for one outfit slot, the first one worn.
    ItemDef worn, other;
    for (ItemDef* item : {&worn, &other}) {
        item->itemType = ItemDef::TypeOutfit;
        item->outfitSlot = 2;
        inventory->AddEntry({item, 1});
    }
    worn.outfitPart = 1;
    other.outfitPart = 2;
    inventory->UseItem(&worn, 1);
    ASSERT_EQ(player->outfitParts[2], 1);
    gameplay->OpenLootMenu(&other);
    Frames(20);
    InventoryMenu* menu = InterfaceManager::GetInstance()->Find<InventoryMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetTab(), InventoryMenu::ClothesTab);
    GuiItemCard* card = CardOf(*menu, &other);
    ASSERT_NE(card, nullptr);
    // The card is chosen first: only the chosen card shows its actions.
    const auto* main = dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::MainButton));
    ASSERT_NE(main, nullptr);
    Press(*card, *main);
    card = CardOf(*menu, &other);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(VisibleButton(*CardOf(*menu, &worn), GuiItemCard::EquipAction), nullptr);
    const GuiButton* equip = VisibleButton(*card, GuiItemCard::EquipAction);
    ASSERT_NE(equip, nullptr) << "an owned piece not worn offers to be put on";
    Press(*card, *equip);

    EXPECT_EQ(player->outfitParts[2], 2);
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), InventoryMenu::Id);
    EXPECT_EQ(menu->GetTab(), InventoryMenu::ClothesTab);
    // The shelf was built again: the piece now worn offers nothing, the other one its equip.
    EXPECT_EQ(VisibleButton(*CardOf(*menu, &other), GuiItemCard::EquipAction), nullptr);
    GuiItemCard* wornCard = CardOf(*menu, &worn);
    ASSERT_NE(wornCard, nullptr);
    const auto* wornMain =
        dynamic_cast<const GuiButton*>(wornCard->GetElement(GuiItemCard::MainButton));
    ASSERT_NE(wornMain, nullptr);
    Press(*wornCard, *wornMain);
    EXPECT_NE(VisibleButton(*CardOf(*menu, &worn), GuiItemCard::EquipAction), nullptr);
    InterfaceManager::GetInstance()->DoCloseAll();
    Frames(5);
}

TEST_F(GameInventoryCardActionsTest, TheLevelsSecondHatIsWornOnceBoughtAndTheFirstGoesBackOn) {
    auto* hat = dynamic_cast<ItemDef*>(Named("HatItem"));
    auto* wide = dynamic_cast<ItemDef*>(Named("WideHatItem"));
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(hat->outfitSlot, wide->outfitSlot) << "the two hats dress one part";
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(inventory->AddMoney(hat->coinPrice + wide->coinPrice, InventoryMenu::CoinCurrency));
    gameplay->OpenLootMenu(hat);
    Frames(20);
    InventoryMenu* menu = InterfaceManager::GetInstance()->Find<InventoryMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetTab(), InventoryMenu::ClothesTab);
    // Each hat bought by its card's coin button: the one bought last is worn, the message
    // saying so closed by the back key.
    for (ItemDef* item : {hat, wide}) {
        SCOPED_TRACE(item == hat ? "the hat" : "the wide hat");
        GuiItemCard* card = CardOf(*menu, item);
        ASSERT_NE(card, nullptr);
        const auto* main =
            dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::MainButton));
        ASSERT_NE(main, nullptr);
        Press(*card, *main);
        card = CardOf(*menu, item);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->GetCoinButton(), nullptr);
        Press(*card, *card->GetCoinButton());
        EXPECT_EQ(player->outfitParts[item->outfitSlot], item->outfitPart);
        ASSERT_TRUE(Popup::GetInstance()->IsVisible()) << "the message of the bought piece";
        game->OnKeyUp(BackKey);
        Frames(10);
    }
    EXPECT_EQ(inventory->GetCoins(), 0);

    // The first hat, owned and no longer worn, offers its equip button; pressed, he wears it.
    GuiItemCard* card = CardOf(*menu, hat);
    ASSERT_NE(card, nullptr);
    const auto* main = dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::MainButton));
    ASSERT_NE(main, nullptr);
    Press(*card, *main);
    card = CardOf(*menu, hat);
    ASSERT_NE(card, nullptr);
    const GuiButton* equip = VisibleButton(*card, GuiItemCard::EquipAction);
    ASSERT_NE(equip, nullptr);
    Press(*card, *equip);
    EXPECT_EQ(player->outfitParts[hat->outfitSlot], hat->outfitPart);
    EXPECT_FALSE(Popup::GetInstance()->IsVisible()) << "an equip press shows no message";
    EXPECT_NE(inventory->GetEntry(wide), nullptr);
    EXPECT_EQ(inventory->GetEntry(wide)->owned, 1) << "the wide hat is kept";
    InterfaceManager::GetInstance()->DoCloseAll();
    Frames(5);
}

TEST_F(GameInventoryCardActionsTest, ACoinChangeFadesUnderTheInventoryAndItsPopup) {
    enum Over { InventoryAlone, MessageOverIt };
    struct Case {
        Over over;
        int32_t change;
    };
    const Case cases[] = {{InventoryAlone, -10}, {InventoryAlone, 25}, {MessageOverIt, -10}};
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(inventory->AddMoney(100, InventoryMenu::CoinCurrency));
    ItemDef hat;
    hat.itemType = ItemDef::TypeOutfit;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "over " << c.over << ", change " << c.change);
        ASSERT_NE(OpenInventory(), nullptr);
        if (c.over == MessageOverIt) Popup::GetInstance()->ShowPurchaseShare(&hat);
        ASSERT_TRUE(inventory->AddMoney(c.change, InventoryMenu::CoinCurrency));
        Frame();
        EXPECT_GT(controller->coinChangeDisplayMs, 0);
        Frames(CoinChangeFrames + 2);
        EXPECT_EQ(controller->coinChangeDisplayMs, 0) << "the change is no longer shown";
        EXPECT_EQ(controller->coinChangeSecondMs, 0);
        EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), InventoryMenu::Id);
        EXPECT_EQ(Popup::GetInstance()->IsVisible(), c.over == MessageOverIt);
        if (Popup::GetInstance()->IsVisible()) game->OnKeyUp(BackKey);
        Frames(10);
        InterfaceManager::GetInstance()->DoCloseAll();
        Frames(5);
    }
}

} // namespace
