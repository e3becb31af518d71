/*
 * Builds a fog zone from the level's properties and keeps the fog manager's list in step with the
 * zone's lifetime. LoadProperties fills the day slot, then the night slot from its own keys or as
 * a copy of the day, and registers the zone last. The manager keeps a plain pointer, so the
 * destructor must take the zone out before its memory goes.
 */
#include "game/objects/FogArea.h"

#include "engine/core/PooledString.h"
#include "game/objects/FogManager.h"
#include "game/objects/LevelDef.h"

#include <cmath>

namespace {

// The first row of the rotation's matrix: where the area's local x axis points.
Vec3 FacingOf(const Quat& q) {
    // The identity gives (1, 0, 0); a quarter turn with w = z = 0.7071 gives (0, -1, 0).
    Vec3 axis{1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y - q.w * q.z),
              2.0f * (q.x * q.z + q.w * q.y)};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length > 0.0f) axis = {axis.x / length, axis.y / length, axis.z / length};
    return axis;
}

// Drops the fourth component, which readSlot stores separately as the density.
uint32_t WordOf(const float rgba[4]) {
    return LevelDef::ColorWord({rgba[0], rgba[1], rgba[2]});
}

} // namespace

FogArea::FogArea(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {
    // Called only for its side effect: the manager exists as soon as a fog area does.
    FogManager::GetInstance();
}

FogArea::~FogArea() {
    if (zone) {
        // Peek, because the manager may already be gone and GetInstance would create a new one.
        if (FogManager* fog = FogManager::PeekInstance()) fog->RemoveZone(zone.get());
    }
}

void FogArea::LoadProperties() {
    // A second pass would replace the zone and free the one the manager still lists.
    if (zone) return;
    WorldObject::LoadProperties();
    static const PooledString nearName("nearDistance"), farName("farDistance"),
        nearDensityName("nearDensity"), colourName("fogColor"), backName("fogColorBackside"),
        hasBackName("hasBacksideColor"), nightName("UseNightValues"),
        nearNightName("nearDistanceNight"), farNightName("farDistanceNight"),
        nearDensityNightName("nearDensityNight"), colourNightName("fogColorNight"),
        backNightName("fogColorBacksideNight"), hasBackNightName("hasBacksideColorNight");

    zone = std::make_unique<FogZone>();
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    zone->position = position ? *position : Vec3{};
    zone->facing = FacingOf(rotation ? *rotation : Quat{});
    zone->enabled = 1;

    // Reads one slot's keys; the cutoff follows the slot read last.
    const auto readSlot = [this](int slot, const PooledString& nearKey, const PooledString& farKey,
                                 const PooledString& densityKey, const PooledString& colourKey,
                                 const PooledString& backKey, const PooledString& hasBackKey) {
        // The getters' results are ignored, so these zeros stand for any value a getter leaves
        // unset.
        float nearValue = 0.0f, farValue = 0.0f, nearDensity = 0.0f;
        float colour[4] = {}, back[4] = {};
        bool hasBack = false;
        GetFloatProperty(nearKey, nearValue);
        GetFloatProperty(farKey, farValue);
        GetFloatProperty(densityKey, nearDensity);
        GetColorProperty(colourKey, colour);
        GetColorProperty(backKey, back);
        GetBoolProperty(hasBackKey, hasBack);
        zone->SetDistances(slot, nearValue, farValue);
        zone->cutoff = farValue;
        zone->colour[slot] = WordOf(colour);
        zone->backColour[slot] = WordOf(back);
        zone->density[slot] = colour[3];
        zone->nearDensity[slot] = nearDensity;
        zone->hasBack[slot] = hasBack ? 1 : 0;
    };
    readSlot(FogZone::Day, nearName, farName, nearDensityName, colourName, backName, hasBackName);
    bool night = false;
    GetBoolProperty(nightName, night);
    if (night) {
        readSlot(FogZone::Night, nearNightName, farNightName, nearDensityNightName, colourNightName,
                 backNightName, hasBackNightName);
    } else {
        // Filling both slots lets the manager index either one unchecked. cutoff needs no copy: it
        // still holds the day's far distance.
        const int d = FogZone::Day, n = FogZone::Night;
        zone->SetDistances(n, zone->nearDistance[d], zone->farDistance[d]);
        zone->colour[n] = zone->colour[d];
        zone->backColour[n] = zone->backColour[d];
        zone->density[n] = zone->density[d];
        zone->nearDensity[n] = zone->nearDensity[d];
        zone->hasBack[n] = zone->hasBack[d];
    }
    FogManager::GetInstance()->AddZone(zone.get());
}

const PooledString* FogArea::GetTypeName() const {
    static const PooledString name("fogarea");
    return &name;
}

void FogArea::SetEnabled(bool enable) {
    // Before loading there is no zone and the call does nothing; loading then starts the zone
    // enabled.
    if (zone) zone->enabled = enable ? 1 : 0;
}
