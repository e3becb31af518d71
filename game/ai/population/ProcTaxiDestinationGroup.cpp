#include "game/ai/population/ProcTaxiDestinationGroup.h"

#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "world/EntityProperty.h"
#include "world/World.h"

namespace {

// The level object the racer's link names (resolved as the racer itself resolves it), or null.
Entity* LinkedObject(const Entity& racer, const PooledString& name) {
    uint32_t id = 0;
    if (!racer.GetLinkProperty(name, id) || id == 0) return nullptr;
    World* world = World::GetInstance();
    return world ? world->entities.FindById(id) : nullptr;
}

} // namespace

void ProcTaxiDestinationGroup::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString minimumName("MinimumGroupSize"), maximumName("MaxGroupSize"),
        racersName("Racers"), driverName("Driver"), vehicleName("Vehicle");
    minimumGroupSize = 0;
    maxGroupSize = 0;
    GetIntProperty(minimumName, minimumGroupSize);
    GetIntProperty(maximumName, maxGroupSize);
    pairs.clear();
    if (const EntityProperty* racers = FindProperty(racersName))
        for (uint32_t i = 0; i < racers->GetCount(); ++i) {
            const Entity* racer = racers->GetObject(i);
            if (!racer) continue;
            Pair pair{dynamic_cast<const NPCDef*>(LinkedObject(*racer, driverName)),
                      dynamic_cast<const VehicleDef*>(LinkedObject(*racer, vehicleName))};
            if (pair.driver && pair.vehicle) pairs.push_back(pair);
        }
}

const PooledString* ProcTaxiDestinationGroup::GetTypeName() const {
    static const PooledString name("ProcTaxiDestinationGroup");
    return &name;
}
