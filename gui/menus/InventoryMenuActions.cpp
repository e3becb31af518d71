// The item cards' requests and how the menu serves them on each tab: prices and currencies,
// refusals with their popups, sounds, tracking and saving.
#include "engine/core/Log.h"
#include "game/characters/Actor.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/quests/Inventory.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "sound/SoundManager.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

namespace {
constexpr const char* BuySound = "sfx_ui_item_buy";
constexpr const char* EquipSound = "sfx_ui_item_equip";
constexpr const char* UseSound = "sfx_ui_item_use";
constexpr const char* UpgradeSound = "sfx_ui_upgrade";
constexpr const char* MasterySound = "sfx_ui_quest_mastery_achieved";
constexpr int32_t DiscardQuestionText = 762, YesText = 26, NoText = 27;
// Counted after the purchase, while grid cells count levels from 0: buying the cell of level 4
// raises the weapon to 5 and earns the mastery sound.
constexpr int32_t LastUpgradeLevel = 5;

// Null without a world, without a player, or when the player object is not an Actor, so callers
// check the result before they use it.
Actor* ThePlayer() {
    const World* world = World::GetInstance();
    return world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
}

// The player re-enters his state so that his animations follow the weapon in hand.
void ReenterState(Actor& player) {
    // The state set is the one he is already in. A negative index means there is no state to enter
    // again.
    if (player.stateIndex >= 0) player.SetState(player.stateIndex, true);
}

// FreeByTimer, like other codes that are neither coins nor cash, gives 0. The price shown in a
// popup or compared with the balance is then 0 too.
int32_t PriceIn(const ItemDef& item, int32_t currency) {
    if (currency == InventoryMenu::CoinCurrency) return item.coinPrice;
    if (currency == InventoryMenu::CashCurrency) return item.cashPrice;
    return 0;
}

int32_t Balance(const Inventory& inventory, int32_t currency) {
    // Codes other than coins read the cash balance. For FreeByTimer that makes no difference as
    // long as cash is not negative, because its price is 0.
    return currency == InventoryMenu::CoinCurrency ? inventory.GetCoins() : inventory.GetCash();
}

void ShowShortfall(int32_t price, int32_t currency) {
    if (Popup* popup = Popup::GetInstance()) popup->ShowNotEnoughCurrency(price, currency);
}

void Track(const ItemDef& item) {
    InventoryServices::Get().TrackItemEvent(item, InventoryMenu::BuyTrackingContext);
}

void Save() {
    InventoryServices::Get().SaveCommon();
}
} // namespace

// Nothing is checked or paid here; ServePendingRequest does that later. The currency counts for
// weapons and for the tabs BuyAndWear serves, while bag and upgrade purchases pick theirs from the
// prices. All requests share one selection, so a later request replaces the value of an earlier
// one.
void InventoryMenu::RequestBuy(int32_t value, int32_t payWith) {
    selection = value;
    currency = payWith;
    pendingBuy = true;
}

void InventoryMenu::RequestEquip(int32_t value) {
    selection = value;
    pendingEquip = true;
}

void InventoryMenu::RequestUpgradeScreen(int32_t value) {
    selection = value;
    pendingUpgrades = true;
}

void InventoryMenu::RequestUse(int32_t value) {
    selection = value;
    pendingUse = true;
}

void InventoryMenu::RequestDiscard(int32_t value) {
    selection = value;
    pendingDiscard = true;
    PlaySound(DiscardSound);
}

void InventoryMenu::PrepareFreeCashOffer() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) menus->StopMenuMusic();
    if (SoundManager* sounds = SoundManager::GetInstance()) sounds->PauseSounds(true);
    noMenuMusic = true;
}

// The item behind the selection on the tab: a bag stack on tab 0, an inventory entry on the
// others; null for a value that names neither.
static const Inventory::Entry* SelectedEntry(const Inventory& inventory, int32_t tab,
                                             int32_t selection) {
    // The result points into the inventory's own list. Callers therefore take the item pointer out
    // before they add or remove anything, since a changed list can leave the entry pointer stale.
    const std::vector<Inventory::Entry>& list =
        tab == InventoryMenu::BagTab ? inventory.GetStacks() : inventory.GetEntries();
    if (selection < 0 || size_t(selection) >= list.size()) return nullptr;
    const Inventory::Entry& entry = list[size_t(selection)];
    // An entry without an item counts as no entry, which lets callers use entry->item without a
    // check of its own.
    return entry.item ? &entry : nullptr;
}

// A free-by-timer purchase takes no money.
static bool Pay(Inventory& inventory, int32_t price, int32_t currency) {
    // The free case is decided first, so AddMoney is not called for it. Otherwise AddMoney both
    // checks and takes the amount, and false means the payment was refused.
    return currency == InventoryMenu::FreeByTimer || inventory.AddMoney(-price, currency);
}

void InventoryMenu::ServePendingRequest() {
    const bool buy = pendingBuy, upgrades = pendingUpgrades, equip = pendingEquip, use = pendingUse,
               discard = pendingDiscard;
    // Cleared before anything is served, so that the early returns below cannot leave a request
    // standing for the next update. Of several requests raised together, the lower ranked ones are
    // dropped.
    pendingBuy = pendingUpgrades = pendingEquip = pendingUse = pendingDiscard = false;
    Inventory* inventory = Inventory::GetInstance();
    if (buy) {
        // The buy methods dereference the inventory instance unchecked and rely on this test.
        // BuyUpgrade also needs the selection not to be negative, because it divides it into kind
        // and level.
        if (selection < 0 || !inventory) return;
        if (tab == BagTab)
            BuyOnBagTab();
        else if (tab == WeaponsTab)
            BuyWeapon();
        else if (tab == UpgradesTab)
            BuyUpgrade();
        else if (tab == OffersTab)
            BuyOffer();
        else
            BuyAndWear();
        // Runs after refusals as well, since the buy methods report no result.
        RebuildItemList();
    } else if (upgrades) {
        OpenUpgradeGrid();
    } else if (equip) {
        if (selection < 0) return;
        Equip();
    } else if (use) {
        PlaySound(UseSound);
        if (selection < 0) return;
        if (const Inventory::Entry* stack =
                inventory ? SelectedEntry(*inventory, BagTab, selection) : nullptr)
            inventory->UseItem(stack->item, 1);
        // The selection is an index into the bag stacks. If the use empties a stack, the same
        // index could name another one.
        selection = NoSelection;
        RebuildItemList();
    } else if (discard) {
        if (selection < 0) return;
        // The selection must stay as it is until the answer comes, because ServeDiscardAnswer
        // finds the stack through it.
        discardQuestionOpen = true;
        if (Popup* popup = Popup::GetInstance())
            popup->ShowMessage3(Text(DiscardQuestionText), Text(YesText), Text(NoText));
    }
}

void InventoryMenu::ServeDiscardAnswer() {
    if (!discardQuestionOpen) return;
    // Cleared before the answer is read, so one question is answered once. Any answer but yes ends
    // here, with selection and list untouched.
    discardQuestionOpen = false;
    const Popup* popup = Popup::GetInstance();
    Inventory* inventory = Inventory::GetInstance();
    if (!popup || popup->GetLastAnswer() != Popup::AnswerYes || !inventory) return;
    if (const Inventory::Entry* stack = SelectedEntry(*inventory, BagTab, selection)) {
        ItemDef* item = stack->item;
        // A stack of 30 rounds goes whole, while a stack of 3 of another item type loses one unit.
        // The count is read from the stack before the call can change the list.
        inventory->RemoveItem(item, item->itemType == ItemDef::TypeAmmunition ? stack->owned : 1);
    }
    selection = NoSelection;
    RebuildItemList();
}

void InventoryMenu::BuyOnBagTab() {
    Inventory& inventory = *Inventory::GetInstance();
    // Bag slots count from 0, so the value equal to the capacity is the card that sells the next
    // slot: with 8 slots, 0 to 7 are slots and 8 is the offer.
    if (selection == inventory.GetCapacity()) {
        if (selection >= Inventory::MaxCapacity) return;
        const int32_t price = inventory.GetSlotPrice(inventory.GetCapacity());
        if (!inventory.AddMoney(-price, CoinCurrency)) {
            ShowShortfall(price, CoinCurrency);
            return;
        }
        inventory.SetCapacity(inventory.GetCapacity() + 1);
        PlaySound(BuySound);
        // Sent after the capacity was raised, so the event carries the new size: growing from 8
        // slots reports 9.
        MenuServices::Get().SendTrackingEvent(SlotTrackingType, price, inventory.GetCapacity());
        Save();
        return;
    }
    const Inventory::Entry* stack = SelectedEntry(inventory, BagTab, selection);
    if (!stack) return;
    ItemDef* item = stack->item;
    // The currency of the request is not used here. An item with a cash price of 1 or more costs
    // cash, even if it has a coin price too.
    const int32_t payWith = item->cashPrice >= 1 ? CashCurrency : CoinCurrency;
    const int32_t price = PriceIn(*item, payWith);
    // The balance is compared first and the money taken only after the item went in, so a full bag
    // costs nothing. This test is also why the result of AddMoney below can be ignored.
    if (Balance(inventory, payWith) < price) {
        ShowShortfall(price, payWith);
    } else if (!inventory.AddItem(item, true, false)) {
        if (Popup* popup = Popup::GetInstance()) popup->ShowItemEntry(item, price, payWith);
    } else {
        PlaySound(BuySound);
        inventory.AddMoney(-price, payWith);
        Track(*item);
        Save();
    }
}

// Serves the tabs without a buy method of their own: consumables, horses and clothes. The order is
// balance, add, wear, pay, so both refusals return before any money is taken.
void InventoryMenu::BuyAndWear() {
    Inventory& inventory = *Inventory::GetInstance();
    const Inventory::Entry* entry = SelectedEntry(inventory, tab, selection);
    if (!entry) return;
    ItemDef* item = entry->item;
    const int32_t price = PriceIn(*item, currency);
    if (Balance(inventory, currency) < price) {
        ShowShortfall(price, currency);
        return;
    }
    if (!inventory.AddItem(item, true, false)) {
        if (Popup* popup = Popup::GetInstance()) popup->ShowItemEntry(item, price, currency);
        return;
    }
    const bool wearable = tab == HorsesTab || tab == ClothesTab;
    if (wearable) inventory.UseItem(item, 1);
    Pay(inventory, price, currency);
    PlaySound(BuySound);
    // The entry is looked up again after the add instead of reusing the earlier pointer, which the
    // add may have made stale.
    if (currency == FreeByTimer) inventory.StartFreeItemTimer(inventory.GetEntry(item));
    if (wearable)
        if (Popup* popup = Popup::GetInstance()) popup->ShowPurchaseShare(item);
    Track(*item);
    Save();
}

void InventoryMenu::BuyWeapon() {
    Inventory& inventory = *Inventory::GetInstance();
    const Inventory::Entry* entry = SelectedEntry(inventory, WeaponsTab, selection);
    if (!entry) return;
    ItemDef* item = entry->item;
    const int32_t price = PriceIn(*item, currency);
    // The add is tried before anything is paid: a bag without room offers its slots instead.
    if (!inventory.Fits(item)) {
        if (Popup* popup = Popup::GetInstance()) popup->ShowItemEntry(item, price, currency);
        return;
    }
    // The payment is tried even with freePurchases on; the switch only lets a refused one through.
    if (!Pay(inventory, price, currency) && !freePurchases) {
        ShowShortfall(price, currency);
        return;
    }
    if (currency == FreeByTimer) inventory.StartFreeItemTimer(inventory.GetEntry(item));
    inventory.AddItem(item, true, false);
    inventory.UseItem(item, 1);
    if (Actor* player = ThePlayer()) {
        // Looked up after AddItem and UseItem, so that it sees the slots as they left them. A
        // negative slot leaves the weapon in hand unchanged.
        const int32_t slot = player->FindSlot(item->weapon);
        if (item->weapon && slot >= 0) {
            player->SelectWeapon(slot, false, false);
            ReenterState(*player);
        }
    }
    PlaySound(BuySound);
    if (Popup* popup = Popup::GetInstance()) popup->ShowPurchaseShare(item);
    Track(*item);
    Save();
}

void InventoryMenu::BuyUpgrade() {
    Inventory& inventory = *Inventory::GetInstance();
    Actor* player = ThePlayer();
    WeaponInstance* slot = player ? player->GetSlot(weaponSlot) : nullptr;
    const WeaponDef* weapon = slot ? slot->definition : nullptr;
    // The selection is a cell code, kind times levels per kind plus level. With five levels per
    // kind, 7 is kind 1, level 2.
    const int32_t kind = selection / WeaponDef::UpgradeLevels;
    const int32_t level = selection % WeaponDef::UpgradeLevels;
    // A weapon found here also proves that player and slot are not null, which the rest of the
    // method relies on.
    if (!weapon || kind >= WeaponDef::UpgradeKinds) {
        LogPrintf("inventory: no upgrade %d on weapon slot %d\n", selection, weaponSlot);
        return;
    }
    const int32_t cashPrice = weapon->GetUpgradeCashPrice(kind, level);
    const int32_t payWith = cashPrice > 0 ? CashCurrency : CoinCurrency;
    const int32_t price =
        payWith == CashCurrency ? cashPrice : weapon->GetUpgradePrice(kind, level);
    const bool paid = inventory.AddMoney(-price, payWith);
    if (!paid && !freePurchases) {
        ShowShortfall(price, payWith);
        selection = NoSelection;
        return;
    }
    // The cell's level counts from 0 and the weapon's counts upgrades bought, so buying cell level
    // 2 sets level 3.
    slot->SetUpgradeLevel(kind, level + 1);
    // Only the weapon in hand is reloaded after a clip upgrade; one in another slot is left alone.
    if (kind == WeaponDef::UpgradeClip && player->GetCurrentIndex() == weaponSlot) player->Reload();
    player->ComputeWeaponDamage();
    PlaySound(level + 1 == LastUpgradeLevel ? MasterySound : UpgradeSound);
    // Unpaid (free purchases) the price is still what the upgrade costs.
    MenuServices::Get().SendTrackingEvent(UpgradeTrackingType,
                                          weapon->upgradeTrackingId[kind][level], price);
    Save();
}

void InventoryMenu::BuyOffer() {
    Inventory& inventory = *Inventory::GetInstance();
    const Inventory::Entry* entry = SelectedEntry(inventory, OffersTab, selection);
    if (!entry) return;
    // The row must lie between 0 and IAPProductCount - 1 before it goes to the catalogue. No
    // money, item or save is handled here, only the product request.
    const int32_t product = entry->item->packProductRow;
    if (product < 0 || product >= IAPProductCount) {
        LogPrintf("inventory: item without an in-app product (%d)\n", product);
        return;
    }
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance())
        catalogue->BuyProduct(product, BuyTrackingContext);
}

void InventoryMenu::OpenUpgradeGrid() {
    Inventory* inventory = Inventory::GetInstance();
    PlaySound(SelectSound);
    const Inventory::Entry* entry =
        inventory ? SelectedEntry(*inventory, WeaponsTab, selection) : nullptr;
    const Actor* player = ThePlayer();
    if (entry && entry->item->weapon && player) {
        const int32_t slot = player->FindSlot(entry->item->weapon);
        if (slot >= 0) {
            weaponSlot = slot;
            shownSlot = Facts().GetSlotInstance(slot);
            weaponNameText = entry->item->texts[ItemDef::NameText];
        }
    }
    // The weapon has to be looked up before this, while the selection still is an index into the
    // inventory entries. The rebuild goes by the new tab.
    tab = UpgradesTab;
    RebuildItemList();
    // Left standing, the weapon's entry index would read as a cell code: entry 7 would become kind
    // 1, level 2.
    selection = NoSelection;
}

void InventoryMenu::Equip() {
    Inventory* inventory = Inventory::GetInstance();
    PlaySound(EquipSound);
    const Inventory::Entry* entry = inventory ? SelectedEntry(*inventory, tab, selection) : nullptr;
    if (entry && tab == WeaponsTab) {
        if (Actor* player = ThePlayer()) {
            const int32_t slot = entry->item->weapon ? player->FindSlot(entry->item->weapon) : -1;
            if (slot >= 0) {
                player->SelectWeapon(slot, false, !player->IsHolstered());
                ReenterState(*player);
            }
        }
    } else if (entry && (tab == HorsesTab || tab == ClothesTab)) {
        // An entry can only have come from an existing inventory, so the pointer needs no second
        // check.
        inventory->UseItem(entry->item, 1);
    }
    RebuildItemList();
}
