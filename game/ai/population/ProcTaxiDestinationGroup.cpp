/*
 * Reads a traveller group's size range and turns its racers into driver and vehicle pairs, keeping
 * just the complete ones, so code that draws from the list needs no null check.
 */
#include "game/ai/population/ProcTaxiDestinationGroup.h"

#include "game/characters/NPCDef.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/RaceMember.h"
#include "world/EntityProperty.h"

void ProcTaxiDestinationGroup::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString minimumName("MinimumGroupSize"), maximumName("MaxGroupSize"),
        racersName("Racers");
    minimumGroupSize = 0;
    maxGroupSize = 0;
    GetIntProperty(minimumName, minimumGroupSize);
    GetIntProperty(maximumName, maxGroupSize);
    pairs.clear();
    if (const EntityProperty* racers = FindProperty(racersName))
        for (uint32_t i = 0; i < racers->GetCount(); ++i) {
            const auto* racer = dynamic_cast<const RaceMember*>(racers->GetObject(i));
            if (!racer) continue;
            // A cast gives null for a missing link or one of another type, and either null drops
            // the whole racer.
            Pair pair{dynamic_cast<const NPCDef*>(racer->driver),
                      dynamic_cast<const VehicleDef*>(racer->vehicle)};
            if (pair.driver && pair.vehicle) pairs.push_back(pair);
        }
}

const PooledString* ProcTaxiDestinationGroup::GetTypeName() const {
    static const PooledString name("ProcTaxiDestinationGroup");
    return &name;
}
