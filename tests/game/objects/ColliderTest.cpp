/*
 * Checks how a Collider turns its level record into a collision object: which flags its properties
 * give, when there is no object at all, and what parenting and disabling do to it. The level
 * fixture builds a record from named integers, reads it into a new Collider and calls
 * LoadProperties, after which the tests inspect the collision object. The tests that need a
 * CollisionWorld declare it before the level, so the colliders are destroyed while the world still
 * exists.
 */
#include "game/objects/Collider.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int IntType = 2, TextType = 3;

struct ColliderLevel : LevelFixture {
    std::map<std::string, int32_t> names;
    std::vector<std::unique_ptr<Collider>> colliders;

    ColliderLevel() {
        // Every name a test passes to Add must be listed here, since names.at throws on an unknown
        // one. "missing.col" is a property value rather than a property name.
        for (const char* name : {"CollisionShape", "MeshModel", "canClimb", "vehicle", "npc",
                                 "player", "camera", "ImpactMaterial", "missing.col"})
            names[name] = S(name);
        Install();
    }

    // Integer properties by name; "MeshModel" names a file that no source holds.
    Collider& Add(const std::map<std::string, int32_t>& values, Vec3 position = {}) {
        EntityRecordDesc record;
        record.position[0] = position.x;
        record.position[1] = position.y;
        record.position[2] = position.z;
        for (const auto& [name, value] : values) {
            if (name == "MeshModel") {
                // The integer given for "MeshModel" is ignored; its presence in the map is enough.
                record.properties.push_back(
                    Property(names.at(name), TextType, {IntValue(names.at("missing.col"))}));
                continue;
            }
            record.properties.push_back(Property(names.at(name), IntType, {IntValue(value)}));
        }
        // Each collider has its own heap allocation, so references returned earlier stay valid
        // when the vector grows.
        Collider& collider = *colliders.emplace_back(std::make_unique<Collider>());
        ReadInto(collider, record);
        collider.LoadProperties();
        return collider;
    }
};

uint32_t FlagsOf(const Collider& collider) {
    // Dereferences without a check, so callers first assert that the collision object exists.
    return collider.GetCollisionObject()->collisionFlags;
}

} // namespace

TEST(Collider, FiltersOrMaterialsMakeTheFlags) {
    ColliderLevel level;
    struct Case {
        std::map<std::string, int32_t> values;
        uint32_t flags;
    } cases[] = {
        // Filters win: material and climbing change nothing.
        {{{"vehicle", 1}, {"player", 1}, {"ImpactMaterial", 3}, {"canClimb", 0}}, 0x6000},
        {{{"camera", 1}}, 0x10000},
        {{{"npc", 1}}, 0x8000},
        {{{"ImpactMaterial", 8}, {"canClimb", 0}}, 0x1001},
        {{{"ImpactMaterial", 42}}, 0x1},
        {{{"ImpactMaterial", -1}}, 0x1},
        {{{"ImpactMaterial", 3}}, 0x11},
        {{}, 0x3},
    };
    // Filter bits add up: vehicle with player gives 0x6000. Without a filter, material 3 gives
    // 0x11, and canClimb 0 adds 0x1000, as in 0x1001 for material 8.
    for (const Case& c : cases) {
        Collider& collider = level.Add(c.values);
        ASSERT_NE(collider.GetCollisionObject(), nullptr);
        EXPECT_EQ(FlagsOf(collider), c.flags) << std::hex << c.flags;
        EXPECT_EQ(collider.GetCollisionObject()->owner, &collider);
    }
}

TEST(Collider, AMeshThatCannotBeLoadedLeavesNoCollision) {
    ColliderLevel level;
    EXPECT_EQ(level.Add({{"CollisionShape", 1}}).GetCollisionObject(), nullptr);
    EXPECT_EQ(level.Add({{"CollisionShape", 1}, {"MeshModel", 0}}).GetCollisionObject(), nullptr);
    // The cache is reached statically and would outlive this test, so it is dropped here.
    CollisionGeometryCache::Destroy();
}

TEST(Collider, AParentedColliderTurnsDynamicAndFollows) {
    CollisionWorld world;
    ColliderLevel level;
    Collider& still = level.Add({}, {1, 0, 0});
    Collider& carried = level.Add({}, {2, 0, 0});
    world.RebuildTree();
    ASSERT_TRUE(carried.GetCollisionObject()->isStatic);

    WorldObject parent;
    parent.SetTransform({10, 0, 0}, {}, {1, 1, 1});
    carried.SetParent(&parent);
    carried.PropagateTransform();
    still.PropagateTransform();
    EXPECT_FALSE(carried.GetCollisionObject()->isStatic);
    EXPECT_TRUE(still.GetCollisionObject()->isStatic);
    parent.SetTransform({20, 0, 0}, {}, {1, 1, 1});
    parent.PropagateTransform();
    EXPECT_FLOAT_EQ(carried.GetCollisionObject()->position.x, carried.GetPosition()->x);
    EXPECT_FLOAT_EQ(still.GetCollisionObject()->position.x, 1.0f);
    // The parent was declared after the level and is destroyed first, so the collider lets go of
    // it while it still exists.
    carried.SetParent(nullptr);
}

TEST(Collider, DisablingAStaticColliderKeepsItInTheStaticTree) {
    CollisionWorld world;
    ColliderLevel level;
    Collider& collider = level.Add({});
    collider.SetEnabled(true);
    world.RebuildTree();
    collider.SetEnabled(false);
    EXPECT_FALSE(collider.GetCollisionObject()->enabled);
    EXPECT_TRUE(collider.GetCollisionObject()->isStatic);
    level.colliders.clear(); // leaves the world before it goes
}
