#include "engine/core/MappedFileStream.h"
#include "scene/collision/CollisionWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The demo level's ground, as the build makes it: a ray from high above meets it at height 0 over
// the level's whole width, and nothing past its edge.
TEST(CollisionGameData, TheDemoGroundAnswersDownwardRays) {
    const std::string path = std::string(TARNWICK_GAMEDATA_DIR) + "/collisions/a04_ground.coll";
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
    for (const float at : {-127.5f, -20.0f, 0.0f, 60.0f, 127.5f}) {
        ASSERT_TRUE(world.RayCast({at, -at / 2, 150}, {0, 0, -1}, 300, point, hit)) << at;
        EXPECT_FLOAT_EQ(point.z, 0.0f) << at;
        EXPECT_EQ(hit.triangle.flags, 0x401u) << "solid sand";
    }
    EXPECT_FALSE(world.RayCast({130, 0, 150}, {0, 0, -1}, 300, point, hit));
    stream.Close();
}

} // namespace
