// The inventory menu's lists: the entries in shelf order, each tab's cards, and the selection
// that fills the information side.
#include "engine/core/CheckedFormat.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Parents of run-time content, emptied on every rebuild.
constexpr int32_t ClearedRecords[] = {65, 67, 69, 71,  73,  75, 77, 79, 81, 83, 85, 87, 92,
                                      95, 97, 99, 101, 103, 5,  7,  17, 23, 29, 35, 41};
// ResetPage hides these on each rebuild, and the tab that needs one shows it again: SetupStatBars
// brings back the bar labels such as 14 and 50, and RebuildItemList the upgrade records. A record
// shown by one tab has to be listed here, or it stays on screen after a change of tab.
constexpr int32_t HiddenRecords[] = {3,  4,  14,  20,  26,  32,  38,  43,  46,  50, 54,
                                     58, 62, 108, 111, 114, 117, 120, 135, 138, 143};
// Each of these is also in HiddenRecords, so they need showing on the upgrades tab but no hiding
// on the others.
constexpr int32_t UpgradeOnlyRecords[] = {138, 108, 111, 114, 117, 120};
constexpr int32_t InfoHiddenRecords[] = {126, 123, 129, 132, 124};
constexpr int32_t WeaponBarCount = 5;

// One row gives both looks of a tab's button. The selected look has its own holder record, icon
// and style, so AddTabBar changes the look by adding the button under another parent.
struct TabButton {
    int32_t tab, value, selectedHolder, holder, selectedIcon, icon, selectedStyle;
};
constexpr int32_t TabStyle = 1036;
constexpr int32_t TabPressedStyle = 1504;
// The tab icons are frames of the first menu sheet, the sheet of the menu's bars and badges.
constexpr int32_t TabIconSprite = 1;
// Tabs 0 and 5 have no row here, so no button leads to them from this bar.
constexpr TabButton TabBar[] = {
    {1, 631, 84, 72, 106, 105, 1045}, {2, 630, 82, 70, 104, 103, 1045},
    {3, 632, 80, 68, 102, 101, 1045}, {4, 633, 78, 66, 100, 99, 63},
    {6, 635, 86, 74, 108, 107, 1045},
};

// Icons and name for the bag cards that stand for a slot rather than an item.
constexpr int32_t EmptySlotIcon = 49;
constexpr int32_t BuySlotIcon = 48;
constexpr int32_t BuySlotName = 85;
// Indices into ItemDef::texts. The entries found there are text ids, and a negative id means that
// the item has no such text.
constexpr int32_t NameText = 1, DescriptionText = 2, MiniDescriptionText = 3;

int32_t TextOf(const ItemDef& item, int32_t key) {
    return item.texts[key];
}

} // namespace

// Compares by shelf position first, then puts free items before priced ones, then compares prices.
// It returns true when a comes before b.
bool InventoryMenu::ShopOrder(const ItemDef& a, const ItemDef& b) {
    if (a.shopOrder != b.shopOrder) return a.shopOrder < b.shopOrder;
    const bool aFree = a.coinPrice == 0 && a.cashPrice == 0;
    const bool bPriced = b.coinPrice > 0 || b.cashPrice > 0;
    if (aFree && bPriced) return true;
    if (a.coinPrice > 0 && b.coinPrice > 0) {
        // Between two coin items the required level outranks the price: level 3 at 900 coins comes
        // before level 5 at 200 coins.
        if (a.level != b.level) return a.level < b.level;
        return a.coinPrice < b.coinPrice;
    }
    // Reached when at least one side has no coin price. Items with both prices can form the
    // circle: A (level 1, 10 coins, 5 cash) precedes C (level 2, 20 coins, 1 cash) by level, C
    // precedes B (3 cash) by cash, and B precedes A by cash again.
    return a.cashPrice < b.cashPrice;
}

// The weapon that the shelf marks as in use. The result can be null, so callers compare it with a
// weapon they know is not null.
const WeaponDef* InventoryMenu::CurrentWeapon() {
    const InventoryShelfFacts& player = Facts();
    const int32_t current = player.GetCurrentSlot();
    const WeaponDef* weapon = current >= 0 ? player.GetSlotWeapon(current) : nullptr;
    // While the default weapon is out, the weapon of the previous slot counts as the current one.
    // Without this step no shelf weapon would be marked in use at that time, unless the default
    // weapon is itself on the shelf.
    if (weapon == player.GetDefaultWeapon() && player.GetPreviousSlot() >= 0)
        weapon = player.GetSlotWeapon(player.GetPreviousSlot());
    return weapon;
}

// Brings the page back to its bare layout. It has to run before a tab adds content, because it
// empties the parents that receive it and hides records which the tab then shows again.
void InventoryMenu::ResetPage() {
    // The upgrades tab keeps the model of the weapon it was opened for: RebuildItemList builds no
    // model there, and DrawPreview draws this one even without a selection.
    if (tab != UpgradesTab) ReleasePreviewModel();
    GuiPage* page = GetPage();
    if (page)
        for (int32_t record : ClearedRecords)
            if (page->GetElement(record)) page->ClearScrollPanel(record);
    if (page)
        for (int32_t record : HiddenRecords)
            if (GuiElement* element = page->GetElement(record)) element->SetVisible(false);
    for (int32_t i = 0; i < WeaponBarCount; ++i) statBars[size_t(i)].extraValue = 0;
    noMenuMusic = false;
    upgradeValueBox = nullptr;
    prerequisiteCell = nullptr;
    prerequisiteCode = -1;
    prerequisiteCashPrice = -1;
    discardQuestionOpen = false;
    // AddTabBar sets this again. On the bag and upgrades tabs, which have no tab bar, it stays
    // null.
    weaponsTabButton = nullptr;
}

// A missing page, a missing record or a null text is passed over silently, so callers need no
// checks of their own.
void InventoryMenu::ShowText(int32_t record, const char* text, bool front) {
    GuiPage* page = GetPage();
    if (!page || !page->GetElement(record) || !text) return;
    if (front)
        page->AddTextBoxFront(record, text, TextFont, 1, 1, 0, true, 0, false, false, false);
    else
        page->AddTextBox(record, text, TextFont, 1, 1, 0, true, 0, false, false, false);
}

// Builds the whole tab anew from the inventory. The order matters: the page is emptied before
// content is added, the list is sorted before the cards are made from it, and the selection can be
// restored once the cards exist.
void InventoryMenu::RebuildItemList() {
    ++listBuilds;
    Inventory* inventory = Inventory::GetInstance();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // 1. The quick-buy offer goes, and so do the events of the page being rebuilt.
    if (inventory) inventory->ClearPendingItem();
    if (menus) menus->ClearEvents();
    // 2, 3.
    ResetPage();
    for (int32_t record : {int32_t(AllButUpgradesA), int32_t(AllButUpgradesB)})
        if (GuiElement* element = GetElement(record)) element->SetVisible(tab != UpgradesTab);
    if (GuiElement* element = GetElement(UpgradesOnlyA)) element->SetVisible(tab == UpgradesTab);
    // 4, 5. The list in shelf order.
    list.clear();
    if (inventory) {
        // The bag shows the player's stacks, the other tabs the inventory's entries. A selection
        // value is an index into one of these two arrays, so it has no meaning in the other.
        const auto& records = tab == BagTab ? inventory->GetStacks() : inventory->GetEntries();
        list.reserve(records.size());
        // Each list entry keeps its index in the inventory array as its value, and sorting does
        // not change it: record 7 may become the first card and still has value 7. The pointer
        // kept beside it refers into the inventory's own array, so the list has to be rebuilt when
        // that array changes. In the bag, stacks with nothing owned are left out.
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].item && (tab != BagTab || records[i].owned > 0))
                list.push_back({int32_t(i), &records[i]});
    }
    // The shop order is not a strict weak order (coin and cash prices can form a circle), which
    // std::sort may answer by reading past the list; a merge sort stays within it.
    std::stable_sort(list.begin(), list.end(), [](const ListEntry& a, const ListEntry& b) {
        return ShopOrder(*a.record->item, *b.record->item);
    });
    // 6. The tab's content.
    if (tab == UpgradesTab) {
        BuildUpgradeGrid();
    } else if (tab == BagTab) {
        BuildBagCards();
    } else {
        AddTabBar();
        BuildShelfCards();
    }
    // 7.
    if (GuiPage* page = GetPage()) page->Update(0, 0, 0);
    // 8. The selection is found again.
    auto* items = dynamic_cast<GuiList*>(GetElement(ItemList));
    // The card is looked up by its inventory index, because its position may have changed with the
    // new sorting.
    if (selection >= 0 && items)
        if (auto* card = dynamic_cast<GuiItemCard*>(items->FindItemByValue(selection))) {
            items->SelectItem(card);
            card->MarkSelected();
            items->ScrollToItem(card);
            // Forgetting the selection makes the next update treat the marked card as newly
            // chosen. With card 12 marked, UpdateItemSelection reads 12, finds it different from
            // NoSelection and fills the name, the description and the model. If 12 were kept here,
            // that update would return early and leave the cleared information side empty.
            selection = NoSelection;
        }
    // 9. The info box.
    if (!infoBoxShown) {
        if (GetElement(InfoPanel)) GetPage()->ClearScrollPanel(InfoPanel);
        for (int32_t record : InfoHiddenRecords)
            if (GuiElement* element = GetElement(record)) element->SetVisible(false);
    }
    // 10.
    if (tab == UpgradesTab) {
        for (int32_t record : UpgradeOnlyRecords)
            if (GuiElement* element = GetElement(record)) element->SetVisible(true);
        // UpdateItemSelection stores this text id when a weapon is selected on the weapons tab, so
        // the upgrades tab can name the weapon without a selection of its own.
        if (weaponNameText >= 0) ShowText(NameLine, Text(weaponNameText), false);
    } else {
        // With another menu below this one the page offers a way back, otherwise a way to close.
        // One of the two is shown and the other hidden.
        const bool over = menus && menus->GetTopIndex() > 0;
        if (GuiElement* element = GetElement(ReturnButton)) element->SetVisible(over);
        if (GuiElement* element = GetElement(CloseButton)) element->SetVisible(!over);
        // This returns at once if step 8 has just cleared the selection. In that case the model is
        // built by the selection update that follows.
        BuildPreviewModel();
    }
    // 11.
    const int32_t title = tab == BagTab        ? BagTitleText
                          : tab == UpgradesTab ? UpgradesTitleText
                                               : ShopTitleText;
    ShowText(Title, Text(title), false);
}

// Adds one button for each row whose holder exists in the layout. The selected tab gets the same
// style for both states, so pressing it does not change its look.
void InventoryMenu::AddTabBar() {
    GuiPage* page = GetPage();
    if (!page) return;
    for (const TabButton& button : TabBar) {
        const bool selected = button.tab == tab;
        const int32_t holder = selected ? button.selectedHolder : button.holder;
        if (!page->GetElement(holder)) continue;
        const int32_t style = selected ? button.selectedStyle : TabStyle;
        GuiButton* added = page->AddButton(holder, -1, selected ? button.selectedIcon : button.icon,
                                           -1, TabIconSprite, 0, NoTextId, style,
                                           selected ? style : TabPressedStyle, button.value, false);
        if (button.tab == WeaponsTab) weaponsTabButton = added;
    }
}

// The card arrives as a released pointer. Both card builders return early when the page has no
// ItemList record.
void InventoryMenu::AddCard(GuiItemCard* card) {
    if (auto* items = dynamic_cast<GuiList*>(GetElement(ItemList))) items->AddItem(card);
}

namespace {

// Every card takes its elements from the level at CardLevelIndex. If the menu list is too short to
// hold that level, the card comes back without them.
std::unique_ptr<GuiItemCard> NewCard() {
    auto card = std::make_unique<GuiItemCard>();
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    if (menus && size_t(InventoryMenu::CardLevelIndex) < menus->levels.size())
        card->BuildFromLevel(menus->levels[size_t(InventoryMenu::CardLevelIndex)].get());
    return card;
}

} // namespace

// Fills the bag with three kinds of card: the stacks, the empty slots and the offer of one more
// slot. UpdateBagSelection tells them apart by their value alone. With five filled stacks and a
// capacity of 8, values 0 to 4 are items, 5 to 7 empty slots and 8 the offer, as long as 8 is
// below MaxBagCapacity.
void InventoryMenu::BuildBagCards() {
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory || !GetElement(ItemList)) return;
    // DrawPreview compares the selection with this count, so that items are tilted and the models
    // of the slot cards are not.
    bagStackCount = int32_t(list.size());
    const bool healthFull = Facts().IsHealthFull();
    for (const ListEntry& entry : list) {
        const ItemDef& item = *entry.record->item;
        GuiItemCard::Content content;
        content.icon = item.icon;
        content.entry = entry.value;
        // A health item cannot be used at full health. Consumables that act on another stat keep
        // their use button.
        content.flags.use = item.itemType == ItemDef::TypeConsumable &&
                            (item.stat != ItemDef::StatHealth || !healthFull);
        content.flags.discard = true;
        content.count = entry.record->owned;
        auto card = NewCard();
        card->Setup(TextOf(item, NameText), TextOf(item, MiniDescriptionText), content);
        AddCard(card.release());
    }
    const int32_t capacity = std::min(inventory->GetCapacity(), MaxBagCapacity);
    // Empty slots continue the numbering after the items. A bag that is already full gets none.
    for (int32_t value = int32_t(list.size()); value < capacity; ++value) {
        GuiItemCard::Content content;
        content.icon = EmptySlotIcon;
        content.entry = value;
        content.count = -1;
        auto card = NewCard();
        card->Setup(-1, -1, content);
        AddCard(card.release());
    }
    // At the maximum capacity there is nothing more to buy, so the offer is left out.
    if (capacity < MaxBagCapacity) {
        GuiItemCard::Content content;
        content.icon = BuySlotIcon;
        content.entry = capacity;
        // The price is worked out from the present capacity, so it belongs to the next slot and
        // not to the ones already bought.
        content.coinPrice = BagSlotPrice(inventory->GetUpgradeBasePrice(), capacity);
        content.count = -1;
        auto card = NewCard();
        card->Setup(BuySlotName, -1, content);
        AddCard(card.release());
    }
}

// Makes the cards of each shelf tab from the sorted list. Items of other kinds are skipped here
// and not in RebuildItemList, so the list itself holds every entry that has an item.
void InventoryMenu::BuildShelfCards() {
    if (!GetElement(ItemList)) return;
    InventoryShelfFacts& player = Facts();
    const WeaponDef* current = CurrentWeapon();
    bool freeCashShown = false;
    // Offers come in three passes: the free cash, the products, the packs.
    const int32_t passes = tab == OffersTab ? 3 : 1;
    for (int32_t pass = 0; pass < passes; ++pass)
        for (const ListEntry& entry : list) {
            const ItemDef& item = *entry.record->item;
            const bool owned = entry.record->owned > 0;
            GuiItemCard::Content content;
            content.icon = item.icon;
            content.entry = entry.value;
            content.coinPrice = item.coinPrice;
            content.cashPrice = item.cashPrice;
            content.requiredLevel = item.level;
            content.count = -1;
            int32_t detail = -1;
            // Inside this switch, continue drops the entry or ends a card that is already added,
            // while break goes on to the common Setup call below.
            switch (tab) {
            case ConsumablesTab:
                if (item.itemType != ItemDef::TypeConsumable &&
                    item.itemType != ItemDef::TypeAmmunition)
                    continue;
                detail = TextOf(item, MiniDescriptionText);
                break;
            case HorsesTab:
                if (item.itemType != ItemDef::TypeHorse) continue;
                // The test of item.vehicle keeps a horse without a vehicle from matching a player
                // who has no horse, since both would be null.
                content.flags.inUse = owned && item.vehicle && player.GetHorse() == item.vehicle;
                content.flags.equip = owned && !content.flags.inUse;
                break;
            case ClothesTab:
                if (item.itemType != ItemDef::TypeOutfit) continue;
                content.flags.inUse =
                    owned && player.GetOutfitPart(item.outfitSlot) == item.outfitPart;
                content.flags.equip = owned && !content.flags.inUse;
                break;
            case WeaponsTab: {
                // The weapon has to be set, because a null one would match an empty slot in the
                // search below.
                if (item.itemType != ItemDef::TypeWeapon || !item.sellable || !item.weapon)
                    continue;
                bool held = false;
                for (int32_t slot = 0; slot < player.GetWeaponSlotCount(); ++slot)
                    held = held || player.GetSlotWeapon(slot) == item.weapon;
                // A weapon that lies in none of the player's slots gets no card, even if it is
                // sellable. One that lies in a slot but is not owned gets a card without the equip
                // and upgrade flags.
                if (!held) continue;
                content.flags.inUse = owned && item.weapon == current;
                content.flags.equip = owned && !content.flags.inUse;
                content.flags.upgrade = owned;
                break;
            }
            case OffersTab:
                if (pass == 0) {
                    // At most one free cash card is made, whatever the number of such items, and
                    // none while the service is not ready.
                    if (item.itemType != ItemDef::TypeFreeCash || freeCashShown ||
                        !MenuServices::Get().IsFreeCashReady())
                        continue;
                    freeCashShown = true;
                    auto card = NewCard();
                    card->ResetBadges(entry.value);
                    // This card goes through neither Setup nor Fill, so its value is set by hand.
                    // Selection and FindItemByValue both go by that value.
                    card->value = entry.value;
                    AddCard(card.release());
                    continue;
                }
                // Pass 1 takes products and pass 2 packs, both with a product amount of at least
                // 1; a pack has to be available as well. Running the passes one after the other
                // puts all products before the packs while each group keeps its shelf order.
                if (item.itemType != (pass == 1 ? ItemDef::TypeProduct : ItemDef::TypePack) ||
                    player.GetProductAmount(item.packProductRow) < 1 ||
                    (pass == 2 && !player.IsPackAvailable(item.packProductRow)))
                    continue;
                // Offers are sold as a product, so the coin and cash prices of the item are
                // cleared and the product goes with the card instead.
                content.coinPrice = content.cashPrice = 0;
                content.product = player.GetProduct(item.packProductRow);
                if (pass == 1) {
                    auto card = NewCard();
                    card->Fill(Text(TextOf(item, NameText)), nullptr, content);
                    AddCard(card.release());
                    continue;
                }
                break;
            default:
                continue;
            }
            auto card = NewCard();
            card->Setup(TextOf(item, NameText), detail, content);
            AddCard(card.release());
        }
    if (tab == HorsesTab || tab == WeaponsTab) SetupStatBars();
}

// Picks the item that is to be selected, by its index in the array the current tab uses. The card
// itself is marked later, by step 8 of RebuildItemList. If the item is not found, both the
// currency and the selection stay as they were.
void InventoryMenu::SelectItemDef(const ItemDef* item, int32_t currencyCode) {
    const Inventory* inventory = Inventory::GetInstance();
    if (!inventory || !item) return;
    const auto& records = tab == BagTab ? inventory->GetStacks() : inventory->GetEntries();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].item == item) {
            currency = currencyCode;
            selection = int32_t(i);
            return;
        }
}

// Here i is a position among the displayed cards, not an inventory index as in selection. With
// forget set, or without a card at that position, the selection is cleared so that the next update
// fills the information side again.
void InventoryMenu::SelectListEntry(int32_t i, bool forget) {
    if (tab == UpgradesTab) {
        selection = NoSelection;
        return;
    }
    auto* items = dynamic_cast<GuiList*>(GetElement(ItemList));
    const auto* shown = items ? &items->GetDisplay() : nullptr;
    GuiElement* child =
        shown && i >= 0 && size_t(i) < shown->size() ? (*shown)[size_t(i)] : nullptr;
    if (child) {
        items->SelectItem(child);
        child->MarkSelected();
    }
    if (forget || !child) selection = NoSelection;
}

namespace {

// The value of the list's first selected child, or false.
bool SelectedValue(GuiElement* list, int32_t& value) {
    // A null list is allowed: the cast gives null and the result is false. The value is left
    // untouched in that case.
    const auto* items = dynamic_cast<GuiList*>(list);
    if (!items || items->GetSelection().empty() || !items->GetSelection().front()) return false;
    value = items->GetSelection().front()->value;
    return true;
}

} // namespace

void InventoryMenu::UpdateBagSelection() {
    int32_t value = 0;
    // Without the comparison with the last selection, each update would play the sound, rebuild
    // the texts and load the model again.
    if (!SelectedValue(GetElement(ItemList), value) || value == selection) return;
    selection = value;
    PlaySound(ItemSelectSound);
    GuiPage* page = GetPage();
    for (int32_t record : {int32_t(NameLine), int32_t(DescriptionBlock)})
        if (GetElement(record)) page->ClearScrollPanel(record);
    const Inventory* inventory = Inventory::GetInstance();
    int32_t name = EmptyNameText, description = EmptyDescriptionText;
    SetPreviewItem(nullptr);
    // The slot offer and the empty slots show the models of the first display items.
    const auto displayItem = [](const Inventory::Entry* entry) {
        return entry ? entry->item : nullptr;
    };
    // The offer is tested first because its value equals the capacity. After that come the stacks,
    // and what remains below the capacity is an empty slot.
    if (inventory && value == inventory->GetCapacity()) {
        name = BuySlotNameText;
        description = BuySlotDescriptionText;
        SetPreviewItem(displayItem(inventory->FindItemType14()));
    } else if (inventory && value >= 0 && size_t(value) < inventory->GetStacks().size()) {
        const ItemDef* item = inventory->GetStacks()[size_t(value)].item;
        SetPreviewItem(item);
        // An item without a name keeps the texts of an empty slot, though its model is still
        // shown.
        if (item && TextOf(*item, NameText) >= 0) {
            name = TextOf(*item, NameText);
            description = TextOf(*item, DescriptionText);
        }
    } else if (inventory && value >= 0 && value < inventory->GetCapacity()) {
        SetPreviewItem(displayItem(inventory->FindItemType15()));
    }
    ShowText(NameLine, Text(name), true);
    ShowText(DescriptionBlock, Text(description), true);
    ReleasePreviewModel();
    BuildPreviewModel();
    page->Update(0, 0, 0);
}

// Answers a change of selection on the shelf tabs. It stores what the other steps read, namely the
// item for the stat bars and the preview and the outfit for the clothes tab, then renews the
// texts, and builds the model last.
void InventoryMenu::UpdateItemSelection() {
    int32_t value = 0;
    if (!SelectedValue(GetElement(ItemList), value) || value == selection) return;
    selection = value;
    PlaySound(ItemSelectSound);
    const Inventory* inventory = Inventory::GetInstance();
    const bool known = inventory && value >= 0 && size_t(value) < inventory->GetEntries().size();
    const Inventory::Entry* entry = known ? &inventory->GetEntries()[size_t(value)] : nullptr;
    const ItemDef* item = entry ? entry->item : nullptr;
    InventoryShelfFacts& player = Facts();
    // UpdateWeaponTab and UpdateHorseTab take the item to compare from here. It becomes null when
    // the value is outside the entries.
    statItem = item;
    SetPreviewItem(item);
    if (tab == ClothesTab) {
        // The player's model and worn parts are stored before BuildPreviewModel runs, because it
        // dresses the figure from them.
        playerModelName = player.GetPlayerModelName();
        for (int32_t k = 0; k < int32_t(std::size(playerVariants)); ++k)
            playerVariants[k] = player.GetOutfitPart(k);
    }
    if (item && tab == OffersTab && item->itemType != ItemDef::TypeFreeCash)
        player.TrackOfferViewed(item->packProductRow);
    GuiPage* page = GetPage();
    for (int32_t record : {int32_t(NameLine), int32_t(DescriptionBlock)})
        if (GetElement(record)) page->ClearScrollPanel(record);
    if (item && tab == WeaponsTab)
        for (int32_t slot = 0; slot < player.GetWeaponSlotCount(); ++slot)
            if (item->weapon && player.GetSlotWeapon(slot) == item->weapon) {
                // The slot instance carries the upgrade levels that the weapon bars are worked out
                // with.
                weaponSlot = slot;
                shownSlot = player.GetSlotInstance(slot);
                weaponNameText = TextOf(*item, NameText);
                break;
            }
    if (item && tab == ClothesTab) {
        if (GuiElement* row = GetElement(ArmourRow)) {
            row->SetVisible(true);
            page->ClearScrollPanel(ArmourRow);
        }
        std::string armour;
        CheckedFormat(armour, Text(ArmourFormatText), "d", int32_t(item->bonus));
        armourText = PooledString(armour.c_str());
        ShowText(ArmourText, armourText.c_str(), false);
    }
    // The two text blocks were emptied above, so an item without a name leaves both of them blank.
    if (item && TextOf(*item, NameText) >= 0) {
        ShowText(NameLine, Text(TextOf(*item, NameText)), false);
        const bool lockedShelf = tab == HorsesTab || tab == ClothesTab || tab == WeaponsTab;
        // The locked text replaces the description while the item is beyond the player: an item of
        // level 7 is locked at player level 5, unless the player already owns it.
        if (lockedShelf && item->level > MenuServices::Get().GetPlayerLevel() &&
            entry->owned == 0) {
            ShowText(DescriptionBlock, Text(LockedText), false);
        } else if (item->packProductRow >= 0) {
            // The description of a product or pack is a format text, and the amount of the product
            // is put into it.
            std::string described;
            CheckedFormat(described, Text(TextOf(*item, DescriptionText)), "d",
                          player.GetProductAmount(item->packProductRow));
            ShowText(DescriptionBlock, described.c_str(), false);
        } else {
            ShowText(DescriptionBlock, Text(TextOf(*item, DescriptionText)), false);
        }
    }
    BuildPreviewModel();
    page->Update(0, 0, 0);
}
