#include "game/quests/LootList.h"

#include "game/characters/CharacterDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemLoot.h"

void LootList::LoadFromTemplate(const CharacterDef* definition) {
    entries.clear();
    if (!definition) return;
    entries.reserve(definition->loot.size());
    for (const auto& entry : definition->loot) entries.push_back(entry.get());
}

int32_t LootList::Give(bool includeAutopick, bool useNow, bool notify, bool questItemsOnly) const {
    Inventory* inventory = Inventory::GetInstance();
    return inventory ? inventory->RollLoot(entries, includeAutopick, useNow, notify, questItemsOnly)
                     : 0;
}
