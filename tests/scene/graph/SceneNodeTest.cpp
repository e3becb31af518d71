/*
 * Checks how a scene node builds and caches its local matrix, world rotation and world matrix.
 * Setters move small per-node counters, and a world cache is stamped with the sum of the counters
 * along the chain above it, so a query rebuilds only when that sum has changed. The chain runs
 * through the parent or, without one, through the attachment target. Many tests write a false
 * value into a cache: if it survives the next query, nothing was rebuilt. The last tests bind
 * nodes to model records and update them through their owner.
 */
#include "scene/graph/SceneNode.h"

#include "scene/graph/SceneNodeOwner.h"
#include "scene/models/ModelNodeRecord.h"

#include <gtest/gtest.h>

namespace {

Quat Euler(float x, float y, float z) {
    Quat q;
    QuaternionFromEuler(q, x, y, z);
    return q;
}

// Compares component by component, so a quaternion and its negative count as different although
// they turn alike. An eps of 0 asks for equal values, which the tests use where a cache must be
// handed over or copied as it is.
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
    Matrix4 out;
    MultiplyMatrix4(out, above, local);
    return out;
}

// Not a unit quaternion, so no product of the rotations used here can give it by chance. Finding
// it again proves that the cache was returned without being rebuilt.
const Quat Poison{9, 9, 9, 9};

} // namespace

TEST(SceneNode, LocalMatrixHoldsRotationScaleAndPosition) {
    SceneNode node;
    const Quat q = Euler(0.5f, -0.3f, 1.2f);
    const uint32_t before = node.changeCounters;
    node.SetTransform(Vec3{4, 5, 6}, q, Vec3{2, 1, 0.5f});
    // One SetTransform moves three counters, each by one and each in its own byte of the word.
    EXPECT_EQ(node.changeCounters, before + 0x010101u);
    node.UpdateLocalMatrix();
    EXPECT_EQ(node.localStamp, node.changeCounters);

    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float scale[3] = {2, 1, 0.5f};
    // Elements 4 * i to 4 * i + 2 hold axis i after rotation, times that axis's scale; the
    // position sits in elements 12 to 14.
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

    // Only the rotation is replaced: the scale set earlier must come back on the diagonal as 2, 1
    // and 0.5.
    node.SetRotation(Quat{});
    node.UpdateLocalMatrix();
    EXPECT_EQ(node.localMatrix.m[0], 2.0f);
    EXPECT_EQ(node.localMatrix.m[5], 1.0f);
    EXPECT_EQ(node.localMatrix.m[10], 0.5f);
    EXPECT_EQ(node.localMatrix.m[1], 0.0f);
}

TEST(SceneNode, CountersWrapAroundInEightBits) {
    SceneNode node;
    const uint32_t before = node.changeCounters;
    // After 256 steps the byte is back where it began, and no carry may reach the neighbouring
    // counter, or the whole word would differ.
    for (int i = 0; i < 256; i++) node.SetRotation(Quat{});
    EXPECT_EQ(node.changeCounters, before);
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
    // The leaf is asked before the middle node, so its query has to work out the rotations above
    // it by itself.
    ExpectNear(leaf.GetWorldRotation(), rml);
    ExpectNear(middle.GetWorldRotation(), rm);
    // The stamp is the sum over the three nodes. Each was rotated once from the same start, so
    // that is three times the leaf's own counter.
    EXPECT_EQ(leaf.worldRotationStamp, 3u * leaf.Counter(SceneNode::Rotation));

    // Nothing moved: the cache is given as it is.
    leaf.worldRotation = Poison;
    ExpectNear(leaf.GetWorldRotation(), Poison, 0.0f);

    // A change at the root reaches every descendant at its next query.
    const Quat r2 = Euler(-1.0f, 0.2f, 0);
    // Only the root's counter moves here, yet the leaf's sum changes with it, and the false value
    // planted above is replaced.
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
    // The target stands where a parent would, on the left of the product. It has nothing above it,
    // so its local rotation is its world rotation.
    QuaternionMultiply(expected, target.rotation, node.rotation);
    ExpectNear(node.GetWorldRotation(), expected);
}

TEST(SceneNode, WorldMatrixCombinesTheChain) {
    SceneNode root, child, grandchild;
    child.parent = &root;
    grandchild.parent = &child;
    root.SetTransform(Vec3{10, 0, 0}, Euler(0, 0, 1.5707963f), Vec3{2, 2, 2});
    child.SetTransform(Vec3{1, 2, 3}, Euler(0.4f, 0, 0), Vec3{1, 1, 1});
    grandchild.SetTransform(Vec3{0, 0, 1}, Quat{}, Vec3{1, 3, 1});

    // Only the grandchild is refreshed, yet the checks below read the root's and the child's
    // matrices too: the call must bring everything above it up to date first.
    grandchild.RefreshWorldMatrix();
    ExpectNear(root.worldMatrix, root.localMatrix, 0.0f);
    const Matrix4 childWorld = Expected(child.localMatrix, root.worldMatrix);
    ExpectNear(child.worldMatrix, childWorld);
    ExpectNear(grandchild.worldMatrix, Expected(grandchild.localMatrix, childWorld));
    // The child's position (1, 2, 3), turned a quarter about Z, scaled by 2, moved by 10 in x.
    EXPECT_NEAR(child.worldMatrix.m[12], 10 - 4, 1e-5f);
    // Traced in full, (1, 2, 3) turns to (-2, 1, 3), doubles to (-4, 2, 6) and ends at (6, 2, 6).
    EXPECT_NEAR(child.worldMatrix.m[13], 2, 1e-5f);
    EXPECT_NEAR(child.worldMatrix.m[14], 6, 1e-5f);
    // The sum is kept in one byte, so the expected value is cut to eight bits as well. All three
    // nodes had their position set once, hence the factor 3.
    EXPECT_EQ(SceneNode::CounterByte(grandchild.worldStamp, SceneNode::Position),
              static_cast<uint8_t>(3 * grandchild.Counter(SceneNode::Position)));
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

    // Rotation and scale are set to the values they had, so a rebuilt matrix has 1 in element 0
    // again and the mark of 42 is gone.
    root.SetTransform(Vec3{5, 0, 0}, Quat{}, Vec3{1, 1, 1});
    child.RefreshWorldMatrix();
    EXPECT_EQ(child.worldMatrix.m[0], 1.0f);
    EXPECT_EQ(child.worldMatrix.m[12], 5.0f);
    EXPECT_EQ(child.worldMatrix.m[13], 1.0f);

    // Only a rotation change moves the rotation byte of the stamp.
    child.SetRotation(Euler(0, 0, 0.5f));
    child.RefreshWorldMatrix();
    EXPECT_EQ(SceneNode::CounterByte(child.worldStamp, SceneNode::Rotation),
              static_cast<uint8_t>(root.Counter(SceneNode::Rotation) +
                                   child.Counter(SceneNode::Rotation)));
    ExpectNear(child.worldMatrix, Expected(child.localMatrix, root.worldMatrix));
}

// Two owners show who is told what: attaching marks the owner of the target, while rebuilding the
// world matrix moves the counter of the owner of the node that was rebuilt.
TEST(SceneNode, AttachmentDrivesTheWorldMatrixAndMarksTheOwners) {
    SceneNodeOwner nodeOwner, targetOwner;
    SceneNode target, node;
    node.owner = &nodeOwner;
    target.owner = &targetOwner;
    target.SetTransform(Vec3{0, 0, 7}, Euler(0.3f, 0.2f, 0.1f), Vec3{1, 1, 1});
    node.SetTransform(Vec3{1, 0, 0}, Quat{}, Vec3{1, 1, 1});

    node.AttachTo(&target);
    EXPECT_EQ(targetOwner.hasAttachedNodes, 1);
    EXPECT_EQ(nodeOwner.hasAttachedNodes, 0);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, target.worldMatrix));
    // Read after the first rebuild, so the checks below count only later ones: none for an idle
    // refresh, one after the target has moved.
    const uint32_t recombined = nodeOwner.changeCounters;
    node.RefreshWorldMatrix(); // nothing moved
    EXPECT_EQ(nodeOwner.changeCounters, recombined);

    target.SetTransform(Vec3{0, 2, 0}, Quat{}, Vec3{1, 1, 1});
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, target.worldMatrix));
    EXPECT_EQ(nodeOwner.changeCounters, recombined + 1);

    // Detached, the node's world matrix is its local one again.
    node.AttachTo(nullptr);
    EXPECT_EQ(node.GetAttachTarget(), nullptr);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, node.localMatrix, 0.0f);
    ExpectNear(node.GetWorldRotation(), node.rotation, 0.0f);
}

TEST(SceneNode, MovingToATargetWithTheSameStampsRecombines) {
    // Both targets were set once, so their counter sums agree although their transforms differ.
    SceneNode first, second, node;
    first.SetTransform(Vec3{1, 0, 0}, Euler(0, 0, 0.5f), Vec3{1, 1, 1});
    second.SetTransform(Vec3{0, 5, 0}, Euler(1.0f, 0, 0), Vec3{2, 2, 2});
    node.SetTransform(Vec3{0, 0, 1}, Euler(0, 0.3f, 0), Vec3{1, 1, 1});
    node.AttachTo(&first);
    node.RefreshWorldMatrix();
    // Fills the rotation cache from the first target. Without this call the last check would start
    // from an empty cache and could not show that changing targets discards the old value.
    node.GetWorldRotation();

    node.AttachTo(&second);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, second.worldMatrix));
    Quat expected;
    QuaternionMultiply(expected, second.rotation, node.rotation);
    ExpectNear(node.GetWorldRotation(), expected);
}

TEST(SceneNode, ParentTakesPrecedenceOverAttachment) {
    SceneNode parent, target, node;
    parent.SetTransform(Vec3{-3, 0, 0}, Euler(0.2f, 0, 0), Vec3{1, 1, 1});
    target.SetTransform(Vec3{0, 0, 9}, Euler(0, 0, 1.0f), Vec3{1, 1, 1});
    node.parent = &parent;
    node.AttachTo(&target);
    node.RefreshWorldMatrix();
    ExpectNear(node.worldMatrix, Expected(node.localMatrix, parent.worldMatrix));
    // The node's own rotation is still the identity, so the parent's rotation must come out alone,
    // with nothing of the target's turn about Z.
    ExpectNear(node.GetWorldRotation(), parent.rotation);
}

// The stamps start out different from the counters, so the first refresh builds the matrices even
// if no setter was called.
TEST(SceneNode, ConstructionLeavesEveryCacheToBuild) {
    SceneNode node;
    EXPECT_EQ(node.changeCounters, SceneNode::InitialCounters + 0x0101u);
    EXPECT_NE(node.localStamp, node.changeCounters);
    EXPECT_NE(node.worldStamp, node.changeCounters);
    EXPECT_TRUE(node.HasUnitScale());
    EXPECT_EQ(node.hasRotation, 0);
    EXPECT_EQ(node.animState, nullptr);
    // Written directly, without a setter, so no counter moves. Building the local matrix must
    // leave its position elements as it finds them, or the 3 would be lost.
    node.localMatrix.m[12] = 3.0f; // the position lives in the local matrix only
    node.RefreshWorldMatrix();
    EXPECT_EQ(node.worldMatrix.m[12], 3.0f);
}

TEST(SceneNode, ScaleAndRotationShapeTheLocalMatrix) {
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 firstScale;
        Vec3 scale;
        bool unit;
        float diagonal[3];
    };
    const Case cases[] = {
        {"unit after non-unit", Quat{}, Vec3{2, 3, 4}, Vec3{1, 1, 1}, true, {1, 1, 1}},
        {"identity rotation with scale", Quat{}, Vec3{1, 1, 1}, Vec3{2, 3, 4}, false, {2, 3, 4}},
        {"one axis off unit", Quat{}, Vec3{1, 1, 1}, Vec3{1, 1, 0.5f}, false, {1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode node;
        // The first update leaves a tilted, perhaps scaled matrix behind. The second must
        // overwrite the whole 3 x 3 part: an element it passed over would keep a remainder of the
        // 0.3 turn and fail the comparison with 0.
        node.SetRotation(Euler(0.3f, 0, 0));
        node.SetScale(c.firstScale);
        node.UpdateLocalMatrix();
        node.SetRotation(c.rotation);
        node.SetScale(c.scale);
        EXPECT_EQ(node.HasUnitScale(), c.unit);
        EXPECT_EQ(node.hasRotation, 0);
        node.UpdateLocalMatrix();
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                EXPECT_EQ(node.localMatrix.m[4 * i + j], i == j ? c.diagonal[i] : 0.0f);
            }
        }
    }
}

// The grandchild's own counters stay as they were, so only the sum over the chain can reveal that
// the root moved. The root's x of 7 and the grandchild's z of 1 must both appear.
TEST(SceneNode, AGrandparentMoveRebuildsTheGrandchild) {
    SceneNode root, child, grandchild;
    child.parent = &root;
    grandchild.parent = &child;
    grandchild.SetPosition(Vec3{0, 0, 1});
    grandchild.RefreshWorldMatrix();
    const uint32_t ownCounters = grandchild.changeCounters;

    grandchild.worldMatrix.m[0] = 42.0f;
    root.SetPosition(Vec3{7, 0, 0});
    grandchild.RefreshWorldMatrix();
    EXPECT_EQ(grandchild.changeCounters, ownCounters);
    EXPECT_EQ(grandchild.worldMatrix.m[0], 1.0f);
    EXPECT_EQ(grandchild.worldMatrix.m[12], 7.0f);
    EXPECT_EQ(grandchild.worldMatrix.m[14], 1.0f);
}

// Rebuilding depends on the counters alone, not on the transforms. The 256 moves bring the root's
// position byte back to its stamped value, so both marks survive although the root now stands at x
// = 5. Any other number of moves below 256 would cause a rebuild.
TEST(SceneNode, CountersMovedByAWholeTurnKeepTheOldMatrices) {
    SceneNode root, child;
    child.parent = &root;
    child.RefreshWorldMatrix();
    child.worldMatrix.m[0] = 42.0f;
    root.worldMatrix.m[0] = 43.0f;
    for (int i = 0; i < 256; i++) root.SetPosition(Vec3{5, 0, 0});
    child.RefreshWorldMatrix();
    EXPECT_EQ(child.worldMatrix.m[0], 42.0f);
    EXPECT_EQ(root.worldMatrix.m[0], 43.0f);
}

// The model's mark is a flag, not a count: it drops to 0 when the bow leaves, while the sword is
// still in the hand's list. The list of each node tells what is really attached to it.
TEST(SceneNode, DetachingOneOfTwoClearsTheModelsMark) {
    SceneNodeOwner model;
    SceneNode hand, back;
    hand.owner = &model;
    back.owner = &model;
    SceneNode sword, bow;
    sword.AttachTo(&hand);
    bow.AttachTo(&back);
    EXPECT_EQ(model.hasAttachedNodes, 1);
    bow.AttachTo(nullptr);
    EXPECT_EQ(model.hasAttachedNodes, 0);
    EXPECT_EQ(hand.GetAttachedNodes().size(), 1u);
    EXPECT_TRUE(back.GetAttachedNodes().empty());
}

// The inner scope ends the target's life before that of the nodes attached to it. Its destruction
// must set their target to null, since the refresh below would otherwise follow a pointer to a
// node that is gone.
TEST(SceneNode, ADestroyedTargetFreesItsAttachedNodes) {
    SceneNode sword, bow;
    {
        SceneNode hand;
        sword.AttachTo(&hand);
        bow.AttachTo(&hand);
        bow.AttachTo(&hand); // once in the list
        EXPECT_EQ(hand.GetAttachedNodes().size(), 2u);
    }
    EXPECT_EQ(sword.GetAttachTarget(), nullptr);
    EXPECT_EQ(bow.GetAttachTarget(), nullptr);
    sword.RefreshWorldMatrix();
    ExpectNear(sword.worldMatrix, sword.localMatrix, 0.0f);
}

TEST(SceneNode, ReattachingToATwinStampTargetRebuildsTheSubtree) {
    // Two targets set the same number of times share their stamps but not their transforms.
    SceneNode first, second, node, child;
    first.SetPosition(Vec3{1, 0, 0});
    second.SetPosition(Vec3{0, 5, 0});
    child.parent = &node;
    child.SetPosition(Vec3{0, 0, 1});
    node.AttachTo(&first);
    child.RefreshWorldMatrix();
    // Brings the second target's stamp up to date so that the next line can compare the two. Equal
    // stamps are the condition for this test: if they differed, the sums alone would force the
    // rebuild.
    second.RefreshWorldMatrix();
    ASSERT_EQ(first.worldStamp, second.worldStamp);

    node.AttachTo(&second);
    child.RefreshWorldMatrix();
    // The child adds (0, 0, 1) to the second target's (0, 5, 0), and the node between them adds
    // nothing. An x of 1 would mean the first target's matrix was still in use.
    EXPECT_EQ(child.worldMatrix.m[12], 0.0f);
    EXPECT_EQ(child.worldMatrix.m[13], 5.0f);
    EXPECT_EQ(child.worldMatrix.m[14], 1.0f);
}

// A model of three nodes: root 0 with children 2 and 1 (in that order), and a stray child index.
struct ModelFixture {
    ModelFixture() {
        records[0].parentIndex = ModelNodeRecord::NoParent;
        records[0].position = Vec3{10, 0, 0};
        records[0].scale = Vec3{1, 1, 1};
        records[0].childIndices = {2, 1, 7};
        records[1].parentIndex = 0;
        records[1].position = Vec3{0, 1, 0};
        records[1].scale = Vec3{2, 2, 2};
        records[2].parentIndex = 9; // past the node count: a root
        records[2].position = Vec3{0, 0, 1};
        records[2].scale = Vec3{1, 1, 1};
        for (int i = 0; i < 3; i++) {
            nodes[i].owner = &owner;
            owner.nodes.push_back(&nodes[i]);
        }
        // Binding waits for a second loop because parent and child indices refer to the owner's
        // list. With all three nodes entered, index 0 finds its node, while 9 and 7 are past the
        // count.
        for (int i = 0; i < 3; i++) nodes[i].BindNodeRecord(&records[i]);
    }
    // Members are destroyed in reverse order, so the nodes go before the owner and the records
    // they were bound to.
    ModelNodeRecord records[3];
    SceneNodeOwner owner;
    SceneNode nodes[3];
};

TEST(SceneNode, ANodeBoundToARecordTakesItsParentAndTransform) {
    ModelFixture model;
    EXPECT_EQ(model.nodes[0].parent, nullptr);
    EXPECT_EQ(model.nodes[1].parent, &model.nodes[0]);
    EXPECT_EQ(model.nodes[2].parent, nullptr);
    EXPECT_FALSE(model.nodes[1].HasUnitScale());
    // Children come from the record's list and parents from the parent index, each on its own:
    // node 2 is the root's first child here although its own parent is null.
    EXPECT_EQ(model.nodes[0].GetChild(0), &model.nodes[2]);
    EXPECT_EQ(model.nodes[0].GetChild(1), &model.nodes[1]);
    EXPECT_EQ(model.nodes[0].GetChild(2), nullptr); // index 7 is past the node count
    EXPECT_EQ(model.nodes[0].GetChild(3), nullptr); // past the list
    EXPECT_EQ(model.nodes[1].GetChild(0), nullptr);
}

TEST(SceneNode, TheHierarchyUpdatesTopDownAndMovesTheOwnersCounters) {
    ModelFixture model;
    // Read after the fixture has bound its nodes, so that only the SetPosition below is counted.
    const uint32_t before = model.owner.changeCounters;
    model.nodes[1].SetPosition(Vec3{0, 3, 0});
    EXPECT_EQ(model.owner.changeCounters, before + 1);
    model.nodes[0].UpdateHierarchy();
    // The root's x of 10 joins the new y of 3, which replaces the record's 1, and the record's
    // scale of 2 stays on the diagonal. Only node 0 is updated directly, so node 1 is reached
    // through the child list.
    EXPECT_EQ(model.nodes[1].worldMatrix.m[12], 10.0f);
    EXPECT_EQ(model.nodes[1].worldMatrix.m[13], 3.0f);
    EXPECT_EQ(model.nodes[1].worldMatrix.m[0], 2.0f);
    EXPECT_EQ(model.nodes[0].worldMatrix.m[12], 10.0f);
}
