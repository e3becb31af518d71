/*
 * Loads the settings that plants of one template share and saves the two counts that change in
 * play. LoadProperties turns links into typed pointers, which stay null when a link does not
 * resolve. Plant::Grow raises the counts and Plant::Harvest lowers the full one, so only these
 * need a save record.
 */
#include "game/objects/PlantDef.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/StreamValues.h"
#include "game/quests/ItemDef.h"
#include "world/DecoDef.h"
#include "world/World.h"

namespace {

// The linked object as a T; null for no link, an unknown id or an object of another type
// (logged).
template <class T>
T* ResolveLink(const Entity& owner, const PooledString& key, const char* what) {
    uint32_t id = 0;
    if (!owner.GetLinkProperty(key, id) || id == 0) return nullptr;
    World* world = World::GetInstance();
    Entity* found = world ? world->entities.FindById(id) : nullptr;
    T* typed = dynamic_cast<T*>(found);
    // Only an object of the wrong type is logged; an absent link or unknown id gives null
    // silently.
    if (found && !typed)
        LogPrintf("PlantDef %d: %s links object %u, which is no %s", owner.GetId(), key.c_str(), id,
                  what);
    return typed;
}

} // namespace

const PooledString* PlantDef::GetTypeName() const {
    static const PooledString name("PlantDef");
    return &name;
}

void PlantDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString fullName("FullDecoDef"), emptyName("EmptyDecoDef"),
        minimapName("ShowOnMiniMap"), onlyOneName("OnlyOne"), reloadName("ReloadTime"),
        probabilityName("FullProbability"), itemName("ItemLoot"), collisionName("HasCollision"),
        boxName("CollisionBox"), soundName("LootSound");
    fullDeco = ResolveLink<DecoDef>(*this, fullName, "deco definition");
    emptyDeco = ResolveLink<DecoDef>(*this, emptyName, "deco definition");
    GetBoolProperty(minimapName, showOnMinimap);
    GetBoolProperty(onlyOneName, onlyOne);
    // A unique plant's growth uses neither value, since Plant::Grow tests onlyOne before the roll
    // and Plant::Update regrows it by count.
    if (!onlyOne) {
        GetIntProperty(reloadName, reloadTime);
        GetFloatProperty(probabilityName, fullProbability);
    }
    item = ResolveLink<ItemDef>(*this, itemName, "item definition");
    GetBoolProperty(collisionName, hasCollision);
    if (hasCollision) GetVec3Property(boxName, collisionBox);
    GetStringProperty(soundName, lootSound);
    SetPruneProperties(false);
}

int PlantDef::Save(WritableStream& stream) {
    WriteInt32(stream, fullCount);
    WriteInt32(stream, fullMaximum);
    return 0;
}

// Both numbers go into locals first, so a bad maximum cannot leave a new count beside an old
// maximum. A record of 2 and 3 means two plants full out of at most three.
bool PlantDef::Load(Stream& stream) {
    DataReader in(stream, "plant template save record");
    int32_t count = 0, maximum = 0;
    if (!in.I32(count) || !in.I32(maximum)) return false;
    if (count < 0 || maximum < 0)
        return in.Fail("PlantDef %d: full count %d or maximum %d below 0", GetId(), count, maximum);
    fullCount = count;
    fullMaximum = maximum;
    return true;
}
