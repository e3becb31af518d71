/*
 * Reads which prop kind a scatter entry places and its percentage, and hands that share to the
 * item on request as a fraction.
 */
#include "game/ai/population/ProcDensityDef.h"

#include "game/ai/paths/PolyLine.h"
#include "game/ai/population/ProcItem.h"

void ProcDensityDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString itemKey("Item"), chanceKey("Chance");
    int32_t itemId = 0;
    GetIntProperty(itemKey, itemId);
    item = dynamic_cast<ProcItem*>(FindLevelObject(uint32_t(itemId)));
    GetFloatProperty(chanceKey, chance);
}

const PooledString* ProcDensityDef::GetTypeName() const {
    static const PooledString name("procDensityDef");
    return &name;
}

void ProcDensityDef::ApplyChance() const {
    // A chance of 25 becomes 0.25. The item is shared, so the entry applied last decides its
    // fraction.
    if (item) item->chanceFraction = chance * 0.01f;
}
