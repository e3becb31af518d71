#pragma once
// The level's fog: which object's fog zone is active and where the camera is. Created on first
// use and destroyed with the level.
#include "engine/core/LazyInstance.h"
#include "engine/core/Vec3.h"

class Entity;

class FogManager {
public:
    static FogManager* GetInstance() { return instance.Get(); }
    static FogManager* PeekInstance() { return instance.Peek(); }
    static void DestroyInstance() { instance.Destroy(); }

    // The fog zone of that object (an indoor area's link or the level's fog area) becomes the
    // active one; null leaves the active zone as it is.
    void SetActiveZoneOf(const Entity* object) {
        if (object) activeZoneOwner = object;
    }
    const Entity* GetActiveZoneOwner() const { return activeZoneOwner; }

    // Per logic step with the camera's world position and forward axis.
    void Update(const Vec3& position, const Vec3& forward) {
        cameraPosition = position;
        cameraForward = forward;
    }
    const Vec3& GetCameraPosition() const { return cameraPosition; }
    const Vec3& GetCameraForward() const { return cameraForward; }

private:
    FogManager() = default;
    ~FogManager() = default;

    friend class LazyInstance<FogManager>;
    static LazyInstance<FogManager> instance;

    const Entity* activeZoneOwner = nullptr; // not owned
    Vec3 cameraPosition;
    Vec3 cameraForward;
};
