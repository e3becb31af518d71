/*
 * Keeps each node's local matrix, world matrix and world rotation as caches that are rebuilt on
 * demand. SetTransform and SetRotation store values and raise change counters; GetWorldRotation
 * and RefreshWorldMatrix climb to the top of the chain, then work back down, recombining where a
 * node's stamp differs from the counter sums. A parent takes precedence over an attachment
 * throughout. AttachTo does not wait for the next query and recombines at once.
 */
#include "scene/SceneNode.h"

#include "scene/SceneNodeOwner.h"

#include <cstring>

namespace {

// world = local followed by above, for affine matrices.
void CombineAffine(Matrix4& world, const Matrix4& local, const Matrix4& above) {
    // The result must not share storage with either input, since it is written while both are
    // still being read.
    const float* l = local.m;
    const float* p = above.m;
    float* w = world.m;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 3; j++) {
            w[4 * i + j] = l[4 * i] * p[j] + l[4 * i + 1] * p[4 + j] + l[4 * i + 2] * p[8 + j];
        }
    }
    // The loop has already carried the local translation through the axes above, so only the
    // offset is left to add: a local x of 1 below a matrix that scales by 2 and sits at x = 10
    // ends at 1 * 2 + 10 = 12.
    w[12] += p[12];
    w[13] += p[13];
    w[14] += p[14];
    w[3] = w[7] = w[11] = 0.0f;
    w[15] = 1.0f;
}

// The world stamp a node gets below the node above it: byte by byte, with wrap-around.
void ChainStamp(uint8_t stamp[SceneNode::CounterCount], const SceneNode& node,
                const SceneNode& above) {
    // A counter of 250 below a stamp byte of 10 gives 4. The stamp of the node above must be up to
    // date before this runs.
    for (int i = 0; i < SceneNode::CounterCount; i++) {
        stamp[i] = static_cast<uint8_t>(node.changeCounters[i] + above.worldStamp[i]);
    }
}

bool IsIdentity(const Quat& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

} // namespace

void SceneNode::UpdateLocalMatrix() {
    std::memcpy(localMatrixCounters, changeCounters, sizeof changeCounters);
    float* m = localMatrix.m;
    if (IsIdentity(localRotation)) {
        m[0] = 1, m[1] = 0, m[2] = 0;
        m[4] = 0, m[5] = 1, m[6] = 0;
        m[8] = 0, m[9] = 0, m[10] = 1;
    } else {
        const float x = localRotation.x, y = localRotation.y, z = localRotation.z;
        const float w = localRotation.w;
        m[0] = 1 - 2 * y * y - 2 * z * z, m[1] = 2 * x * y - 2 * z * w,
        m[2] = 2 * x * z + 2 * y * w;
        m[4] = 2 * x * y + 2 * z * w, m[5] = 1 - 2 * x * x - 2 * z * z,
        m[6] = 2 * y * z - 2 * x * w;
        m[8] = 2 * x * z - 2 * y * w, m[9] = 2 * y * z + 2 * x * w,
        m[10] = 1 - 2 * x * x - 2 * y * y;
    }
    m[3] = m[7] = m[11] = 0.0f;
    // Each factor multiplies a whole row, so the scaling acts along the node's own axes, before
    // the rotation.
    const float scale[3] = {localScale.x, localScale.y, localScale.z};
    for (int i = 0; i < 3; i++) {
        if (scale[i] == 1.0f) continue;
        for (int j = 0; j < 3; j++) m[4 * i + j] *= scale[i];
    }
}

void SceneNode::UpdateWorldFromParent(const uint8_t stamp[CounterCount]) {
    std::memcpy(worldStamp, stamp, sizeof worldStamp);
    CombineAffine(worldMatrix, localMatrix, parent->worldMatrix);
}

void SceneNode::UpdateWorldFromAttachment(const uint8_t stamp[CounterCount]) {
    std::memcpy(worldStamp, stamp, sizeof worldStamp);
    CombineAffine(worldMatrix, localMatrix, attachment->worldMatrix);
    if (owner) owner->changeCounter++;
}

// The position goes straight into the local matrix, which UpdateLocalMatrix relies on. All three
// counters rise even when a value is unchanged, so the world matrix is recombined at the next
// refresh.
void SceneNode::SetTransform(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    localMatrix.m[12] = position.x;
    localMatrix.m[13] = position.y;
    localMatrix.m[14] = position.z;
    localRotation = rotation;
    localScale = scale;
    for (uint8_t& counter : changeCounters) counter++;
}

void SceneNode::SetRotation(const Quat& rotation) {
    localRotation = rotation;
    changeCounters[Rotation]++;
}

void SceneNode::AttachTo(SceneNode* target) {
    attachment = target;
    if (target && target->owner) target->owner->carriesAttachment = 1;
    if (parent) return; // the parent still drives the node
    // The caches are stamped with counter sums along the chain, and the new chain may give the
    // same sums as the old one: recombine both now instead of trusting the stamps.
    if (target) {
        // This call also brings the target's worldRotationStamp up to date, which the sum below
        // reads.
        const Quat& above = target->GetWorldRotation();
        QuaternionMultiply(worldRotation, above, localRotation);
        worldRotationStamp = changeCounters[Rotation] + target->worldRotationStamp;
    } else {
        worldRotationStamp = changeCounters[Rotation];
    }
    if (std::memcmp(localMatrixCounters, changeCounters, sizeof changeCounters) != 0) {
        UpdateLocalMatrix();
    }
    if (target) {
        // The target's matrix and stamp must both be current before they are combined with this
        // node's.
        target->RefreshWorldMatrix();
        uint8_t stamp[CounterCount];
        ChainStamp(stamp, *this, *target);
        UpdateWorldFromAttachment(stamp);
    } else {
        std::memcpy(worldStamp, changeCounters, sizeof worldStamp);
        worldMatrix = localMatrix;
    }
}

// With nothing above, the result refers to localRotation itself and worldRotation is left
// untouched; otherwise it refers to the cached product.
const Quat& SceneNode::GetWorldRotation() {
    SceneNode* above = parent ? parent : attachment;
    if (!above) {
        worldRotationStamp = changeCounters[Rotation];
        return localRotation;
    }
    const Quat& aboveRotation = above->GetWorldRotation();
    const uint32_t stamp = changeCounters[Rotation] + above->worldRotationStamp;
    if (stamp != worldRotationStamp) {
        QuaternionMultiply(worldRotation, aboveRotation, localRotation);
        worldRotationStamp = stamp;
    }
    return worldRotation;
}

// Recurses up the chain so that the node above is current before its stamp is read. The links must
// not form a loop, or the recursion would not end.
void SceneNode::RefreshWorldMatrix() {
    if (std::memcmp(localMatrixCounters, changeCounters, sizeof changeCounters) != 0) {
        UpdateLocalMatrix();
    }
    SceneNode* above = parent ? parent : attachment;
    if (!above) {
        // Without a node above, the node's own counters are the whole sum and the world matrix is
        // a plain copy.
        if (std::memcmp(worldStamp, changeCounters, sizeof changeCounters) != 0) {
            std::memcpy(worldStamp, changeCounters, sizeof worldStamp);
            worldMatrix = localMatrix;
        }
        return;
    }
    above->RefreshWorldMatrix();
    uint8_t stamp[CounterCount];
    ChainStamp(stamp, *this, *above);
    if (std::memcmp(stamp, worldStamp, sizeof stamp) == 0) return;
    if (parent) {
        UpdateWorldFromParent(stamp);
    } else {
        UpdateWorldFromAttachment(stamp);
    }
}
