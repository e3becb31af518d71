#pragma once
// A named point of the level (type "marker"): a position and a rotation that scripts, cameras
// and other objects refer to by name or id. Cameras follow it as a target; its queries report
// its current transform, so a marker that a script moves is followed at once. It is neither
// updated nor drawn.
#include "world/CameraTarget.h"
#include "world/WorldObject.h"

#include <cstdint>

class Marker : public WorldObject, public CameraTarget {
public:
    explicit Marker(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // Takes a copy of the placement: the parent-relative one when the marker hangs below
    // another object.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }

    // The current transform; the origin and the identity without one.
    const Vec3& GetTargetPosition() const override;
    const Quat& GetTargetRotation() const override;

    // The placement copied when loading.
    const Vec3& GetLoadedPosition() const { return targetPosition; }
    const Quat& GetLoadedRotation() const { return targetRotation; }

    static inline int32_t typeIndex = 0;
};
