/*
 * Puts together what an inventory menu test needs in one object, InventoryBed, and points the
 * static facts of the menu and of the card at its own fakes. A test adds items, sets the shelf's
 * fields, calls Start and then Open, and reads the result through the list and text helpers. The
 * card facts look into the same inventory that the items are added to, so an entry's index links
 * an item, its card and its owned count. Because the facts pointers are static, one bed may live
 * at a time: a second would take them over and clear them when it goes.
 */
#pragma once
// The inventory menu on the test bed: its layout with the records the menu reads (panels with
// groups where it adds texts and buttons, the item list, the info box's buttons), the item card
// layout, the texts it shows, an inventory of items and the shelf facts of a player.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiGroup.h"
#include "gui/GuiList.h"
#include "gui/GuiTextBox.h"
#include "gui/hud/ItemCardFacts.h"
#include "gui/menus/InventoryMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tools/lib/InventoryMenuLayout.h"
#include "tools/lib/ItemCardLayout.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace inventory_fixture {

using Menu7 = InventoryMenu;

// Tests write the fields and the menu reads them back. Absent keys have fixed answers: -1 for an
// outfit slot, 0 for a product amount. The horse and weapon pointers are not owned, so a test must
// keep those objects alive itself.
class FakeShelfFacts : public InventoryShelfFacts {
public:
    bool IsHealthFull() const override { return healthFull; }
    const VehicleDef* GetHorse() const override { return horse; }
    int32_t GetOutfitPart(int32_t slot) const override {
        auto found = outfit.find(slot);
        return found == outfit.end() ? -1 : found->second;
    }
    int32_t GetWeaponSlotCount() const override { return int32_t(slots.size()); }
    const WeaponDef* GetSlotWeapon(int32_t slot) const override {
        // A slot outside the vector gives no weapon; that includes -1, which current and previous
        // hold until a test sets them.
        return slot >= 0 && size_t(slot) < slots.size() ? slots[size_t(slot)] : nullptr;
    }
    int32_t GetCurrentSlot() const override { return current; }
    int32_t GetPreviousSlot() const override { return previous; }
    const WeaponDef* GetDefaultWeapon() const override { return defaultWeapon; }
    int32_t GetProductAmount(int32_t row) const override {
        auto found = amounts.find(row);
        return found == amounts.end() ? 0 : found->second;
    }
    bool IsPackAvailable(int32_t row) const override { return availablePacks.count(row) > 0; }
    // Keeps the rows in call order and with repeats, so a test can tell a second report from a
    // single one.
    void TrackOfferViewed(int32_t row) override { viewed.push_back(row); }

    bool healthFull = true;
    const VehicleDef* horse = nullptr;
    std::map<int32_t, int32_t> outfit;
    std::vector<const WeaponDef*> slots;
    int32_t current = -1, previous = -1;
    const WeaponDef* defaultWeapon = nullptr;
    std::map<int32_t, int32_t> amounts;
    std::set<int32_t> availablePacks;
    std::vector<int32_t> viewed;
};

// The card reads owned counts and the level from the same inventory.
class InventoryCardFacts : public ItemCardFacts {
public:
    explicit InventoryCardFacts(const Inventory& held) : inventory(held) {}
    int32_t GetOwnedCount(int32_t entry) const override {
        const auto& entries = inventory.GetEntries();
        // The entry is an index into the inventory's entries; anything outside them counts as none
        // owned.
        return entry >= 0 && size_t(entry) < entries.size() ? entries[size_t(entry)].owned : 0;
    }
    bool HasFreePeriod(int32_t) const override { return false; }
    float GetDiscount(int32_t) const override { return 0; }
    // True means that the wait is over; the time outputs stay unset, which the contract allows in
    // that case.
    bool GetFreeTimeLeft(int32_t, int32_t&, int32_t&, int32_t&) override { return true; }
    int32_t GetPlayerLevel() const override { return 0; }
    const Inventory& inventory;
};

// Item n's texts: name NameBase + 3n, description + 1, short description + 2.
constexpr int32_t NameBase = 900;

class InventoryBed {
public:
    InventoryBed() : cardFacts(inventory) {
        bed.rawLayouts[Menu7::LevelIndex] = BuildInventoryMenuLayout();
        bed.rawLayouts[Menu7::CardLevelIndex] = BuildItemCardLayout();
        const std::map<int32_t, std::string> texts = {
            {Menu7::BuySlotNameText, "Bag slot"},
            {Menu7::BuySlotDescriptionText, "One more slot"},
            {Menu7::EmptyNameText, "Empty"},
            {Menu7::EmptyDescriptionText, "Nothing here"},
            {Menu7::LockedText, "Locked"},
            {Menu7::ArmourFormatText, "Armour %d"},
            {Menu7::BagTitleText, "Bag"},
            {Menu7::ShopTitleText, "Shop"},
            {Menu7::BagFullText, "Bag full"},
            {GuiItemCard::LevelRequiredText, "Level %d"},
            {GuiItemCard::CoinPriceText, "%s coins"},
            {GuiItemCard::CashPriceText, "%s cash"},
        };
        for (const auto& [id, text] : texts) bed.texts.SetText(0, uint16_t(id), text);
        // Forty items with three ids each fill 900 to 1019. A bed with more items than that would
        // show names without a text.
        for (int32_t n = 0; n < 40; ++n) {
            bed.texts.SetText(0, uint16_t(NameBase + 3 * n), "item " + std::to_string(n));
            bed.texts.SetText(0, uint16_t(NameBase + 3 * n + 1), "about " + std::to_string(n));
            bed.texts.SetText(0, uint16_t(NameBase + 3 * n + 2), "mini " + std::to_string(n));
        }
        // Item 39's description, id 900 + 117 + 1 = 1018, becomes a format with a number in it. It
        // has to follow the loop, which writes "about 39" to the same id.
        bed.texts.SetText(0, uint16_t(NameBase + 3 * 39 + 1), "gives %d");
        InventoryMenu::facts = &shelf;
        GuiItemCard::facts = &cardFacts;
    }
    ~InventoryBed() {
        InventoryMenu::facts = nullptr;
        GuiItemCard::facts = nullptr;
    }

    // An item of the type with the inventory's next entry; n picks its texts.
    ItemDef& Item(int32_t type, int32_t owned = 0, int32_t coins = 0, int32_t cash = 0) {
        ItemDef& item = items.emplace_back();
        // Counts from zero, so n equals the entry's index as long as entries are added through
        // this method alone. The third item has n = 2 and the texts 906, 907 and 908.
        const int32_t n = int32_t(items.size()) - 1;
        item.itemType = type;
        item.coinPrice = coins;
        item.cashPrice = cash;
        item.stackSize = 10;
        item.icon = n;
        item.shopOrder = n; // list order is entry order unless a test says otherwise
        item.texts[1] = NameBase + 3 * n;
        item.texts[2] = NameBase + 3 * n + 1;
        item.texts[3] = NameBase + 3 * n + 2;
        // The entry takes the item's address. The owned count is written straight into the entry,
        // whereas Stack adds units one by one through AddItem.
        inventory.AddEntry({&item, owned, 0, 0});
        return item;
    }
    // Units into the bag's stacks.
    void Stack(ItemDef& item, int32_t units) {
        for (int32_t i = 0; i < units; ++i) inventory.AddItem(&item, false, false);
    }

    void Start() { bed.Start(); }
    void Open(int32_t tab) {
        // The tab is chosen before the page is pushed, so the page comes up on it.
        Menu().SetTab(tab);
        bed.menus->RequestPush(Menu7::Id);
        bed.Step();
        bed.Step();
        // Drops the sounds of opening, so that a test hears just what it causes itself.
        bed.TakeSounds();
    }
    InventoryMenu& Menu() { return bed.Get<InventoryMenu>(); }
    GuiElement* Element(int32_t n) { return bed.Element(Menu7::Id, n); }
    GuiList& List() { return *dynamic_cast<GuiList*>(Element(Menu7::ItemList)); }
    std::vector<int32_t> CardValues() {
        std::vector<int32_t> values;
        // Values come in display order, which lets a test check sorting and filtering with one
        // comparison.
        for (const GuiElement* card : List().GetDisplay()) values.push_back(card->value);
        return values;
    }
    GuiItemCard* Card(size_t i) {
        const auto& shown = List().GetDisplay();
        // Null both past the end and for an element that is not an item card, so a test should
        // check the pointer before using it.
        return i < shown.size() ? dynamic_cast<GuiItemCard*>(shown[i]) : nullptr;
    }
    // The texts of the run-time boxes under a record.
    std::vector<std::string> Texts(int32_t record) {
        std::vector<std::string> texts;
        auto* group = dynamic_cast<GuiGroup*>(Element(record));
        // A panel's run-time boxes hang in the group that follows it, so callers may pass either
        // the panel's record or the group's.
        if (!group) group = dynamic_cast<GuiGroup*>(Element(record + 1));
        if (!group) return texts;
        for (const GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                texts.push_back(box->GetText() ? box->GetText() : "");
        return texts;
    }

    MenuTestBed bed;
    // Must stay above cardFacts, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    Inventory inventory;
    FakeShelfFacts shelf;
    InventoryCardFacts cardFacts;
    // A deque, because adding at its end does not move the items already there. The inventory's
    // pointers and the references that Item returned stay valid; a vector could break both when it
    // grows.
    std::deque<ItemDef> items;
};

} // namespace inventory_fixture
