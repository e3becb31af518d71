#pragma once
// A group of taxi destinations (type "ProcTaxiDestinationGroup").
#include "world/Entity.h"

class ProcTaxiDestinationGroup : public Entity {
public:
    explicit ProcTaxiDestinationGroup(const LevelTypeDesc* typeRecord = nullptr)
        : Entity(typeRecord) {}
};
