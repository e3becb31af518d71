#pragma once
// The level's fog: the fog zones of the level in loading order and the active one, blended each
// logic step by their distance from the camera into the renderer's fog. Created on first use and
// destroyed with the level; the zones belong to their fog areas.
#include "engine/core/LazyInstance.h"
#include "engine/core/Vec3.h"
#include "game/objects/FogZone.h"

#include <vector>

class Entity;

class FogManager {
public:
    // The distances and densities filling whatever weight the zones leave.
    static constexpr float DefaultDistance = 2000.0f;

    static FogManager* GetInstance() { return instance.Get(); }
    static FogManager* PeekInstance() { return instance.Peek(); }
    // Forgets the zones and the active one.
    static void DestroyInstance() { instance.Destroy(); }

    // A zone added twice is listed twice; removing takes the first entry and, when the zone was
    // the active one, leaves no active zone.
    void AddZone(FogZone* zone);
    void RemoveZone(FogZone* zone);
    void SetActiveZone(FogZone* zone) { activeZone = zone; }
    // The zone of a fog area becomes the active one; null, or an object that is no fog area,
    // leaves the active zone as it is.
    void SetActiveZoneOf(const Entity* object);
    FogZone* GetActiveZone() const { return activeZone; }
    const std::vector<FogZone*>& GetZones() const { return zones; }

    // Per logic step with the camera's world position and forward axis: the active zone moves to
    // the camera, every enabled zone is weighted by its distance, and the blend goes to the
    // renderer. Without an active zone the renderer's fog stays as it was.
    void Update(const Vec3& position, const Vec3& forward);

private:
    FogManager();
    ~FogManager() = default;

    friend class LazyInstance<FogManager>;
    static LazyInstance<FogManager> instance;

    FogZone defaults;
    std::vector<FogZone*> zones;   // not owned
    FogZone* activeZone = nullptr; // not owned
};
