#pragma once
// The loot a character definition carries: references to its loot entries, in the definition's
// order, which the inventory rolls and gives. The list does not own the entries: the definition
// keeps them.
#include <cstdint>
#include <vector>

class CharacterDef;
class ItemLoot;

class LootList {
public:
    LootList() = default;
    virtual ~LootList() = default;

    // The definition's loot entries; none without a definition.
    void LoadFromTemplate(const CharacterDef* definition);
    // Rolls the entries into the inventory (Inventory::RollLoot with the same flags): the
    // number of winners that did not fit, 0 when everything was given or there is no inventory.
    int32_t Give(bool includeAutopick, bool useNow, bool notify, bool questItemsOnly) const;

    const std::vector<const ItemLoot*>& GetEntries() const { return entries; }

private:
    std::vector<const ItemLoot*> entries;
};
