#pragma once
// The loot of a character, chest or other object: references to loot entries, in template
// order, which the inventory rolls into itself (Give) or into pick-ups on the ground (DropAt).
// A list read from a character definition borrows the definition's entries; one copied from a
// template property owns copies of them.
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class CharacterDef;
class EntityProperty;
class ItemDef;
class ItemLoot;

class LootList {
public:
    LootList() = default;
    LootList(const LootList&) = delete;
    LootList& operator=(const LootList&) = delete;
    virtual ~LootList();

    // The definition's loot entries; none without a definition.
    void LoadFromTemplate(const CharacterDef* definition);
    // Owning copies of the ItemLoot objects a template property embeds; none without one.
    void CopyFromTemplate(const EntityProperty* property);
    // Rolls the entries into the inventory (Inventory::RollLoot with the same flags): the items
    // given, one per winner; none when a winner did not fit (then nothing is given) or there is
    // no inventory. The number of winners that did not fit goes to misses when it is not null.
    std::vector<ItemDef*> Give(bool includeAutopick, bool useNow, bool notify, bool questItemsOnly,
                               int32_t* misses = nullptr) const;
    // Rolls the entries into pick-ups around the point.
    void DropAt(const Vec3& point, bool includeAll) const;
    // The ammunition type of loot that names none: an integer from 0 to 8 of the engine's
    // generator, or the owner's own answer.
    virtual int32_t GetLootAmmoType();
    // Whether an active quest step wants the item of any entry.
    bool HasQuestItem() const;

    const std::vector<const ItemLoot*>& GetEntries() const { return entries; }
    bool IsOwning() const { return owning; }

private:
    void Clear();

    std::vector<const ItemLoot*> entries;
    bool owning = false;
};
