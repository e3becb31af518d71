#pragma once
// One loot entry (type "ItemLoot"): an item definition and the chance in percent that a roll
// gives it. Characters, chests and other objects hold copies of the entries their templates
// embed.
#include "world/Entity.h"

class ItemLoot : public Entity {
public:
    explicit ItemLoot(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // "Item" (resolved; null when the id names no object) and "Chance" (0 when missing).
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // Item and chance into the other entry.
    void CopyTo(ItemLoot& other) const;

    const Entity* item = nullptr;
    float chance = 0.0f;
};
