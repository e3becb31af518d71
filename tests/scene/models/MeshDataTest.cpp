#include "scene/models/MeshData.h"

#include <gtest/gtest.h>

TEST(MeshDataTest, ShutdownDestroysEveryRegisteredMeshAndStartsAgainEmpty) {
    ShutdownMeshData(); // an empty registry: nothing to do
    EXPECT_EQ(GetMeshDataCount(), 0);

    MeshData* first = CreateMeshData();
    MeshData* second = CreateMeshData();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetMeshDataCount(), 2);

    // The meshes are deleted here; the leak checker of the sanitizer build sees any left over.
    ShutdownMeshData();
    EXPECT_EQ(GetMeshDataCount(), 0);
    ShutdownMeshData();

    // A registry freed at shutdown is made anew by the next mesh.
    CreateMeshData();
    EXPECT_EQ(GetMeshDataCount(), 1);
    ShutdownMeshData();
    EXPECT_EQ(GetMeshDataCount(), 0);
}

TEST(MeshDataTest, LevelTeardownDestroysTheMeshesAndKeepsTheRegistry) {
    CreateMeshData();
    CreateMeshData();
    DestroyAllMeshData();
    EXPECT_EQ(GetMeshDataCount(), 0);
    DestroyAllMeshData(); // nothing left: nothing to do
    CreateMeshData();
    EXPECT_EQ(GetMeshDataCount(), 1);
    ShutdownMeshData();
    DestroyAllMeshData(); // after shutdown: no registry
    EXPECT_EQ(GetMeshDataCount(), 0);
}
