#pragma once
// A fog zone placed in the level (type "fogarea"): it owns the zone, registers it with the fog
// manager when its properties are loaded and takes it out again when it goes. Enabling it
// switches the zone only; the object's own enabled flag stays as it is.
#include "game/objects/FogZone.h"
#include "world/WorldObject.h"

#include <memory>

class FogArea : public WorldObject {
public:
    explicit FogArea(const LevelTypeDesc* typeRecord = nullptr);
    ~FogArea() override;

    // Runs once: the level definition may load its fog area before the loading pass does.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    void SetEnabled(bool enable) override;

    // Null until the properties are loaded.
    FogZone* GetFogZone() const { return zone.get(); }

private:
    std::unique_ptr<FogZone> zone;
};
