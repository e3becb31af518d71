#include "game/quests/Inventory.h"

#include "game/quests/ItemDef.h"

#include <cstdint>
#include <limits>

namespace {

int32_t SaturatingAdd(int32_t balance, int32_t amount) {
    int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

} // namespace

void Inventory::AddMoney(int32_t amount, int32_t currency) {
    if (currency == Cash)
        cash = SaturatingAdd(cash, amount);
    else
        coins = SaturatingAdd(coins, amount);
}

Inventory::ShopEntry* Inventory::FindShopEntry(int32_t itemId) {
    for (ShopEntry& entry : shop)
        if (entry.itemId == itemId) return &entry;
    return nullptr;
}

bool Inventory::AddItem(ItemDef* item, int32_t count, bool test) {
    if (!item) return false;
    if (test) return true;
    for (Entry& entry : entries)
        if (entry.item == item) {
            entry.owned += count;
            return true;
        }
    entries.push_back({item, count});
    return true;
}

void Inventory::UseItem(ItemDef* item, int32_t count) {
    for (int32_t i = 0; item && i < count; ++i) used.push_back(item);
    // Only the rounds of ammunition are counted off here; the other kinds' uses come with them.
    if (!item || item->itemType != ItemDef::TypeAmmunition || count <= 0) return;
    for (Entry& entry : entries)
        if (entry.item == item) {
            entry.owned = entry.owned > count ? entry.owned - count : 0;
            return;
        }
}

Inventory::Entry* Inventory::FindAmmoEntry(int32_t ammoType) {
    if (ammoType < 0 || ammoType >= AmmoTypeCount) return nullptr;
    for (Entry& entry : entries)
        if (entry.item && entry.item->itemType == ItemDef::TypeAmmunition &&
            entry.item->ammoType == ammoType)
            return &entry;
    return nullptr;
}
