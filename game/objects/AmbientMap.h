#pragma once
// The level's ambient colour map and tone corrections for day and night (type "ambientmap").
// Enabling one makes it the current ambient map and loads the World's ambient map texture with
// its image of the time of day; the current pointer is cleared when that map goes.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/AmbientMapTexture.h"
#include "world/WorldObject.h"

class AmbientMap : public WorldObject {
public:
    explicit AmbientMap(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
    ~AmbientMap() override;

    // Reads the textures and tone values, places the map over the object's x and y and scale,
    // enables itself and then applies its state properties.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    // True makes this the current map and loads its texture and tone values for the time of
    // day; false unloads the texture when this is the current map (which stays current). The
    // object's own enabled flag is not touched.
    void SetEnabled(bool enable) override;
    // The current map's name (u16 length, bytes); loading makes the "ambientmap" of that name
    // current (none when the level has no such one) without reloading the texture.
    int Save(WritableStream& stream) override;
    bool Load(Stream& stream) override;

    static AmbientMap* GetCurrent() { return current; }

    AmbientMapAxes mapOffset;
    AmbientMapAxes mapScale{1.0f, 1.0f};
    PooledString dayTexture;
    PooledString nightTexture;
    Vec3 toneLuminance;
    Vec3 toneLuminanceNight;
    Vec3 toneGamma;
    Vec3 toneGammaNight;

private:
    static inline AmbientMap* current = nullptr;
};
