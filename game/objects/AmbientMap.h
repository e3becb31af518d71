#pragma once
// The level's ambient colour map for day and night (type "ambientmap"); the newest one made is
// the process-wide current ambient map. Enabling it loads the map of the time of day.
#include "engine/core/InstanceHolder.h"
#include "world/WorldObject.h"

class AmbientMap : public WorldObject, public InstanceHolder<AmbientMap> {
public:
    explicit AmbientMap(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void SetEnabled(bool enable) override { WorldObject::SetEnabled(enable); }
};
