/*
 * Checks how a world answers sweeps, overlaps, contacts and ray casts over box bodies and loose
 * triangles. QueryFixture builds boxes and registers them. Static objects are found through a tree
 * that RebuildTree makes, dynamic ones through a list that is searched first, so most tests add
 * boxes, rebuild and then ask. Others change the world after the build, by removing an object,
 * making it dynamic or rebuilding, and check that the answers follow. The query cache, which
 * remembers tree nodes between questions, is tested alone and across a rebuild.
 */
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/collision/FlatTriangleTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A flag that the default filter of a query lets through, unlike 0x4000, which a test below uses
// for that reason.
constexpr uint32_t Solid = 0x1;

// The tolerance holds for each axis separately, and a coordinate that is not a number makes the
// points differ.
bool Near(const Vec3& a, const Vec3& b) {
    constexpr float Tolerance = 1e-4f;
    return std::fabs(a.x - b.x) < Tolerance && std::fabs(a.y - b.y) < Tolerance &&
           std::fabs(a.z - b.z) < Tolerance;
}

// A segment from the origin along +y.
CollisionQuery AlongY() {
    CollisionQuery query;
    query.direction = {0, 1, 0};
    query.length = 100;
    return query;
}

// A world and the boxes it holds.
class QueryFixture : public ::testing::Test {
protected:
    // Sets up the body completely before AddObject, because the world sorts an object by the state
    // it has when added: isStatic decides between tree and list, and Refresh brings the bounds up
    // to the new place and size. The size is the full edge length, so a box of size 2 at y = 5
    // spans 4 to 6.
    CollisionBody* Box(const Vec3& at, const Vec3& size, bool isStatic = true,
                       uint32_t flags = Solid) {
        boxes.push_back(std::make_unique<CollisionBody>(CollisionBody::KindBox, flags));
        CollisionBody* box = boxes.back().get();
        box->isStatic = isStatic;
        box->SetPosition(at);
        box->SetScale(size);
        box->Refresh();
        world.AddObject(box);
        return box;
    }
    CollisionWorld world;
    // Held by pointer, so the addresses given to the world stay valid as the vector grows.
    // Declared after the world, so the bodies are destroyed while it still exists.
    std::vector<std::unique_ptr<CollisionBody>> boxes;
};

TEST_F(QueryFixture, TheRootIsTheCubeAroundTheStaticObjects) {
    Box({-9.5f, -9.5f, -9.5f}, {1, 1, 1});
    Box({9.5f, 9.5f, 9.5f}, {1, 1, 1});
    world.RebuildTree();
    // The boxes span -10 to 10 on each axis. The root reaches 1 further at the low end and 2 at
    // the high end, a cube of edge 23 centred on 0.5 and not on 0.
    EXPECT_TRUE(Near(world.GetStaticRoot().min, {-11, -11, -11}));
    EXPECT_TRUE(Near(world.GetStaticRoot().max, {12, 12, 12}));
}

TEST_F(QueryFixture, LeavesSplitAboveFiveObjectsThatDoNotEncloseThem) {
    // Five boxes still fit in one leaf and the sixth makes it split. They stand 20 apart in rows
    // of three, so a split really parts them. Each count gets a world of its own.
    for (int n : {5, 6}) {
        SCOPED_TRACE(n);
        CollisionWorld local;
        std::vector<std::unique_ptr<CollisionBody>> held;
        for (int i = 0; i < n; ++i) {
            held.push_back(std::make_unique<CollisionBody>(CollisionBody::KindBox, Solid));
            held.back()->SetPosition({float(i % 3) * 20 - 20, float(i / 3) * 20 - 10, 0});
            held.back()->SetScale({1, 1, 1});
            held.back()->Refresh();
            local.AddObject(held.back().get());
        }
        local.RebuildTree();
        EXPECT_EQ(local.GetStaticRoot().isLeaf, n == 5);
    }
}

TEST_F(QueryFixture, ObjectsCountOnceTheTreeIsBuiltAndLaterOnesAtOnce) {
    // The probe is not registered; it spans -0.5 to 0.5, and each of the three boxes reaches into
    // it from another side.
    CollisionBody probe(CollisionBody::KindBox, Solid, {0, 0, 0}, {}, {1, 1, 1});
    CollisionQuery query;
    query.shape = &probe;
    CollisionResult result;
    Box({0.5f, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(world.OverlapTest(query, result)) << "before the build";
    world.RebuildTree();
    EXPECT_TRUE(world.OverlapTest(query, result));
    CollisionBody* moving = Box({-0.5f, 0, 0}, {1, 1, 1}, false);
    CollisionBody* late = Box({0, 0.5f, 0}, {1, 1, 1});
    ASSERT_TRUE(world.OverlapTest(query, result));
    ASSERT_EQ(result.contacts.size(), 3u);
    EXPECT_EQ(result.contacts[0].object, moving) << "dynamic objects first";
    // Exactly one of the other two contacts is the late box; which comes first within the tree is
    // left open here.
    EXPECT_TRUE((result.contacts[1].object == late) != (result.contacts[2].object == late))
        << "the late static one is sorted into the tree";
    world.RebuildTree();
    ASSERT_TRUE(world.OverlapTest(query, result));
    // A rebuild lists the dynamic objects registered before the first build only.
    ASSERT_EQ(result.contacts.size(), 2u);
    // The dynamic box, added after the first build, has left the answer. The two static ones now
    // come in the order in which they were added.
    EXPECT_EQ(result.contacts[1].object, late);
    query.flags = CollisionQuery::StopAtFirst;
    ASSERT_TRUE(world.OverlapTest(query, result));
    EXPECT_EQ(result.contacts.size(), 1u);
}

TEST_F(QueryFixture, AStraddlingWallIsMetOnceAndRemovedFromEveryLeaf) {
    // Enough boxes to split the root; the wall crosses the x = centre plane.
    for (int i = 0; i < 8; ++i) Box({float(i % 2) * 60 - 30, float(i / 2) * 15 - 25, 0}, {1, 1, 1});
    // Spans -10 to 10 in x and so lies in leaves on both sides of the split. The other boxes stand
    // at x = -30 and 30, out of reach of the sweep and of the probe.
    CollisionBody* wall = Box({0, 0, 0}, {20, 1, 4});
    world.RebuildTree();
    ASSERT_FALSE(world.GetStaticRoot().isLeaf);
    CollisionQuery query;
    query.origin = {0, -10, 0};
    query.direction = {0, 1, 0};
    query.length = 20;
    CollisionResult result;
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_EQ(result.nearestObject, wall);
    EXPECT_TRUE(Near(result.point, {0, -0.5f, 0}));
    CollisionBody probe(CollisionBody::KindBox, Solid, {0, 0, 0}, {}, {30, 2, 2});
    query.shape = &probe;
    ASSERT_TRUE(world.OverlapTest(query, result));
    // The probe spans -15 to 15 and visits several leaves that hold the wall, yet the wall must be
    // listed once.
    EXPECT_EQ(result.contacts.size(), 1u);
    world.RemoveObject(wall);
    // Both questions fail only if the wall has gone from each leaf that held it; one entry left
    // behind would still be found.
    EXPECT_FALSE(world.SweepTest(query, result));
    EXPECT_FALSE(world.OverlapTest(query, result));
    world.RemoveObject(wall); // again: nothing changes
}

// Taking an object out of the leaves it shares with others leaves those others where they were:
// a query lists them as before, in the same order, without it; one made dynamic comes first.
TEST_F(QueryFixture, RemovingAnObjectKeepsItsLeafNeighboursInOrder) {
    for (int i = 0; i < 8; ++i) Box({float(i % 2) * 60 - 30, float(i / 2) * 15 - 25, 0}, {1, 1, 1});
    CollisionBody* wall = Box({0, 0, 0}, {20, 1, 4});
    CollisionBody* west = Box({-3, 3, 0}, {1, 1, 1});
    CollisionBody* east = Box({3, 3, 0}, {1, 1, 1});
    Box({0, 3, 0}, {1, 1, 1});
    world.RebuildTree();
    ASSERT_FALSE(world.GetStaticRoot().isLeaf);
    // Covers x from -15 to 15 and y from -1.5 to 4.5: the wall and the three small boxes at y = 3,
    // but none of the eight outer ones.
    CollisionBody probe(CollisionBody::KindBox, Solid, {0, 1.5f, 0}, {}, {30, 6, 2});
    CollisionQuery query;
    query.shape = &probe;
    CollisionResult result;
    // Gives the objects in the order of the contacts, so comparing two lists checks the order as
    // well as the content.
    auto found = [&] {
        std::vector<CollisionObject*> objects;
        if (world.OverlapTest(query, result))
            for (const CollisionContact& contact : result.contacts)
                objects.push_back(contact.object);
        return objects;
    };
    std::vector<CollisionObject*> expected = found();
    ASSERT_EQ(expected.size(), 4u);
    world.RemoveObject(wall);
    expected.erase(std::find(expected.begin(), expected.end(), wall));
    EXPECT_EQ(found(), expected);
    west->MakeDynamic();
    expected.erase(std::find(expected.begin(), expected.end(), west));
    // Dynamic objects are listed before the tree's, so the box moves to the front while the others
    // keep their order.
    expected.insert(expected.begin(), west);
    EXPECT_EQ(found(), expected);
    world.RemoveObject(east);
    expected.erase(std::find(expected.begin(), expected.end(), east));
    EXPECT_EQ(found(), expected);
}

// A prober meeting more meshes than the cache keeps in place still finds each one's node, and a
// copy of its cache is its own: filling it leaves the original's nodes alone.
TEST(QueryCache, KeepsTheNodeOfEveryMeshItMeetsAndCopiesByValue) {
    // Three more than fit in place, so the cache must also use its storage beyond the inline
    // slots.
    constexpr uint64_t Meshes = CollisionQueryCache::InlineMeshes + 3;
    // The first half of the nodes is for the original and the second for the copy, so a pointer
    // shows which cache it was written through. The vector does not grow afterwards, which keeps
    // these addresses valid.
    std::vector<FlatTriangleNode> nodes(Meshes * 2);
    CollisionQueryCache cache;
    for (uint64_t build = 1; build <= Meshes; ++build) {
        // Asking for a mesh not yet met adds a slot holding null. The slot is a reference into the
        // cache, so writing to it stores the node.
        const FlatTriangleNode*& slot = cache.MeshNode(build);
        EXPECT_EQ(slot, nullptr) << build;
        slot = &nodes[build - 1];
    }
    ASSERT_EQ(cache.MeshCount(), Meshes);
    CollisionQueryCache copy = cache;
    for (uint64_t build = 1; build <= Meshes; ++build)
        copy.MeshNode(build) = &nodes[Meshes + build - 1];
    for (uint64_t build = 1; build <= Meshes; ++build) {
        SCOPED_TRACE(build);
        EXPECT_EQ(cache.MeshNode(build), &nodes[build - 1]);
        // KnownMeshNode only looks: for an unknown mesh it gives null and adds no slot, as the
        // unchanged count below shows.
        EXPECT_EQ(cache.KnownMeshNode(build), &nodes[build - 1]);
        EXPECT_EQ(copy.KnownMeshNode(build), &nodes[Meshes + build - 1]);
    }
    EXPECT_EQ(cache.KnownMeshNode(Meshes + 1), nullptr) << "a mesh never met";
    EXPECT_EQ(cache.MeshCount(), Meshes) << "looking up a known mesh adds none";
}

// A prober's cache keeps nodes of the static tree and of a mesh's triangle tree; a rebuild of
// both frees those nodes, and the prober's next question starts from the new trees.
TEST_F(QueryFixture, ACacheOutlivesARebuildOfTheTreesItRemembers) {
    for (int i = 0; i < 8; ++i) Box({float(i % 2) * 60 - 30, float(i / 2) * 15 - 25, 0}, {1, 1, 4});
    // A floor of loose triangles, enough of them to split the mesh's own tree.
    constexpr int Cells = 8;
    // Eight cells of 10 from -40 make a floor of 128 triangles up to 40 on both axes, at height 1.
    constexpr float Cell = 10;
    for (int x = 0; x < Cells; ++x) {
        for (int y = 0; y < Cells; ++y) {
            const float x0 = float(x) * Cell - 40, y0 = float(y) * Cell - 40;
            world.AddTriangle({x0, y0, 1}, {x0 + Cell, y0, 1}, {x0 + Cell, y0 + Cell, 1}, Solid);
            world.AddTriangle({x0, y0, 1}, {x0 + Cell, y0 + Cell, 1}, {x0, y0 + Cell, 1}, Solid);
        }
    }
    // A chip below the floor in a corner, so that the mesh's tree splits below the floor.
    world.AddTriangle({-40, -40, -3}, {-39, -40, -3}, {-40, -39, -3}, Solid);
    world.RebuildTree();
    CollisionQueryCache cache;
    CollisionQuery query;
    // Above the middle of the root cube's height, within one of its children.
    query.origin = {-30, -25, 5};
    query.direction = {0, 0, -1};
    // The ray goes from 5 down to 1, passing the box's top at 2 and ending on the floor. It
    // therefore reaches the mesh as well as the box, and the cache gets a node of each tree.
    query.length = 4;
    query.cache = &cache;
    CollisionResult result;
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_TRUE(Near(result.point, {-30, -25, 2})) << "the box's top";
    // These checks make sure that the cache really holds nodes below the root before the rebuild;
    // with an empty cache the rest of the test would prove nothing.
    ASSERT_NE(cache.staticNode, nullptr);
    ASSERT_NE(cache.staticNode, &world.GetStaticTree().Root()) << "a node below the root is kept";
    ASSERT_EQ(cache.MeshCount(), 1u);
    // The loose triangles become one mesh, registered last by the rebuild, so the cast holds only
    // while no other object is added after it. Its serial is the key to its node in the cache.
    const auto& floor = static_cast<const CollisionGeometry&>(*world.GetRegisteredObjects().back());
    ASSERT_NE(cache.KnownMeshNode(floor.GetSerial()), nullptr) << "so is a node of the mesh's tree";

    // A step onto the box: the loose mesh and the static tree are built anew.
    world.AddTriangle({-32, -27, 3}, {-28, -27, 3}, {-28, -23, 3}, Solid);
    world.AddTriangle({-32, -27, 3}, {-28, -23, 3}, {-32, -23, 3}, Solid);
    world.RebuildTree();
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_TRUE(Near(result.point, {-30, -25, 3})) << "the new step";
    // Spans 2.5 to 3.5 in height, above the box and the floor, so only the new step can answer.
    // The query still carries the same cache.
    CollisionBody probe(CollisionBody::KindBox, Solid, {-30, -25, 3}, {}, {1, 1, 1});
    query.shape = &probe;
    EXPECT_TRUE(world.OverlapTest(query, result));
}

TEST_F(QueryFixture, SweepsKeepTheNearestHitAndTheFirstOfTies) {
    // Dynamic, so it is tested before the static box with the same faces. A later hit must be
    // strictly nearer to replace an earlier one, so this box keeps the tie.
    CollisionBody* near = Box({0, 5, 0}, {2, 2, 2}, false);
    Box({0, 5, 0}, {2, 2, 2}); // the same faces, static: found later
    Box({0, 10, 0}, {2, 2, 2});
    world.RebuildTree();
    CollisionQuery query = AlongY();
    CollisionResult result;
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_EQ(result.nearestObject, near);
    // The near face is at y = 5 - 1 = 4, and 4 * 4 = 16.
    EXPECT_FLOAT_EQ(result.distanceSquared, 16.0f);
    EXPECT_TRUE(Near(result.nearestHit.worldA, *result.nearestHit.triangle.vertexA));
}

TEST_F(QueryFixture, IgnoredObjectsAreSkippedAndRestoredAsTheyWere) {
    CollisionBody* moving = Box({0, 5, 0}, {2, 2, 2}, false);
    CollisionBody* off = Box({0, 8, 0}, {2, 2, 2}, false);
    CollisionBody* wall = Box({0, 11, 0}, {2, 2, 2});
    world.RebuildTree();
    // Disabling takes effect in the world through UpdateInWorld, which takes the body off the
    // dynamic list and leaves one entry.
    off->enabled = false;
    off->UpdateInWorld();
    CollisionQuery query = AlongY();
    // One ignored object is enabled and one is already disabled. Switching both on again after the
    // query would wrongly revive the second, and the list would grow to two.
    query.ignore = {moving, off};
    CollisionResult result;
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_EQ(result.nearestObject, wall);
    EXPECT_TRUE(moving->enabled);
    EXPECT_FALSE(off->enabled);
    EXPECT_EQ(world.GetDynamicObjects().size(), 1u);
    query.ignore.clear();
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_EQ(result.nearestObject, moving);
}

TEST_F(QueryFixture, FiltersOfTypeAndFlagsAndSphereContacts) {
    Box({0, 0, 0}, {2, 2, 2}, true, 0x4000);
    world.RebuildTree();
    CollisionQuery query;
    query.origin = {0, 0, 3};
    // The sphere reaches down to 3 - 2 = 1, exactly the top of the box, so touching counts as
    // contact.
    query.radius = 2;
    CollisionResult result;
    EXPECT_FALSE(world.QueryContacts(query, result)) << "the default filter lacks 0x4000";
    // 0x5001 contains 0x4000, so the box passes this filter; the type mask below then shuts it
    // out, since a box body is not a mesh.
    query.flagFilter = 0x5001;
    EXPECT_TRUE(world.QueryContacts(query, result));
    query.typeMask = CollisionObject::TypeMesh;
    EXPECT_FALSE(world.QueryContacts(query, result));
}

TEST_F(QueryFixture, NoProbeMissesAfterManyQueries) {
    Box({0, 0, -0.5f}, {100, 100, 1});
    world.RebuildTree();
    Vec3 point;
    CollisionHit hit;
    // The same ray is asked again and again and must hit each time: nothing that a query leaves
    // behind on the objects may hide them from a later one.
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(world.RayCast({0, 0, 150}, {0, 0, -1}, 300, point, hit)) << i;
    EXPECT_TRUE(Near(point, {0, 0, 0}));
}

TEST_F(QueryFixture, AStaticObjectMadeDynamicMovesToTheList) {
    CollisionBody* box = Box({0, 5, 0}, {2, 2, 2});
    // Before the first build the change is only noted, and the rebuild puts the box on the list.
    // After a build, MakeDynamic lists the object at once, as the second box shows.
    box->MakeDynamic();
    EXPECT_TRUE(world.GetDynamicObjects().empty()) << "not built yet";
    world.RebuildTree();
    ASSERT_EQ(world.GetDynamicObjects().size(), 1u);
    CollisionBody* other = Box({0, 9, 0}, {2, 2, 2});
    world.RebuildTree();
    other->MakeDynamic();
    EXPECT_EQ(world.GetDynamicObjects().size(), 2u);
    // Moves the box from y = 9 to a span of 1.5 to 3.5, in front of the first box, whose face is
    // at 4. With its old bounds still in use, the first box would be the nearest.
    other->SetPosition({0, 2.5f, 0});
    other->UpdateIfDirty();
    CollisionQuery query = AlongY();
    CollisionResult result;
    ASSERT_TRUE(world.SweepTest(query, result));
    EXPECT_EQ(result.nearestObject, other);
}

} // namespace
