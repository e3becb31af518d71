// The town of the demo's first level in play, driven by Game frames: the ground the player stands
// on, the buildings' and props' walls that the collision queries of the player's movement meet,
// and every model and collision mesh the level's source names.
#include "tests/app/game/DemoGameplayTest.h"

#include "game/objects/Collider.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelManager.h"
#include "tools/lib/JsonSource.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

class GameTownTest : public DemoGameplayTest {
protected:
    static const void* ColliderNamed(const char* name) {
        return static_cast<const void*>(dynamic_cast<Collider*>(Named(name)));
    }
    // Pushes the player along the ground for a number of steps, as a crowd's push does.
    void Push(const Vec3& velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            player->pushVelocity = velocity;
            Frame();
        }
    }
};

// The values of every property of that name in the level's source, found at any depth.
void CollectNames(const Json::Value& value, const std::string& property,
                  std::set<std::string>& out) {
    if (value.isObject()) {
        if (value["name"].isString() && value["name"].asString() == property) {
            for (const Json::Value& v : value["values"])
                if (v.isArray() && v.size() == 2 && v[1].isString()) out.insert(v[1].asString());
        }
        for (const std::string& key : value.getMemberNames())
            CollectNames(value[key], property, out);
    } else if (value.isArray()) {
        for (const Json::Value& v : value) CollectNames(v, property, out);
    }
}

} // namespace

TEST_F(GameTownTest, ThePlayerStandsOnTheStreetsGround) {
    for (int i = 0; i < 25; ++i) Frame();
    const Vec3 at = *player->GetPosition();
    EXPECT_NEAR(at.z, 0.0f, 1e-3f) << "he has not fallen";
    ASSERT_TRUE(player->FindGround(at));
    EXPECT_NEAR(player->contactResult->point.z, 0.0f, 1e-4f);
    ASSERT_NE(player->contactResult->nearestObject, nullptr);
    EXPECT_EQ(player->contactResult->nearestObject->owner, ColliderNamed("GroundCollision"));

    // The World's probe from high above: the sand along the streets and out to the level's
    // edge, the buildings' tops where they stand.
    const struct {
        float x, y, z;
    } probes[] = {{0, 0, 0},   {0, 60, 0},      {-30, 24, 0}, {60, 10, 0},    {-120, -120, 0},
                  {12, -4, 6}, {-14, 26, 5.2f}, {16, 27, 5},  {-30, 29, 5.2f}};
    for (const auto& p : probes) {
        float z = -1;
        ASSERT_TRUE(World::GetInstance()->ProbeGroundHeight(p.x, p.y, z)) << p.x << ", " << p.y;
        EXPECT_NEAR(z, p.z, 1e-4f) << p.x << ", " << p.y;
    }
    float z = 0;
    Vec3 normal;
    uint32_t flags = 0;
    ASSERT_TRUE(World::GetInstance()->ProbeGroundNear({0, 10, 0}, z, normal, flags));
    EXPECT_NEAR(normal.z, 1.0f, 1e-5f);
    EXPECT_EQ(flags, 0x401u) << "solid sand";
}

// Beside the saloon's west wall (x 8), pushed east step after step: the player's ground
// movement stops him at the wall; pushed west he walks on down the street.
TEST_F(GameTownTest, APushIntoTheSaloonEndsAtItsWall) {
    player->PlaceOnGround({4, -4, 0});
    Push({3, 0, 0}, 60);
    const Vec3 stopped = *player->GetPosition();
    EXPECT_GT(stopped.x, 6.0f) << "the push moved him";
    EXPECT_LT(stopped.x, 8.0f) << "into the saloon";
    EXPECT_NEAR(stopped.z, 0.0f, 1e-3f);
    Push({-3, 0, 0}, 20);
    EXPECT_LT(player->GetPosition()->x, stopped.x - 4.0f);
}

// Segments from the street toward each building and prop meet its own collision mesh at its
// wall, as the player's obstacle and aim rays do; the player's obstacle clamp keeps a step
// that would cross the saloon's wall where it started.
TEST_F(GameTownTest, SegmentsFromTheStreetMeetTheWallsOfTheTown) {
    const struct {
        Vec3 from, direction;
        const char* collider;
        float along; // the wall's coordinate on the segment's axis
    } cases[] = {
        {{4, -4, 0.5f}, {1, 0, 0}, "SaloonWalls", 8},
        {{-4, 26, 0.5f}, {-1, 0, 0}, "GeneralStoreWalls", -9.9f},
        {{4, 27, 0.5f}, {1, 0, 0}, "StableWalls", 10},
        {{-30, 20, 0.5f}, {0, 1, 0}, "SheriffHouseWalls", 24.9f},
        {{8, 6, 0.5f}, {0, -1, 0}, "HitchingPostCollision", 3.48f},
        {{-4, 24, 0.5f}, {-1, 0, 0}, "StoreHitchingPostCollision", -7.32f},
    };
    CollisionWorld* collision = CollisionWorld::GetInstance();
    ASSERT_NE(collision, nullptr);
    for (const auto& c : cases) {
        Vec3 point;
        CollisionHit hit;
        ASSERT_TRUE(collision->RayCast(c.from, c.direction, 10, point, hit)) << c.collider;
        ASSERT_NE(hit.hitObject, nullptr) << c.collider;
        EXPECT_EQ(hit.hitObject->owner, ColliderNamed(c.collider)) << c.collider;
        const float along = c.direction.x != 0 ? point.x : point.y;
        EXPECT_NEAR(along, c.along, 1e-3f) << c.collider;
    }
    // The trough stands turned an eighth about its centre (6, 2): a segment along y meets its
    // near corner.
    Vec3 point;
    CollisionHit hit;
    ASSERT_TRUE(collision->RayCast({6, -2, 0.5f}, {0, 1, 0}, 10, point, hit));
    EXPECT_EQ(hit.hitObject->owner, ColliderNamed("WaterTroughCollision"));
    EXPECT_GT(point.y, 1.0f);
    EXPECT_LT(point.y, 2.0f);

    Vec3 step{9, -4, 0};
    player->ClampMoveToObstacle(step, {7, -4, 0});
    EXPECT_EQ(step.x, 7.0f);
    step = {5, -4, 0};
    player->ClampMoveToObstacle(step, {3, -4, 0});
    EXPECT_EQ(step.x, 5.0f) << "nothing stands in the street";
}

TEST_F(GameTownTest, EveryModelAndCollisionMeshTheLevelNamesLoads) {
    std::ifstream file(std::string(TARNWICK_SOURCE_DIR) + "/data/levels/a04.json");
    ASSERT_TRUE(file.is_open());
    std::stringstream text;
    text << file.rdbuf();
    const Json::Value level = ParseJsonSource(text.str());
    std::set<std::string> models, meshes;
    CollectNames(level, "Model", models);
    CollectNames(level, "MeshModel", meshes);
    for (const char* name : {"ground.zor", "saloon.zor", "saloon_sign.zor", "store.zor",
                             "stable.zor", "office.zor", "trough.zor", "post.zor"})
        EXPECT_EQ(models.count(name), 1u) << name;
    EXPECT_EQ(meshes.size(), 7u);

    for (const std::string& name : models) {
        ModelInstance* instance =
            ModelManager::GetInstance()->CreateInstance(PooledString(name.c_str()));
        EXPECT_NE(instance, nullptr) << name;
        ModelManager::GetInstance()->DestroyInstance(instance);
    }
    for (const std::string& name : meshes) {
        CollisionGeometry* mesh =
            CollisionGeometryCache::GetInstance()->Load(PooledString(name.c_str()));
        EXPECT_NE(mesh, nullptr) << name;
        CollisionGeometryCache::GetInstance()->Release(mesh);
    }
    // Each mesh collider of the level holds its geometry in the collision world.
    int colliders = 0;
    for (Entity* e : World::GetInstance()->entities) {
        const auto* collider = dynamic_cast<const Collider*>(e);
        if (!collider || collider->GetShape() == Collider::ShapeBox) continue;
        ++colliders;
        ASSERT_NE(collider->GetCollisionObject(), nullptr) << e->GetName()->c_str();
        EXPECT_EQ(collider->GetCollisionObject()->world, CollisionWorld::GetInstance());
    }
    EXPECT_EQ(colliders, 8);
}
