#pragma once
// A transform node of the scene. Its world rotation and world matrix are cached and recomputed
// only when a change counter somewhere along its chain of parents (or attachment targets) has
// moved: each node keeps an 8-bit counter per part of its local transform, raised by one on
// every set, and stamps each cache with the sum of the counters along the chain.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>

struct SceneNodeOwner;

class SceneNode {
public:
    // Indices of the three change counters and of the stamps' bytes.
    enum { Position = 0, Rotation = 1, Scale = 2, CounterCount = 3 };

    // Rebuilds rows 0 to 2 of the local matrix from the rotation and scale and records the
    // counters it was built from; the translation row is left as it is.
    void UpdateLocalMatrix();
    // Stores the stamp and sets the world matrix to the local matrix followed by the parent's
    // world matrix.
    void UpdateWorldFromParent(const uint8_t stamp[CounterCount]);
    // The same with the attachment target's world matrix; then raises the owner's counter.
    void UpdateWorldFromAttachment(const uint8_t stamp[CounterCount]);

    void SetTransform(const Vec3& position, const Quat& rotation, const Vec3& scale);
    void SetRotation(const Quat& rotation);
    // Follows target's world matrix when the node has no parent; null detaches. Without a
    // parent the node's world rotation and matrix are recombined at once for the new link.
    void AttachTo(SceneNode* target);

    // The rotation of the node in the world, up to date.
    const Quat& GetWorldRotation();
    // Brings the world matrix of the node, and of its chain above, up to date.
    void RefreshWorldMatrix();

    Quat localRotation;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    uint8_t changeCounters[CounterCount] = {};
    uint8_t localMatrixCounters[CounterCount] = {}; // the counters the local matrix was built from
    uint8_t worldStamp[CounterCount] = {};          // per counter, its sum along the chain
    Matrix4 localMatrix;                            // the translation row is the local position
    Matrix4 worldMatrix;
    uint32_t worldRotationStamp = 0; // the sum of the rotation counters along the chain
    Quat worldRotation;
    SceneNode* parent = nullptr;
    SceneNode* attachment = nullptr;
    SceneNodeOwner* owner = nullptr;
};
