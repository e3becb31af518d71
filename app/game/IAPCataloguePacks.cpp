// The catalogue's item packs: the pack definitions the inventory holds and what they give.
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "store/IAPCatalogue.h"
#include "world/World.h"

// Walks the inventory's entries in order and gives the first pack whose product row has the wanted
// kind. A row outside the product table is skipped before it can be used as an index.
ItemDef* IAPCatalogue::FindPackItem(int32_t kind) const {
    const Inventory* inventory = Inventory::GetInstance();
    if (!World::GetInstance() || !inventory) return nullptr;
    for (const Inventory::Entry& entry : inventory->GetEntries()) {
        const ItemDef* item = entry.item;
        if (!item || item->itemType != ItemDef::TypePack) continue;
        int32_t row = item->packProductRow;
        if (row >= 0 && row < EntryCount && IAPProducts()[row].kind == kind) return entry.item;
    }
    return nullptr;
}

// One owned item of the pack is enough to make it unavailable; a pack without items stays
// available. The inventory needs no null check here, because a found pack proves that it exists.
bool IAPCatalogue::IsPackAvailable(int32_t kind) const {
    const ItemDef* pack = FindPackItem(kind);
    if (!pack) return false;
    for (const ItemDef* item : pack->packItems)
        for (const Inventory::Entry& entry : Inventory::GetInstance()->GetEntries())
            if (item && entry.item == item && entry.owned != 0) return false;
    return true;
}

// Both amounts are written only once the pack is found, so after false the caller's values are
// unchanged. Ownership is not checked here.
bool IAPCatalogue::GivePackContents(int32_t kind, int32_t& coins, int32_t& cash) const {
    ItemDef* pack = FindPackItem(kind);
    if (!pack) return false;
    Inventory* inventory = Inventory::GetInstance();
    coins = pack->packCoins;
    cash = pack->packCash;
    inventory->AddMoney(coins, Inventory::Coins);
    inventory->AddMoney(cash, Inventory::Cash);
    for (ItemDef* item : pack->packItems) {
        if (!item) continue;
        inventory->AddItem(item, true, false);
        inventory->UseItem(item, 1);
    }
    return true;
}
