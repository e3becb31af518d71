#pragma once
// A place the procedural taxi travellers go to (type "ProcTaxiDestination"); every destination
// is in the process-wide registry from construction.
#include "world/ClassWideList.h"
#include "world/WorldObject.h"

class ProcTaxiDestination : public WorldObject {
public:
    explicit ProcTaxiDestination(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {
        registry.Add(this);
    }
    ~ProcTaxiDestination() override { registry.Remove(this); }

    static void ClearRegistry() { registry.ClearAll(); }
    // A random destination of the registry and its position; null, leaving position, when
    // there is none.
    static ProcTaxiDestination* PickRandom(Vec3& position);
    static inline ClassWideList<ProcTaxiDestination> registry;
    // The NPCs and vehicles that belong to the destination now.
    int32_t userCount = 0;
};
