/*
 * Reads the material lists and model settings once the base has loaded its properties.
 */
#include "world/DecoDef.h"

#include "engine/core/PooledString.h"

void DecoDef::LoadProperties() {
    Entity::LoadProperties();
    useMultiMaterials = ReadDayNightMaterials(*this, dayMaterials, nightMaterials);
    ReadModelSettings(*this, false, modelSettings);
    // modelSettings.lodCutoff points at an object held by a property, so the properties have to
    // stay.
    SetPruneProperties(false);
}

const PooledString* DecoDef::GetTypeName() const {
    static const PooledString name("DecoDef");
    return &name;
}
