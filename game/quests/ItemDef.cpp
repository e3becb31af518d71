#include "game/quests/ItemDef.h"

#include "game/quests/Inventory.h"

void ItemDef::LoadProperties() {
    Entity::LoadProperties();
    if (Inventory* inventory = Inventory::GetInstance()) inventory->RegisterItem(this);
}
