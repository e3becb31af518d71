#include "engine/core/MappedFileStream.h"
#include "scene/collision/CollisionWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The demo level's ground, as the build makes it: a ray from high above meets it at height 0.
TEST(CollisionGameData, TheDemoGroundAnswersDownwardRays) {
    const std::string path = std::string(TARNWICK_GAMEDATA_DIR) + "/levels/a04_ground.col";
    MappedFileStream stream{PooledString(path.c_str())};
    stream.Open();
    CollisionGeometry ground;
    ground.SetStream(&stream);
    ASSERT_EQ(ground.Load(), 0) << path;
    ground.Refresh();
    CollisionWorld world;
    world.AddObject(&ground);
    world.RebuildTree();
    Vec3 point;
    CollisionHit hit;
    ASSERT_TRUE(world.RayCast({-20, 30, 150}, {0, 0, -1}, 300, point, hit));
    EXPECT_FLOAT_EQ(point.z, 0.0f);
    EXPECT_EQ(hit.triangle.flags, 0x401u) << "solid grass";
    ASSERT_TRUE(world.RayCast({12, 0, 150}, {0, 0, -1}, 300, point, hit));
    EXPECT_FLOAT_EQ(point.z, 0.0f) << "the saloon's floor block";
    stream.Close();
}

} // namespace
