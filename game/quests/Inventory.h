#pragma once
// The player's inventory: the coin and cash balances and the prices of the shop. Level-lifetime,
// reached through its instance pointer.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <vector>

class ItemDef;
class ItemLoot;
class Stream;
class WritableStream;

class Inventory : public InstanceHolder<Inventory> {
public:
    enum Currency : int32_t { Coins = 0, Cash = 1 };
    static constexpr int32_t AmmoTypeCount = 9;
    // The number of stacks allowed before the capacity upgrade.
    static constexpr int32_t StartCapacity = 5;

    // What the shop asks for one item definition: a coin or a cash price, and the discount it
    // shows.
    struct ShopEntry {
        int32_t itemId = 0;
        int32_t coinPrice = 0;
        int32_t cashPrice = 0;
        int32_t discountPercent = 0;
    };

    // One held item definition and how many of it the player owns.
    struct Entry {
        ItemDef* item = nullptr;
        int32_t owned = 0;
    };

    // Currency 1 adds to the cash, 0 to the coins; a balance saturates instead of wrapping.
    void AddMoney(int32_t amount, int32_t currency);
    int32_t GetCoins() const { return coins; }
    int32_t GetCash() const { return cash; }

    // Builds the pop-up that announces new items; once per level.
    void CreatePopup() { popupCreated = true; }
    bool HasPopup() const { return popupCreated; }
    // Per logic step while the level is playable: the pickups lying in the level. There are
    // none until the pickup objects exist.
    void UpdatePickups() {}

    // Adds count to the item's entry, making one at the end when there is none; a test only
    // tells whether it would fit (always, without a carrying limit).
    bool AddItem(ItemDef* item, int32_t count, bool test);
    // Puts the item to use and records the use. Ammunition has no effect: count rounds are
    // taken off its entry (never below 0).
    void UseItem(ItemDef* item, int32_t count);
    // The first entry of ammunition of that ammo type, or null (also for a type outside 0..8).
    Entry* FindAmmoEntry(int32_t ammoType);
    void AddEntry(const Entry& entry) { entries.push_back(entry); }
    const std::vector<Entry>& GetEntries() const { return entries; }
    // The units of the item's entry; 0 for an item without one.
    int32_t GetItemCount(const ItemDef* item) const;
    const std::vector<ItemDef*>& GetUsedItems() const { return used; }
    // An entry with no units for an item that has none yet; null and coin pick-ups are ignored.
    void RegisterItem(ItemDef* item);

    // Rolls each entry's chance and gives the winners only when every one of them fits; the
    // number of winners that did not fit. With useNow the winners that are not stackable are
    // put to use. No entry is wanted by a quest step yet, so questItemsOnly gives nothing.
    int32_t RollLoot(const std::vector<const ItemLoot*>& loot, bool includeAutopick, bool useNow,
                     bool notify, bool questItemsOnly);

    // The inventory's part of the player's common record: per entry, in entry order and with no
    // count first, its units, free time left and stamp; the coins, the cash and the capacity;
    // the stacks, each as the item's name and its units. Load reads one record per entry it
    // holds and changes nothing unless the record was read whole.
    void Save(WritableStream& stream) const;
    bool Load(Stream& stream);
    int32_t GetCapacity() const { return capacity; }

    void AddShopEntry(const ShopEntry& entry) { shop.push_back(entry); }
    // The entry of the item definition with this id, or null.
    ShopEntry* FindShopEntry(int32_t itemId);
    // The price the first upgrade costs; later ones grow from it.
    int32_t GetUpgradeBasePrice() const { return upgradeBasePrice; }
    void SetUpgradeBasePrice(int32_t price) { upgradeBasePrice = price; }

private:
    std::vector<ShopEntry> shop;
    std::vector<Entry> entries;
    std::vector<ItemDef*> used;
    int32_t upgradeBasePrice = 0;
    int32_t capacity = StartCapacity;
    int32_t coins = 0;
    int32_t cash = 0;
    bool popupCreated = false;
};
