#pragma once
// A transform node of the scene. Its world rotation and world matrix are cached and recomputed
// only when a change counter somewhere along its chain of parents (or attachment targets) has
// moved: each node keeps an 8-bit counter per part of its local transform, raised by one on
// every set, and stamps each cache with the byte-wise sum of the counters along the chain.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

struct ModelNodeRecord;
struct SceneNodeOwner;

// out = first x second for affine matrices: rows 0 to 2 and the translation row of first
// through the 3x3 part of second, plus second's translation. out must differ from both.
void MatrixMultiplyAffine(Matrix4& out, const Matrix4& second, const Matrix4& first);

class SceneNode {
public:
    // Bytes of the change-counter word and of the world stamp; byte 3 stays 0.
    enum { Position = 0, Rotation = 1, Scale = 2, CounterCount = 3 };
    // Construction values: the counters before the constructor's own set, and stamps that
    // cannot equal the counters then, so the first query builds everything.
    static constexpr uint32_t InitialCounters = 81;
    static constexpr uint32_t InitialLocalStamp = 8123;
    static constexpr uint32_t InitialWorldStamp = 81234;
    static constexpr uint32_t InitialWorldRotationStamp = 8123456;

    SceneNode();
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // The counter of one part (Position, Rotation, Scale) in a counter word or stamp.
    static uint8_t CounterByte(uint32_t word, int part) {
        return static_cast<uint8_t>(word >> (8 * part));
    }
    uint8_t Counter(int part) const { return CounterByte(changeCounters, part); }

    // Takes the record's parent (a node of the owner) and initial transform.
    void BindNodeRecord(const ModelNodeRecord* record);
    // The owner's node at entry i of the record's child list; null past the owner's nodes.
    SceneNode* GetChild(uint32_t i) const;
    // The length of the record's child list; 0 for a free node.
    uint32_t GetChildCount() const;

    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetScale(const Vec3& scale);
    void SetPositionRotation(const Vec3& position, const Quat& rotation);
    void SetTransform(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // Follows target's world matrix when the node has no parent; null detaches.
    void AttachTo(SceneNode* target);
    // Detaches every node attached to this one.
    void DetachAll();

    Vec3 GetPosition() const { return {localMatrix.m[12], localMatrix.m[13], localMatrix.m[14]}; }
    const Vec3& GetScale() const { return scale; }
    bool HasUnitScale() const { return unitScale; }
    SceneNode* GetAttachTarget() const { return attachTarget; }
    const std::vector<SceneNode*>& GetAttachedNodes() const { return attachedNodes; }

    // Rebuilds rows 0 to 2 of the local matrix from the rotation and scale and records the
    // counters it was built from; the translation row is left as it is.
    void UpdateLocalMatrix();
    // Stores the stamp and sets the world matrix to the local matrix followed by the parent's
    // world matrix.
    void UpdateWorldFromParent(uint32_t stamp);
    // The same with the attachment target's world matrix; then raises the owner's counters.
    void UpdateWorldFromAttachment(uint32_t stamp);
    // Brings the world matrix of the node, and of its chain above, up to date.
    void RefreshWorldMatrix();
    // Top-down refresh of a model's tree from this node: the parent is taken as current.
    void UpdateHierarchy();
    // Refreshes the parent, or the attachment target without a parent.
    void UpdateParentWorldMatrix();
    // The rotation of the node in the world, up to date.
    const Quat& GetWorldRotation();

    SceneNodeOwner* owner = nullptr;
    Quat rotation;
    uint32_t changeCounters = InitialCounters;
    uint32_t localStamp = InitialLocalStamp;
    uint32_t worldStamp = InitialWorldStamp;
    Matrix4 localMatrix; // the translation row is the local position
    Matrix4 worldMatrix;
    uint32_t worldRotationStamp = InitialWorldRotationStamp;
    Quat worldRotation;
    const ModelNodeRecord* nodeRecord = nullptr;
    SceneNode* parent = nullptr;
    void* animState = nullptr; // the animated model's per-node state; not owned
    uint8_t hasRotation = 0;   // rotation differs from the identity

private:
    // The node the world matrix follows: the parent, else the attachment target.
    SceneNode* Reference() const { return parent ? parent : attachTarget; }
    void Bump(int part);
    // Sets the world matrix from the reference (or the local matrix) when the stamp moved.
    void CombineWithReference();
    void StoreRotation(const Quat& q);
    void StoreScale(const Vec3& s);

    Vec3 scale{1.0f, 1.0f, 1.0f};
    uint8_t unitScale = 1; // scale is exactly (1, 1, 1) and the matrix carries none
    SceneNode* attachTarget = nullptr;
    std::vector<SceneNode*> attachedNodes;
};
