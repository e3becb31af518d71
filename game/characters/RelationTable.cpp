/*
 * Keeps one byte of flags per index: Get reads without growing the table, Mark grows it and adds
 * bits, and MarkFromList turns link ids into indices to mark. Reset clears earlier marks, so it
 * belongs before them.
 */
#include "game/characters/RelationTable.h"

#include "engine/core/PooledString.h"
#include "game/characters/CharacterDef.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

void RelationTable::Reset(int32_t size) {
    bytes.assign(size > 0 ? size_t(size) : 0u, 0);
}

uint8_t RelationTable::Get(int32_t index) const {
    return index >= 0 && size_t(index) < bytes.size() ? bytes[size_t(index)] : 0;
}

void RelationTable::Mark(int32_t index, uint8_t bits) {
    if (index < 0) return;
    // Index 5 on a table of 3 bytes grows it to 6.
    if (size_t(index) >= bytes.size()) bytes.resize(size_t(index) + 1, 0);
    // Bits add up: 0x01 and then 0x04 give 0x05, and a repeated link changes nothing.
    bytes[size_t(index)] |= bits;
}

void RelationTable::MarkFromList(const Entity& owner, const PooledString& listName, uint8_t bits) {
    const EntityProperty* list = owner.FindProperty(listName);
    LevelScene* scene = LevelScene::GetCurrent();
    if (!list || !scene) return;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        uint32_t id = 0;
        if (!owner.GetLinkProperty(listName, id, i)) continue;
        if (const auto* other = dynamic_cast<const CharacterDef*>(scene->entities.FindById(id)))
            Mark(other->GetDefinitionIndex(), bits);
    }
}
