/*
 * Resolves an entry's item link against the current scene and reads its chance, so an entry loaded
 * while no scene exists has no item.
 */
#include "game/quests/ItemLoot.h"

#include "engine/core/PooledString.h"
#include "world/LevelScene.h"

void ItemLoot::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString itemName("Item"), chanceName("Chance");
    uint32_t id = 0;
    LevelScene* scene = LevelScene::GetCurrent();
    item = scene && GetLinkProperty(itemName, id) ? scene->entities.FindById(id) : nullptr;
    chance = 0.0f;
    GetFloatProperty(chanceName, chance);
}

const PooledString* ItemLoot::GetTypeName() const {
    static const PooledString name("ItemLoot");
    return &name;
}

void ItemLoot::CopyTo(ItemLoot& other) const {
    // The item is shared by pointer, not cloned.
    other.item = item;
    other.chance = chance;
}
