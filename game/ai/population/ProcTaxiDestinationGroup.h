#pragma once
// A kind of traveller group a taxi destination sends (type "ProcTaxiDestinationGroup"): a size
// range and the driver and vehicle pairs its members draw from (its embedded "Racers").
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class NPCDef;
class VehicleDef;

class ProcTaxiDestinationGroup : public WorldObject {
public:
    struct Pair {
        const NPCDef* driver = nullptr;
        const VehicleDef* vehicle = nullptr;
    };

    explicit ProcTaxiDestinationGroup(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}

    // The embedded racers first, then the sizes and one pair per racer whose driver and
    // vehicle both resolve to their templates (the others are left out).
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    int32_t minimumGroupSize = 0;
    int32_t maxGroupSize = 0;
    std::vector<Pair> pairs;
};
