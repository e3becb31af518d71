#pragma once
// What a camera can follow: a position, a rotation, a spare vector, the limits of the free
// rotation, a node of the target's model by name and a scale. Model objects, markers, camera
// objects and the gameplay state offer it as a second base. Its operations carry "Target" in
// their names so that they stay apart from the entity's own position and rotation.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

class PooledString;
class SceneNode;

class CameraTarget {
public:
    // Whatever follows a target lets go of it as it goes (the hook is installed above).
    virtual ~CameraTarget() {
        if (destroyedHook) destroyedHook(this);
    }
    static inline void (*destroyedHook)(const CameraTarget* target) = nullptr;

    virtual const Vec3& GetTargetPosition() const { return targetPosition; }
    virtual const Quat& GetTargetRotation() const { return targetRotation; }
    virtual const Vec3& GetTargetAuxVector() const { return targetAuxVector; }
    // The largest Euler angles about x, y and z, in radians, that the free rotation may reach.
    virtual const Vec3& GetRotationLimits() const { return rotationLimits; }
    // The node of that name in the target's model; none by default.
    virtual SceneNode* FindTargetNode(const PooledString&) { return nullptr; }
    virtual const Vec3& GetTargetScale() const {
        static const Vec3 unit{1.0f, 1.0f, 1.0f};
        return unit;
    }

protected:
    Vec3 targetPosition;
    Quat targetRotation;
    Vec3 targetAuxVector;
    Vec3 rotationLimits;
};
