#pragma once
// The player's possessions: one entry per item definition (units owned and the free-item
// timer), the stacks that hold stackable items within a capacity, the coin and cash balances,
// the pick-ups lying in the world and the quick-buy offer. Level-lifetime, reached through its
// instance pointer; saved inside the player's common record.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GuiElement;
class GuiPage;
class ItemDef;
class ItemLoot;
class ModelInstance;
class Stream;
class VehicleDef;
class WritableStream;

class Inventory : public InstanceHolder<Inventory> {
public:
    enum Currency : int32_t { Coins = 0, Cash = 1 };
    static constexpr int32_t AmmoTypeCount = 9;
    // The number of stacks allowed before the capacity upgrade.
    static constexpr int32_t StartCapacity = 5;
    // The bag's slots that can be bought up to.
    static constexpr int32_t MaxCapacity = 32;
    static constexpr int32_t PickupSlotCount = 50;
    // A pick-up is collected within its model's bounding radius plus this reach.
    static constexpr float PickupReach = 0.5f;
    // Coins above this unlock the achievement of a full purse.
    static constexpr int32_t RichCoins = 49999;
    static constexpr int32_t RichAchievement = 22;
    static constexpr int32_t DefaultSlotPrice = 250;
    static constexpr int32_t QuickBuyLayout = 37;

    // An item definition and its units. Entries also carry the free-item timer: the stamp is
    // wall-clock milliseconds kept to 32 bits (compared by wrapping difference) and the time
    // left runs from the item's free period down to 0, when the item is free again. Stacks use
    // the same record with the timer at 0.
    struct Entry {
        ItemDef* item = nullptr;
        int32_t owned = 0;
        int32_t stamp = 0;
        int32_t freeTimeLeft = 0;
    };

    struct Pickup {
        ItemDef* item = nullptr;
        ModelInstance* model = nullptr; // null while the slot is free
    };

    // What the inventory tells the quest steps and asks them; the steps install these, and
    // while one is null the inventory goes without it (no step wants any item).
    struct QuestHooks {
        // An item was added: the active collections check whether they are complete.
        void (*itemAdded)(const ItemDef* item) = nullptr;
        // Units were removed: the active collections check whether they still are.
        void (*itemsRemoved)() = nullptr;
        // Whether an active step's collection wants the item.
        bool (*isItemWanted)(const ItemDef* item) = nullptr;
    };
    static QuestHooks questHooks;

    Inventory();
    ~Inventory();

    // Registration and queries ------------------------------------------------------------
    // Called as each item definition loads: an entry with no units, its free timer started;
    // the item's inventory index becomes the entry's position. Null, coin pick-ups and items
    // already registered get none.
    void RegisterItem(ItemDef* item);
    // Registers the entry's item and sets its units (test and tool set-ups).
    void AddEntry(const Entry& entry);
    // The units of the item owned; 0 for null or an item without an entry. Quest collections
    // ask this.
    int32_t GetItemCount(const ItemDef* item) const;
    // The item's entry, or null.
    Entry* GetEntry(const ItemDef* item);
    const std::vector<Entry>& GetEntries() const { return entries; }
    const std::vector<Entry>& GetStacks() const { return stacks; }
    static int32_t GetStackCount(const std::vector<Entry>& list) { return int32_t(list.size()); }
    // The first entry of ammunition of that ammo type, or null (also for a type outside 0..8).
    Entry* FindAmmoEntry(int32_t ammoType);
    // The first entry whose item is the capacity-upgrade (14) or empty-slot (15) display item.
    const Entry* FindItemType14() const { return FindFirstOfType(14); }
    const Entry* FindItemType15() const { return FindFirstOfType(15); }
    int32_t GetCapacity() const { return capacity; }
    void SetCapacity(int32_t slots) { capacity = slots < StartCapacity ? StartCapacity : slots; }

    // Comparison values over every registered weapon (horse) item, owned or not, for the shop's
    // bars: maxima start from 0, the minimum range from 9999, the horse minima from 99999.
    float GetMaxWeaponDamage() const;
    float GetMaxWeaponRange() const;
    float GetMinWeaponRange() const;
    float GetMaxWeaponFireRate() const;
    float GetMaxWeaponReloadSpeed() const;
    float GetMaxWeaponClipSize() const;
    float GetMaxHorseSpeed() const;
    float GetMinHorseSpeed() const;
    float GetMaxHorseTopSpeed() const;
    float GetMinHorseTopSpeed() const;
    float GetMaxHorseStamina() const;
    float GetMinHorseStamina() const;
    float GetMaxHorseStaminaRecovery() const;
    float GetMinHorseStaminaRecovery() const;
    // One horse's compared stats, as the extremes above take them.
    struct HorseStats {
        float speed, topSpeed, stamina, recovery;
    };
    static HorseStats GetHorseStats(const VehicleDef& def);

    // Items and money -------------------------------------------------------------------------
    // Adds one unit (ammunition: its amount) of the item; true when at least one unit was
    // placed. A trial only places units into the stacks (bracket it with SaveStacks and
    // RestoreStacks) and changes no count, applies no effect and tells nobody.
    bool AddItem(ItemDef* item, bool notify, bool trial);
    // Rolls each entry's chance and gives the winners only when every one of them fits: the
    // number of winners that did not fit, 0 when everything was given. With useNow the winners
    // that are not stackable are put to use; with questItemsOnly only items a quest step wants
    // take part. The items given, one per winner, are added to given when it is not null.
    int32_t RollLoot(const std::vector<const ItemLoot*>& loot, bool includeAutopick, bool useNow,
                     bool notify, bool questItemsOnly, std::vector<ItemDef*>* given = nullptr);
    // Removes up to n units of a stackable or plain item (types below 5), from its last stack
    // back; emptied stacks go. The units removed.
    int32_t RemoveItem(ItemDef* item, int32_t n);
    // Removes up to n units and applies the item's use effect to the player.
    void UseItem(ItemDef* item, int32_t n);
    // Currency 0 changes the coins, any other the cash. A change that would take the balance
    // below 0 is refused (false) with the not-enough-money sound; a rise saturates.
    bool AddMoney(int32_t amount, int32_t currency);
    int32_t GetCoins() const { return coins; }
    int32_t GetCash() const { return cash; }
    void SaveStacks() { backupStacks = stacks; }
    void RestoreStacks() { stacks = backupStacks; }

    // Free-item timers ---------------------------------------------------------------------
    void StartFreeItemTimer(Entry* entry);
    // Counts the wall-clock time since the last update off the time left; true when the item
    // is free. A clock that went back, or a gap too long for 32 bits, counts as the whole
    // period elapsed.
    bool UpdateFreeTimer(Entry* entry);
    // The time left split into hours, minutes and seconds; true when the item is free (and
    // without an entry).
    bool GetFreeTimeLeft(Entry* entry, int32_t& hours, int32_t& minutes, int32_t& seconds);
    // Wall-clock milliseconds kept to 32 bits, the timers' clock.
    static int32_t NowStamp();

    // World pick-ups -----------------------------------------------------------------------
    // Rolls the autopick entries (all with includeAll) into pick-ups within 1 unit of the point.
    void DropLootAt(const Vec3& point, const std::vector<const ItemLoot*>& loot, bool includeAll);
    // Into the first free slot; nothing when every slot is taken.
    void SpawnPickup(ItemDef* item, const Vec3& point);
    void SpawnPickupInSlot(ItemDef* item, int32_t slot, const Vec3& point);
    // Per logic step while the level is playable: animates the pick-ups and collects the
    // autopick ones the player stands at. One of which nothing fitted stays where it lies.
    void UpdatePickups(uint32_t stepMs);
    const Pickup& GetPickup(int32_t slot) const { return pickups[size_t(slot)]; }
    int32_t GetPickupCount() const;
    // Gives every pick-up model back to the pool.
    void ClearPickups();

    // Quick-buy offer ----------------------------------------------------------------------
    // Builds the offer page from interface layout 37; once the world has set up.
    void CreatePopup();
    bool HasPopup() const { return popupCreated; }
    // Per logic step from the HUD: offers a health consumable while health is low, or the
    // current weapon's ammunition while it runs short, and buys it when its button is pressed.
    void UpdatePopup(uint32_t stepMs);
    void DrawPopup();
    void BuySelectedItem();
    // Gives the offered item for nothing and uses it.
    void GivePendingItem();
    void ClearPendingItem();
    ItemDef* GetPendingItem() const { return pendingItem; }
    int32_t GetPendingPrice() const { return pendingPrice; }
    int32_t GetPendingCurrency() const { return pendingCurrency; }
    const GuiElement* GetBuyButton() const { return buyButton; }
    // The buy button's text: the price in the local number format put into the format text
    // (722 coins, 723 cash), at most 14 characters; the number alone when the format is missing
    // or asks for anything but one text.
    static std::string FormatOfferPrice(const char* format, int32_t price);

    // Saving ------------------------------------------------------------------------------------
    // Per entry, in entry order and with no count first, its units, free time left and stamp;
    // the coins, the cash and the capacity; the stacks, each as the item's name and its units.
    // Load reads the whole block before it changes anything: a block it cannot read whole, or
    // with more stacks than its capacity, is refused with a log line.
    void Save(WritableStream& stream);
    bool Load(Stream& stream);
    // A log line of the coins, the stacks by name and count and the cash, as they are saved or
    // restored.
    void LogStacks(const char* what) const;

    // Shop prices ------------------------------------------------------------------------------
    // The registered item definition that the dynamic-pricing service knows by this id, or null
    // (0 is no id: definitions without one keep it).
    ItemDef* FindPricedItem(int32_t pricingId);
    // The price of one added slot of the capacity upgrade; later ones grow from it.
    int32_t GetUpgradeBasePrice() const { return upgradeBasePrice; }
    void SetUpgradeBasePrice(int32_t price) { upgradeBasePrice = price; }
    // The coins of the slot that takes the bag from this capacity to the next: the base price
    // times (2 x capacity - 7), kept within the int range.
    int32_t GetSlotPrice(int32_t atCapacity) const;
    // The coins of n slots bought one after the other from the current capacity.
    int32_t GetSlotsPrice(int32_t n) const;
    // Whether one unit of the item would be placed now; changes nothing.
    bool Fits(ItemDef* item);

private:
    const Entry* FindFirstOfType(int32_t itemType) const;
    // Places units of a stackable item into the stacks: the units placed.
    int32_t PlaceInStacks(ItemDef* item, int32_t units);
    void ApplyUse(ItemDef* item, int32_t removed);
    // The quick-buy offer's choice and page.
    bool PendingStillWanted(bool lowHealth, int32_t ammoType) const;
    void FillPage();
    void EndOffer();

    std::array<Pickup, PickupSlotCount> pickups{};
    std::vector<Entry> entries;
    std::vector<Entry> stacks;
    std::vector<Entry> backupStacks;
    std::array<int32_t, AmmoTypeCount> ammoIndex;
    int32_t upgradeBasePrice = DefaultSlotPrice;
    int32_t capacity = StartCapacity;
    int32_t coins = 0;
    int32_t cash = 0;
    // The offer: the item of an entry or of an owned stack (null none), its price, currency
    // and the entry's free time when it was chosen.
    ItemDef* pendingItem = nullptr;
    bool pendingFromStack = false;
    int32_t pendingPrice = 0;
    int32_t pendingCurrency = Coins;
    int32_t pendingFreeTime = 0;
    std::unique_ptr<GuiPage> page;
    GuiElement* buyButton = nullptr;
    bool popupCreated = false;
};
