/*
 * Checks how a node turns its local position, rotation and scale into a world rotation and a world
 * matrix, and when it reuses the cached ones. Setters raise eight-bit change counters; their sum
 * along the chain is kept as a stamp beside the cached result, which is recombined when the sum no
 * longer matches. The chain runs through parent, or through the attachment when there is no
 * parent. Some tests overwrite a cached value on purpose, so that a later read tells whether it
 * was recomputed.
 */
#include "scene/SceneNode.h"

#include "scene/SceneNodeOwner.h"

#include <gtest/gtest.h>

namespace {

Quat Euler(float x, float y, float z) {
    Quat q;
    QuaternionFromEuler(q, x, y, z);
    return q;
}

// Compares component by component, so q and -q, though one rotation, count as different. An eps of
// 0 asks for exact equality.
void ExpectNear(const Quat& a, const Quat& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

void ExpectNear(const Matrix4& a, const Matrix4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// What the world matrix of a node must be: its local matrix followed by the one above.
Matrix4 Expected(const Matrix4& local, const Matrix4& above) {
    // The matrix above comes first in the product; with the arguments swapped, the parent's scale
    // and turn would not act on the child's position.
    Matrix4 out;
    MultiplyMatrix4(out, above, local);
    return out;
}

// Not a unit quaternion, so no product of the rotations used here can equal it.
const Quat Poison{9, 9, 9, 9};

} // namespace

TEST(SceneNode, LocalMatrixHoldsRotationScaleAndPosition) {
    SceneNode node;
    const Quat q = Euler(0.5f, -0.3f, 1.2f);
    node.SetTransform(Vec3{4, 5, 6}, q, Vec3{2, 1, 0.5f});
    EXPECT_EQ(node.changeCounters[SceneNode::Position], 1);
    EXPECT_EQ(node.changeCounters[SceneNode::Rotation], 1);
    EXPECT_EQ(node.changeCounters[SceneNode::Scale], 1);
    node.UpdateLocalMatrix();
    EXPECT_EQ(node.localMatrixCounters[SceneNode::Rotation], 1);

    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float scale[3] = {2, 1, 0.5f};
    // Column i of the matrix is the turned axis i times scale i: the scale acts before the
    // rotation, so each column carries a single factor.
    for (int i = 0; i < 3; i++) {
        Vec3 r;
        QuaternionRotateVector(r, q, axes[i]);
        EXPECT_NEAR(node.localMatrix.m[4 * i], r.x * scale[i], 1e-5f);
        EXPECT_NEAR(node.localMatrix.m[4 * i + 1], r.y * scale[i], 1e-5f);
        EXPECT_NEAR(node.localMatrix.m[4 * i + 2], r.z * scale[i], 1e-5f);
        EXPECT_EQ(node.localMatrix.m[4 * i + 3], 0.0f);
    }
    EXPECT_EQ(node.localMatrix.m[12], 4.0f);
    EXPECT_EQ(node.localMatrix.m[13], 5.0f);
    EXPECT_EQ(node.localMatrix.m[14], 6.0f);
    EXPECT_EQ(node.localMatrix.m[15], 1.0f);

    // Only the rotation is replaced; the diagonal 2, 1, 0.5 shows that the scale set earlier is
    // kept.
    node.SetRotation(Quat{});
    node.UpdateLocalMatrix();
    EXPECT_EQ(node.localMatrix.m[0], 2.0f);
    EXPECT_EQ(node.localMatrix.m[5], 1.0f);
    EXPECT_EQ(node.localMatrix.m[10], 0.5f);
    EXPECT_EQ(node.localMatrix.m[1], 0.0f);
}

TEST(SceneNode, CountersWrapAroundInEightBits) {
    SceneNode node;
    // A set counts even when the value stays the same. After 256 of them the byte is back at 0,
    // and the next one gives 1.
    for (int i = 0; i < 256; i++) node.SetRotation(Quat{});
    EXPECT_EQ(node.changeCounters[SceneNode::Rotation], 0);
    node.SetRotation(Quat{});
    EXPECT_EQ(node.changeCounters[SceneNode::Rotation], 1);
    EXPECT_EQ(node.changeCounters[SceneNode::Position], 0);
}

TEST(SceneNode, WorldRotationFollowsTheChain) {
    SceneNode root, middle, leaf;
    middle.parent = &root;
    leaf.parent = &middle;
    const Quat r = Euler(0.3f, 0, 0), m = Euler(0, 0.7f, 0), l = Euler(0, 0, -0.4f);
    root.SetRotation(r);
    middle.SetRotation(m);
    leaf.SetRotation(l);

    ExpectNear(root.GetWorldRotation(), r, 0.0f); // a root's world rotation is its local one
    Quat rm, rml;
    QuaternionMultiply(rm, r, m);
    QuaternionMultiply(rml, rm, l);
    ExpectNear(leaf.GetWorldRotation(), rml);
    ExpectNear(middle.GetWorldRotation(), rm);
    // One rotation change on each of the three nodes: 1 + 1 + 1.
    EXPECT_EQ(leaf.worldRotationStamp, 3u);

    // Nothing moved: the cache is given as it is.
    leaf.worldRotation = Poison;
    ExpectNear(leaf.GetWorldRotation(), Poison, 0.0f);

    // A change at the root reaches every descendant at its next query.
    const Quat r2 = Euler(-1.0f, 0.2f, 0);
    // The root's counter goes to 2 and the sum to 4, which no longer matches the stamp of 3, so
    // the poisoned value is replaced.
    root.SetRotation(r2);
    QuaternionMultiply(rm, r2, m);
    QuaternionMultiply(rml, rm, l);
    ExpectNear(leaf.GetWorldRotation(), rml);
    ExpectNear(middle.GetWorldRotation(), rm);
}

TEST(SceneNode, WorldRotationFollowsAnAttachmentWithoutParent) {
    SceneNode target, node;
    target.SetRotation(Euler(0, 0, 1.0f));
    node.SetRotation(Euler(0.5f, 0, 0));
    node.AttachTo(&target);
    Quat expected;
    QuaternionMultiply(expected, target.localRotation, node.localRotation);
    ExpectNear(node.GetWorldRotation(), expected);
}

TEST(SceneNode, WorldMatrixCombinesTheChain) {
    SceneNode root, child, grandchild;
    child.parent = &root;
    grandchild.parent = &child;
    root.SetTransform(Vec3{10, 0, 0}, Euler(0, 0, 1.5707963f), Vec3{2, 2, 2});
    child.SetTransform(Vec3{1, 2, 3}, Euler(0.4f, 0, 0), Vec3{1, 1, 1});
    grandchild.SetTransform(Vec3{0, 0, 1}, Quat{}, Vec3{1, 3, 1});

    // The refresh starts at the last node and brings the ones above it up to date as well: the
    // test itself refreshes neither the root nor the child.
    grandchild.RefreshWorldMatrix();
    ExpectNear(root.worldMatrix, root.localMatrix, 0.0f);
    const Matrix4 childWorld = Expected(child.localMatrix, root.worldMatrix);
    ExpectNear(child.worldMatrix, childWorld);
    ExpectNear(grandchild.worldMatrix, Expected(grandchild.localMatrix, childWorld));
    // The child's position (1, 2, 3), turned a quarter about Z, scaled by 2, moved by 10 in x.
    EXPECT_NEAR(child.worldMatrix.m[12], 10 - 4, 1e-5f);
    EXPECT_NEAR(child.worldMatrix.m[13], 2, 1e-5f);
    EXPECT_NEAR(child.worldMatrix.m[14], 6, 1e-5f);
    EXPECT_EQ(grandchild.worldStamp[SceneNode::Position], 3);
}

TEST(SceneNode, WorldMatrixIsRecombinedOnlyWhenTheChainMoved) {
    SceneNode root, child;
    child.parent = &root;
    root.SetTransform(Vec3{1, 0, 0}, Quat{}, Vec3{1, 1, 1});
    child.SetTransform(Vec3{0, 1, 0}, Quat{}, Vec3{1, 1, 1});
    child.RefreshWorldMatrix();
    EXPECT_EQ(child.worldMatrix.m[12], 1.0f);

    child.worldMatrix.m[0] = 42.0f; // marks a matrix that is not recombined
    child.RefreshWorldMatrix();
    EXPECT_EQ(child.worldMatrix.m[0], 42.0f);

    root.SetTransform(Vec3{5, 0, 0}, Quat{}, Vec3{1, 1, 1});
    child.RefreshWorldMatrix();
    EXPECT_EQ(child.worldMatrix.m[0], 1.0f);
    EXPECT_EQ(child.worldMatrix.m[12], 5.0f);
    EXPECT_EQ(child.worldMatrix.m[13], 1.0f);

    // Only a rotation change moves the rotation byte of the stamp.
    child.SetRotation(Euler(0, 0, 0.5f));
    child.RefreshWorldMatrix();
    // The positions of root and child were set 2 + 1 times, their rotations 2 + 2 times.
    EXPECT_EQ(child.worldStamp[SceneNode::Position], 3);
    EXPECT_EQ(child.worldStamp[SceneNode::Rotation], 4);
    ExpectNear(child.worldMatrix, Expected(child.localMatrix, root.worldMatrix));
}

TEST(SceneNode, AttachmentDrivesTheWorldMatrixAndMarksTheOwners) {
    SceneNodeOwner nodeOwner, targetOwner;
    SceneNode target, node;
    node.owner = &nodeOwner;
    target.owner = &targetOwner;
    target.SetTransform(Vec3{0, 0, 7}, Euler(0.3f, 0.2f, 0.1f), Vec3{1, 1, 1});
    node.SetTransform(Vec3{1, 0, 0}, Quat{}, Vec3{1, 1, 1});

    node.AttachTo(&target);
    // The target's owner is marked, since its node is the one something hangs on; the attached
    // node's owner is not.
    EXPECT_EQ(targetOwner.carriesAttachment, 1);
    EXPECT_EQ(nodeOwner.carriesAttachment, 0);
    // Read after AttachTo: the two refreshes that follow leave the count as it is, and the
    // target's later move adds exactly one.
    const uint32_t recombined = nodeOwner.changeCounter;
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, target.worldMatrix));
    node.RefreshWorldMatrix(); // nothing moved
    EXPECT_EQ(nodeOwner.changeCounter, recombined);

    target.SetTransform(Vec3{0, 2, 0}, Quat{}, Vec3{1, 1, 1});
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, target.worldMatrix));
    EXPECT_EQ(nodeOwner.changeCounter, recombined + 1);

    // Detached, the node's world matrix is its local one again.
    node.AttachTo(nullptr);
    EXPECT_EQ(node.attachment, nullptr);
    node.RefreshWorldMatrix();
    // With nothing above the node the two must agree exactly, not just within rounding.
    ExpectNear(node.worldMatrix, node.localMatrix, 0.0f);
    ExpectNear(node.GetWorldRotation(), node.localRotation, 0.0f);
}

TEST(SceneNode, MovingToATargetWithTheSameStampsRecombines) {
    // Both targets were set once, so their counter sums agree although their transforms differ.
    SceneNode first, second, node;
    first.SetTransform(Vec3{1, 0, 0}, Euler(0, 0, 0.5f), Vec3{1, 1, 1});
    second.SetTransform(Vec3{0, 5, 0}, Euler(1.0f, 0, 0), Vec3{2, 2, 2});
    node.SetTransform(Vec3{0, 0, 1}, Euler(0, 0.3f, 0), Vec3{1, 1, 1});
    // Node and target sum to 1 + 1 = 2 before and after the move, so the stamp alone would keep
    // both caches; the change of target itself has to make them stale.
    node.AttachTo(&first);
    node.RefreshWorldMatrix();
    // The result is not needed: the call fills the rotation cache, without which the last check
    // could not catch a stale one.
    node.GetWorldRotation();

    node.AttachTo(&second);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, second.worldMatrix));
    Quat expected;
    QuaternionMultiply(expected, second.localRotation, node.localRotation);
    ExpectNear(node.GetWorldRotation(), expected);
}

TEST(SceneNode, ParentTakesPrecedenceOverAttachment) {
    SceneNode parent, target, node;
    parent.SetTransform(Vec3{-3, 0, 0}, Euler(0.2f, 0, 0), Vec3{1, 1, 1});
    target.SetTransform(Vec3{0, 0, 9}, Euler(0, 0, 1.0f), Vec3{1, 1, 1});
    node.parent = &parent;
    // The attachment is set but has no part in the result while parent is not null.
    node.AttachTo(&target);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, parent.worldMatrix));
    ExpectNear(node.GetWorldRotation(), parent.localRotation);
}
