/*
 * Keeps the player's goods in two records that change together: an entry per registered item holds
 * the total owned, while the stacks share out the stackable units within the capacity. An item has
 * to be registered before it is added, because AddItem counts units only on an existing entry.
 * RollLoot tries its winners on the stacks, puts the stacks back and only then adds them for good.
 * Using an item removes units first, then applies the effect for the number removed.
 */
#include "game/quests/Inventory.h"

#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/LevelDef.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "gui/GuiPage.h"
#include "gui/HudNotificationQueue.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr float FullChance = 100.0f;
constexpr const char* NotEnoughMoneySound = "sfx_ui_not_enough_money";

// Null without a world, and also when the world's player is of another type, so callers test the
// result before use.
Player* CurrentPlayer() {
    World* world = World::GetInstance();
    return world ? dynamic_cast<Player*>(world->GetPlayer()) : nullptr;
}

// The experience still missing to the next level.
int32_t MissingExperience(const Player& player) {
    const PlayerDef* def = player.GetPlayerDef();
    const int32_t need = def ? def->levels.GetExperience(player.level) : 0;
    return ClampToInt32(int64_t(need) - player.experience);
}

// A stack holds at least one unit, so that an item without a stack size cannot fill the
// capacity with empty stacks.
int32_t StackSizeOf(const ItemDef& item) {
    return item.stackSize < 1 ? 1 : item.stackSize;
}

} // namespace

Inventory::QuestHooks Inventory::questHooks;

Inventory::Inventory() {
    // -1 marks an ammo type without an entry; 0 would point at the first entry.
    ammoIndex.fill(-1);
}

Inventory::~Inventory() {
    ClearPickups();
}

void Inventory::RegisterItem(ItemDef* item) {
    if (!item || item->itemType == ItemDef::TypeCoins) return;
    // A second registration would give the item two entries and move its index to the new, empty
    // one.
    if (GetEntry(item)) return;
    const int32_t index = int32_t(entries.size());
    // Only the first item of each ammo type is noted, so a later one of the same type leaves
    // FindAmmoEntry's answer unchanged.
    if (item->itemType == ItemDef::TypeAmmunition && item->ammoType >= 0 &&
        item->ammoType < AmmoTypeCount && ammoIndex[size_t(item->ammoType)] < 0)
        ammoIndex[size_t(item->ammoType)] = index;
    // This may move the whole vector: pointers from GetEntry or FindAmmoEntry must not be kept
    // across a registration.
    entries.push_back({item, 0, 0, 0});
    StartFreeItemTimer(&entries.back());
    item->inventoryIndex = index;
}

void Inventory::AddEntry(const Entry& entry) {
    RegisterItem(entry.item);
    if (Entry* held = GetEntry(entry.item)) held->owned = entry.owned;
}

Inventory::Entry* Inventory::GetEntry(const ItemDef* item) {
    if (!item || item->inventoryIndex < 0 || size_t(item->inventoryIndex) >= entries.size())
        return nullptr;
    Entry& entry = entries[size_t(item->inventoryIndex)];
    // The index alone is no proof: when that position holds another item's entry, the item counts
    // as unregistered.
    return entry.item == item ? &entry : nullptr;
}

int32_t Inventory::GetItemCount(const ItemDef* item) const {
    const Entry* entry = const_cast<Inventory*>(this)->GetEntry(item);
    return entry ? entry->owned : 0;
}

Inventory::Entry* Inventory::FindAmmoEntry(int32_t ammoType) {
    if (ammoType < 0 || ammoType >= AmmoTypeCount) return nullptr;
    const int32_t index = ammoIndex[size_t(ammoType)];
    return index >= 0 && size_t(index) < entries.size() ? &entries[size_t(index)] : nullptr;
}

const Inventory::Entry* Inventory::FindFirstOfType(int32_t itemType) const {
    for (const Entry& entry : entries)
        if (entry.item && entry.item->itemType == itemType) return &entry;
    return nullptr;
}

ItemDef* Inventory::FindPricedItem(int32_t pricingId) {
    if (pricingId == 0) return nullptr;
    for (const Entry& entry : entries)
        if (entry.item && entry.item->dynamicPricingId == pricingId) return entry.item;
    return nullptr;
}

bool Inventory::AddMoney(int32_t amount, int32_t currency) {
    int32_t& balance = currency == Coins ? coins : cash;
    // Widened so the sum cannot overflow: 100 coins and a change of -150 give -50, which is
    // refused with the balance untouched.
    const int64_t sum = int64_t(balance) + amount;
    if (sum < 0) {
        if (SoundManager* sound = SoundManager::GetInstance())
            sound->PlaySound(NotEnoughMoneySound, 0.0f, 0.0f, 0.0f);
        return false;
    }
    balance = ClampToInt32(sum);
    if (currency != Coins) return true;
    if (PlayerController* controller = PlayerController::GetInstance()) {
        controller->coinChangeValue = amount;
        controller->coinChangeDisplayMs = PlayerController::CoinChangeShownMs;
        controller->coinChangeSecondMs = amount <= 0 ? PlayerController::CoinChangeHoldMs : 0;
    }
    // Tested on the new balance, so 50000 coins is the first amount that unlocks it.
    if (coins > RichCoins)
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->Unlock(RichAchievement);
    return true;
}

// Fills the first open stack of the item, then opens new ones until the units or the capacity run
// out. With a size of 10 and one stack of 7, adding 5 puts 3 into it and 2 into a new stack; at
// capacity the same call places 0.
int32_t Inventory::PlaceInStacks(ItemDef* item, int32_t units) {
    const int32_t size = StackSizeOf(*item);
    int32_t placed = 0;
    while (placed < units) {
        auto open = std::find_if(stacks.begin(), stacks.end(), [&](const Entry& stack) {
            return stack.item == item && stack.owned < size;
        });
        const bool room = int32_t(stacks.size()) < capacity;
        if (open == stacks.end()) {
            if (!room) break;
            // Opened empty; the next pass finds it and fills it, so no empty stack is left behind.
            stacks.push_back({item, 0, 0, 0});
            continue;
        }
        const int32_t take = std::min(size, units - placed);
        if (open->owned + take <= size) {
            open->owned += take;
            placed += take;
        } else {
            // At the capacity the open stack is left as it is: the add stops there.
            if (!room) break;
            placed += size - open->owned;
            open->owned = size;
            // Comes last because push_back may invalidate open.
            stacks.push_back({item, 0, 0, 0});
        }
    }
    return placed;
}

bool Inventory::AddItem(ItemDef* item, bool notify, bool trial) {
    if (!item) return false;
    bool added = true;
    // Coins and experience take no stack, so a trial of them succeeds.
    if (item->itemType == ItemDef::TypeCoins) {
        if (!trial) AddMoney(item->amount, Coins);
    } else if (item->itemType == ItemDef::TypeConsumable && item->stat == ItemDef::StatExperience) {
        Player* player = CurrentPlayer();
        if (!trial && player)
            player->AddExperience(item->amount < 0 ? MissingExperience(*player) : item->amount,
                                  true);
    } else {
        const bool ammunition = item->itemType == ItemDef::TypeAmmunition;
        const int32_t units = ammunition ? item->amount : 1;
        if (units <= 0) return false;
        const int32_t placed = item->IsStackable() ? PlaceInStacks(item, units) : units;
        // Part of an ammunition pack is enough: if 10 of 20 units fit, the add succeeds and the
        // entry rises by 10.
        added = placed > 0;
        if (!trial) {
            if (Entry* entry = GetEntry(item))
                entry->owned = ClampToInt32(int64_t(entry->owned) + placed);
            if (notify && added)
                if (HudNotificationQueue* hud = HudNotificationQueue::GetInstance())
                    hud->PushId(HudNotificationQueue::ItemReceived, item->texts[ItemDef::NameText],
                                int16_t(item->icon));
        }
    }
    if (trial || !added) return added;
    if (questHooks.itemAdded) questHooks.itemAdded(item);
    if (notify)
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->OnItemAdded(item);
    return true;
}

int32_t Inventory::RollLoot(const std::vector<const ItemLoot*>& loot, bool includeAutopick,
                            bool useNow, bool notify, bool questItemsOnly,
                            std::vector<ItemDef*>* given) {
    // The trial adds below really fill the stacks, so each winner competes with those before it,
    // and the copy undoes that. There is one backup only: a caller's own SaveStacks copy is
    // overwritten here.
    SaveStacks();
    std::vector<ItemDef*> winners;
    int32_t misses = 0;
    for (const ItemLoot* entry : loot) {
        // An entry may name an object of another type; it gives nothing.
        auto* item = entry ? dynamic_cast<ItemDef*>(const_cast<Entity*>(entry->item)) : nullptr;
        if (!item || (!includeAutopick && item->autopick)) continue;
        // Strictly below: a chance of 25 wins with a roll of 24.9 and loses with 25. The negated
        // form also drops a chance that is not a number.
        if (!(RandomFloat(0.0f, FullChance) < entry->chance)) continue;
        if (questItemsOnly && !(questHooks.isItemWanted && questHooks.isItemWanted(item))) continue;
        if (AddItem(item, notify, true))
            winners.push_back(item);
        else
            ++misses;
    }
    RestoreStacks();
    // A single winner without room cancels the whole lot before anything is given.
    if (misses > 0) return misses;
    for (ItemDef* item : winners) {
        if (!AddItem(item, notify, false)) continue;
        if (given) given->push_back(item);
        if (useNow && !item->IsStackable() && item->itemType != ItemDef::TypeCoins)
            UseItem(item, 1);
    }
    return 0;
}

int32_t Inventory::RemoveItem(ItemDef* item, int32_t n) {
    Entry* entry = GetEntry(item);
    if (!entry || item->itemType >= ItemDef::TypeWeapon || n <= 0) return 0;
    const int32_t taken = std::min(n, entry->owned);
    if (taken <= 0) return 0;
    entry->owned -= taken;
    if (item->IsStackable()) {
        int32_t left = taken;
        // Taken from the back: removing 5 from stacks of 10, 10 and 3 empties the last and leaves
        // the second with 8.
        for (auto stack = stacks.rbegin(); stack != stacks.rend() && left > 0; ++stack) {
            if (stack->item != item) continue;
            const int32_t from = std::min(left, std::max(stack->owned, 0));
            stack->owned -= from;
            left -= from;
        }
        // Done after the loop, since erasing inside it would invalidate the reverse iterator.
        std::erase_if(stacks, [](const Entry& stack) { return stack.owned <= 0; });
    }
    // Called last, so a hook that asks for counts sees the finished removal.
    if (questHooks.itemsRemoved) questHooks.itemsRemoved();
    return taken;
}

void Inventory::UseItem(ItemDef* item, int32_t n) {
    if (!item) return;
    const int32_t removed = RemoveItem(item, n);
    // Runs even when nothing was removed: RemoveItem never takes a weapon, yet using one has to
    // equip it.
    ApplyUse(item, removed);
}

void Inventory::ApplyUse(ItemDef* item, int32_t removed) {
    Player* player = CurrentPlayer();
    switch (item->itemType) {
    case ItemDef::TypeConsumable: {
        if (!player) return;
        // Two units of 50 give 100. A negative amount makes the value negative and means a full
        // refill, but with 0 units removed the value is 0 and nothing is raised.
        const int64_t value = int64_t(removed) * item->amount;
        if (item->stat == ItemDef::StatHealth) {
            player->Heal(value < 0 ? player->maxHealth : float(value));
        } else if (item->stat == ItemDef::StatGauge) {
            const int64_t raised = value < 0 ? player->maxEnergy : player->energy + value;
            player->energy = int32_t(std::clamp<int64_t>(raised, 0, player->maxEnergy));
            if (value > 0) player->energyRefillMs = Player::EnergyRefillPeriodMs;
        } else if (item->stat == ItemDef::StatExperience) {
            player->AddExperience(value < 0 ? MissingExperience(*player) : ClampToInt32(value),
                                  true);
        }
        return;
    }
    case ItemDef::TypeWeapon:
        if (player && item->weapon) {
            player->UnlockWeapon(item->weapon);
            player->SelectWeaponDef(item->weapon, true);
            player->equippedItem = item;
        }
        return;
    case ItemDef::TypeHorse:
        if (LevelDef* level = LevelDef::GetCurrent()) level->SetDefaultVehicle(item->vehicle);
        return;
    case ItemDef::TypeOutfit:
        if (player) player->SetOutfitPart(item->outfitSlot, item->outfitPart);
        return;
    default:
        return;
    }
}
