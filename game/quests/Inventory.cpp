#include "game/quests/Inventory.h"

#include "engine/core/DataReader.h"
#include "engine/core/Random.h"
#include "engine/core/StreamValues.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

int32_t SaturatingAdd(int32_t balance, int32_t amount) {
    int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Item kinds held in stacks; the others are put to use when loot gives them with useNow.
bool IsStackable(const ItemDef* item) {
    const int32_t type = item->itemType;
    return type == 0 || type == 2 || type == 3 || type == ItemDef::TypeAmmunition;
}

constexpr float FullChance = 100.0f;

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

int32_t Inventory::GetItemCount(const ItemDef* item) const {
    for (const Entry& entry : entries)
        if (item && entry.item == item) return entry.owned;
    return 0;
}

Inventory::Entry* Inventory::FindAmmoEntry(int32_t ammoType) {
    if (ammoType < 0 || ammoType >= AmmoTypeCount) return nullptr;
    for (Entry& entry : entries)
        if (entry.item && entry.item->itemType == ItemDef::TypeAmmunition &&
            entry.item->ammoType == ammoType)
            return &entry;
    return nullptr;
}

void Inventory::RegisterItem(ItemDef* item) {
    if (!item || item->itemType == ItemDef::TypeCoins) return;
    for (const Entry& entry : entries)
        if (entry.item == item) return;
    entries.push_back({item, 0});
}

int32_t Inventory::RollLoot(const std::vector<const ItemLoot*>& loot, bool /*includeAutopick*/,
                            bool useNow, bool /*notify*/, bool questItemsOnly) {
    std::vector<ItemDef*> winners;
    int32_t misses = 0;
    for (const ItemLoot* entry : loot) {
        // An entry may name an object of another type; it gives nothing.
        auto* item = entry ? dynamic_cast<ItemDef*>(const_cast<Entity*>(entry->item)) : nullptr;
        if (!item || !(RandomFloat(0.0f, FullChance) < entry->chance) || questItemsOnly) continue;
        if (AddItem(item, 1, true))
            winners.push_back(item);
        else
            ++misses;
    }
    if (misses > 0) return misses;
    for (ItemDef* item : winners)
        if (AddItem(item, 1, false) && useNow && !IsStackable(item)) UseItem(item, 1);
    return 0;
}

void Inventory::Save(WritableStream& stream) const {
    // Free-item timers come with the shop's free items: every entry is free now.
    constexpr int32_t FreeTimeLeft = 0;
    constexpr int32_t Stamp = 0;
    for (const Entry& entry : entries) {
        WriteInt32(stream, entry.owned);
        WriteInt32(stream, FreeTimeLeft);
        WriteInt32(stream, Stamp);
    }
    WriteInt32(stream, coins);
    WriteInt32(stream, cash);
    WriteInt32(stream, capacity);
    WriteInt32(stream, 0); // no stacks are kept apart from the entries
}

bool Inventory::Load(Stream& stream) {
    DataReader in(stream, "the inventory record");
    std::vector<int32_t> owned(entries.size());
    for (int32_t& count : owned) {
        int32_t freeTimeLeft = 0;
        int32_t stamp = 0;
        if (!in.I32(count) || !in.I32(freeTimeLeft) || !in.I32(stamp)) return false;
    }
    int32_t readCoins = 0;
    int32_t readCash = 0;
    int32_t readCapacity = 0;
    uint32_t stackCount = 0;
    if (!in.I32(readCoins) || !in.I32(readCash) || !in.I32(readCapacity) || !in.U32(stackCount))
        return false;
    // Each stack is at least its name's length and its units.
    if (!in.CanHold(stackCount, sizeof(uint16_t) + sizeof(int32_t), "inventory stacks"))
        return false;
    for (uint32_t i = 0; i < stackCount; ++i) {
        int32_t units = 0;
        if (!in.SkipText() || !in.I32(units)) return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) entries[i].owned = owned[i] < 0 ? 0 : owned[i];
    // Balances are never below 0, and the capacity never below its start.
    coins = readCoins < 0 ? 0 : readCoins;
    cash = readCash < 0 ? 0 : readCash;
    capacity = readCapacity < StartCapacity ? StartCapacity : readCapacity;
    return true;
}
