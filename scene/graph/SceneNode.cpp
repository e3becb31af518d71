/*
 * Setters write the local transform at once and raise a counter byte in the node and in its owner,
 * but leave the world matrix to a later query. RefreshWorldMatrix climbs to the top of the chain
 * and rebuilds on the way back down, while UpdateHierarchy starts at a node and descends through
 * its record's children. Both end in CombineWithReference, which compares stamps to skip finished
 * work. A parent outranks an attachment target, which drives the node only when there is no
 * parent.
 */
#include "scene/graph/SceneNode.h"

#include "scene/graph/SceneNodeOwner.h"
#include "scene/models/ModelNodeRecord.h"

#include <algorithm>

namespace {

constexpr uint32_t ByteMask = 0xFF;

// Raises one byte of a counter word by one, wrapping inside the byte.
void BumpByte(uint32_t& word, int part) {
    const int shift = 8 * part;
    // The mask drops the carry: raising part 0 of 0x01FF gives 0x0100, and the rotation byte stays
    // 1.
    const uint32_t raised = ((word >> shift) + 1) & ByteMask;
    word = (word & ~(ByteMask << shift)) | (raised << shift);
}

// The stamp a node gets below its reference: byte by byte, with wrap-around; byte 3 is 0.
uint32_t CombinedStamp(uint32_t counters, uint32_t referenceStamp) {
    uint32_t stamp = 0;
    for (int part = 0; part < SceneNode::CounterCount; part++) {
        const uint32_t sum =
            SceneNode::CounterByte(counters, part) + SceneNode::CounterByte(referenceStamp, part);
        // Bytes of 200 and 100 sum to 300 and are stored as 44, so a high position count cannot
        // leak into the rotation byte.
        stamp |= (sum & ByteMask) << (8 * part);
    }
    return stamp;
}

// The comparison is exact, so a nearly identity rotation, or the equivalent (0, 0, 0, -1), takes
// the full matrix path.
bool IsIdentity(const Quat& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

bool IsUnit(const Vec3& s) {
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}

template <class T>
void RemoveFrom(std::vector<T>& list, T item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void MatrixMultiplyAffine(Matrix4& out, const Matrix4& second, const Matrix4& first) {
    const float* l = first.m;
    const float* p = second.m;
    float* w = out.m;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 3; j++) {
            w[4 * i + j] = l[4 * i] * p[j] + l[4 * i + 1] * p[4 + j] + l[4 * i + 2] * p[8 + j];
        }
    }
    // The loop left in row 3 only first's translation taken through second's 3x3 part; second's
    // own offset is still to be added.
    w[12] += p[12];
    w[13] += p[13];
    w[14] += p[14];
    w[3] = w[7] = w[11] = 0.0f;
    w[15] = 1.0f;
}

SceneNode::SceneNode() {
    SetPositionRotation(Vec3{}, Quat{});
}

// Both directions of attachment are undone, so neither the target nor an attached node keeps a
// pointer to this one. AttachTo can write to the owners of the nodes involved, so those must still
// exist here.
SceneNode::~SceneNode() {
    AttachTo(nullptr);
    DetachAll();
}

void SceneNode::Bump(int part) {
    BumpByte(changeCounters, part);
    if (owner) BumpByte(owner->changeCounters, part);
}

void SceneNode::StoreRotation(const Quat& q) {
    rotation = q;
    hasRotation = IsIdentity(q) ? 0 : 1;
}

void SceneNode::StoreScale(const Vec3& s) {
    unitScale = IsUnit(s) ? 1 : 0;
    scale = unitScale ? Vec3{1.0f, 1.0f, 1.0f} : s;
}

// The owner and its node array must be in place first, because a parent index that is negative or
// past the array leaves the node without a parent. A null record clears only the record pointer
// and keeps the parent and transform.
void SceneNode::BindNodeRecord(const ModelNodeRecord* record) {
    nodeRecord = record;
    if (!record) return;
    const int32_t index = record->parentIndex;
    const bool inside = owner && index >= 0 && static_cast<uint32_t>(index) < owner->GetNodeCount();
    parent = inside ? owner->nodes[static_cast<size_t>(index)] : nullptr;
    SetTransform(record->position, record->rotation, record->scale);
}

SceneNode* SceneNode::GetChild(uint32_t i) const {
    if (!owner || !nodeRecord || i >= nodeRecord->childIndices.size()) return nullptr;
    const uint32_t index = nodeRecord->childIndices[i];
    return index < owner->GetNodeCount() ? owner->nodes[index] : nullptr;
}

uint32_t SceneNode::GetChildCount() const {
    return nodeRecord ? uint32_t(nodeRecord->childIndices.size()) : 0;
}

// The translation goes straight into the matrix, which is why UpdateLocalMatrix can leave that row
// alone.
void SceneNode::SetPosition(const Vec3& position) {
    localMatrix.m[12] = position.x;
    localMatrix.m[13] = position.y;
    localMatrix.m[14] = position.z;
    Bump(Position);
}

void SceneNode::SetRotation(const Quat& q) {
    StoreRotation(q);
    Bump(Rotation);
}

void SceneNode::SetScale(const Vec3& s) {
    StoreScale(s);
    Bump(Scale);
}

void SceneNode::SetPositionRotation(const Vec3& position, const Quat& q) {
    SetPosition(position);
    SetRotation(q);
}

void SceneNode::SetTransform(const Vec3& position, const Quat& q, const Vec3& s) {
    SetPositionRotation(position, q);
    SetScale(s);
}

void SceneNode::AttachTo(SceneNode* target) {
    if (attachTarget) {
        RemoveFrom(attachTarget->attachedNodes, this);
        if (attachTarget->owner) attachTarget->owner->hasAttachedNodes = 0;
    }
    attachTarget = target;
    if (target) {
        RemoveFrom(target->attachedNodes, this);
        target->attachedNodes.push_back(this);
        if (target->owner) target->owner->hasAttachedNodes = 1;
    }
    if (parent) return; // the parent still drives the node
    // The caches are stamped with counter sums along the chain, and the new chain may give the
    // very sums stored now: move a counter so the node and everything below it rebuild.
    if (target) {
        // The target's stamps must be current before they are compared below, or an equal sum
        // could be missed.
        target->RefreshWorldMatrix();
        target->GetWorldRotation();
    }
    const uint32_t aboveRotationStamp = target ? target->worldRotationStamp : 0;
    // With a rotation counter of 2 and a stamp of 5 on both the old and the new target, both sums
    // are 7 and the old rotation would be kept; the bump makes it 8. It has to come before
    // nextStamp, since it also changes changeCounters.
    if (Counter(Rotation) + aboveRotationStamp == worldRotationStamp) Bump(Rotation);
    const uint32_t nextStamp =
        target ? CombinedStamp(changeCounters, target->worldStamp) : changeCounters;
    if (nextStamp == worldStamp) Bump(Position);
}

// Each AttachTo(nullptr) erases the front node from this list, which is what ends the loop.
void SceneNode::DetachAll() {
    while (!attachedNodes.empty()) attachedNodes.front()->AttachTo(nullptr);
    attachedNodes.shrink_to_fit();
}

void SceneNode::UpdateLocalMatrix() {
    localStamp = changeCounters;
    float* m = localMatrix.m;
    if (hasRotation) {
        QuaternionToMatrix(localMatrix, rotation);
    } else {
        m[0] = 1, m[1] = 0, m[2] = 0;
        m[4] = 0, m[5] = 1, m[6] = 0;
        m[8] = 0, m[9] = 0, m[10] = 1;
    }
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
    if (unitScale) return;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; i++) {
        // A factor multiplies a whole row, so the scale acts along the node's own axes, before the
        // rotation.
        for (int j = 0; j < 3; j++) m[4 * i + j] *= s[i];
    }
}

void SceneNode::UpdateWorldFromParent(uint32_t stamp) {
    worldStamp = stamp;
    MatrixMultiplyAffine(worldMatrix, parent->worldMatrix, localMatrix);
}

void SceneNode::UpdateWorldFromAttachment(uint32_t stamp) {
    worldStamp = stamp;
    MatrixMultiplyAffine(worldMatrix, attachTarget->worldMatrix, localMatrix);
    // The whole word moves, so the owner sees its position counter change.
    if (owner) owner->changeCounters++;
}

// The local matrix comes first because the world matrix is built from it. The node above must
// already be current: only its stamp is looked at, and a stale one would hide a change higher up.
void SceneNode::CombineWithReference() {
    if (localStamp != changeCounters) UpdateLocalMatrix();
    SceneNode* above = Reference();
    if (!above) {
        if (worldStamp != changeCounters) {
            worldStamp = changeCounters;
            worldMatrix = localMatrix;
        }
        return;
    }
    const uint32_t stamp = CombinedStamp(changeCounters, above->worldStamp);
    if (stamp == worldStamp) return;
    if (parent) {
        UpdateWorldFromParent(stamp);
    } else {
        UpdateWorldFromAttachment(stamp);
    }
}

// The recursion stops at a node with nothing above it, so matrices are rebuilt from the top down.
// The chain must therefore not loop back on itself.
void SceneNode::RefreshWorldMatrix() {
    UpdateParentWorldMatrix();
    CombineWithReference();
}

void SceneNode::UpdateParentWorldMatrix() {
    if (SceneNode* above = Reference()) above->RefreshWorldMatrix();
}

void SceneNode::UpdateHierarchy() {
    CombineWithReference();
    if (!nodeRecord) return;
    const uint32_t count = static_cast<uint32_t>(nodeRecord->childIndices.size());
    for (uint32_t i = 0; i < count; i++) {
        if (SceneNode* child = GetChild(i)) child->UpdateHierarchy();
    }
}

// The stamp is the plain sum of the rotation counters up the chain: a root at 3 and a child at 2
// stamp the child's cache with 5. A node with nothing above it returns its own rotation and leaves
// worldRotation untouched.
const Quat& SceneNode::GetWorldRotation() {
    SceneNode* above = Reference();
    if (!above) {
        worldRotationStamp = Counter(Rotation);
        return rotation;
    }
    const Quat& aboveRotation = above->GetWorldRotation();
    const uint32_t stamp = Counter(Rotation) + above->worldRotationStamp;
    if (stamp != worldRotationStamp) {
        QuaternionMultiply(worldRotation, aboveRotation, rotation);
        worldRotationStamp = stamp;
    }
    return worldRotation;
}
