/*
 * Resolves the character definition of a spawn entry and reads its share and limit, logging a
 * missing or wrong link while the load goes on.
 */
#include "game/ai/population/ProcNPCDef.h"

#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "game/ai/paths/PolyLine.h"
#include "game/characters/NPCDef.h"

void ProcNPCDef::LoadProperties() {
    static const PooledString itemKey("Item"), shareKey("spawnPgt"), maxKey("maxItems");
    uint32_t id = 0;
    // Cleared first, so a reload without a valid Item does not keep the old definition; HasRoom is
    // false while it is null.
    definition = nullptr;
    if (GetLinkProperty(itemKey, id)) {
        definition = dynamic_cast<const NPCDef*>(FindLevelObject(id));
        if (definition == nullptr)
            LogPrintf("procNPCDef %d: Item %u is no NPCDef; the entry never spawns", int(GetId()),
                      id);
    } else {
        LogPrintf("procNPCDef %d has no Item; the entry never spawns", int(GetId()));
    }
    GetFloatProperty(shareKey, spawnPercent);
    GetIntProperty(maxKey, maxItems);
}

const PooledString* ProcNPCDef::GetTypeName() const {
    static const PooledString name("procNPCDef");
    return &name;
}
