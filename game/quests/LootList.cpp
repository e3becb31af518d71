/*
 * Fills a loot list from one of two sources and hands it to the inventory to roll or drop. Both
 * loaders begin with Clear, which deletes the old entries only if the list owns them, so a list
 * can be loaded again from either source. Without an inventory Give returns no items and DropAt
 * does nothing.
 */
#include "game/quests/LootList.h"

#include "engine/core/Random.h"
#include "game/characters/CharacterDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "world/EntityProperty.h"

namespace {

constexpr int32_t DigitBound = 9;

} // namespace

LootList::~LootList() {
    Clear();
}

void LootList::Clear() {
    // Borrowed entries belong to the character definition and must not be deleted here.
    if (owning)
        for (const ItemLoot* entry : entries) delete entry;
    entries.clear();
    owning = false;
}

void LootList::LoadFromTemplate(const CharacterDef* definition) {
    Clear();
    if (!definition) return;
    entries.reserve(definition->loot.size());
    for (const auto& entry : definition->loot) entries.push_back(entry.get());
}

void LootList::CopyFromTemplate(const EntityProperty* property) {
    Clear();
    // Set before the first copy is stored, so Clear will delete the copies.
    owning = true;
    if (!property) return;
    for (uint32_t i = 0; i < property->GetCount(); ++i) {
        auto* embedded = dynamic_cast<ItemLoot*>(property->GetObject(i));
        if (!embedded) continue;
        // The embedded entry has to load first, because CopyTo takes over the item and chance it
        // holds at that moment.
        embedded->LoadProperties();
        auto* copy = new ItemLoot(embedded->GetTypeRecord());
        embedded->CopyTo(*copy);
        entries.push_back(copy);
    }
}

std::vector<ItemDef*> LootList::Give(bool includeAutopick, bool useNow, bool notify,
                                     bool questItemsOnly, int32_t* misses) const {
    std::vector<ItemDef*> given;
    int32_t missed = 0;
    if (Inventory* inventory = Inventory::GetInstance())
        missed =
            inventory->RollLoot(entries, includeAutopick, useNow, notify, questItemsOnly, &given);
    if (misses) *misses = missed;
    return given;
}

void LootList::DropAt(const Vec3& point, bool includeAll) const {
    if (Inventory* inventory = Inventory::GetInstance())
        inventory->DropLootAt(point, entries, includeAll);
}

int32_t LootList::GetLootAmmoType() {
    return RandomInt(0, DigitBound);
}

bool LootList::HasQuestItem() const {
    const auto wanted = Inventory::questHooks.isItemWanted;
    // Without the hook no item counts as wanted.
    if (!wanted) return false;
    for (const ItemLoot* entry : entries) {
        const auto* item = entry ? dynamic_cast<const ItemDef*>(entry->item) : nullptr;
        if (item && wanted(item)) return true;
    }
    return false;
}
