/*
 * Turns JSON collision descriptions into a CollisionWriter and loads its bytes with the engine's
 * CollisionGeometry, so that loose triangles, height grids and boxes are checked as the game would
 * read them. Bad descriptions must throw an error naming the offending element.
 */
#include "tools/lib/CollisionDescription.h"
#include "engine/core/MemoryStream.h"
#include "scene/collision/CollisionGeometry.h"
#include "tools/lib/JsonSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(CollisionDescription, EveryPartReachesTheFile) {
    const Json::Value source = ParseJsonSource(R"({
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
        "triangles": [[0, 1, 2, 16384]],
        "grids": [{"origin": [0, 0, 5], "columns": 2, "rows": 1, "cell": 1, "flags": 1,
                   "heights": [0, 1, 2, 0, 1, 2]}],
        "boxes": [{"centre": [0, 0, 10], "size": [2, 2, 2], "flags": 8193}]
    })");
    const CollisionWriter writer = ReadCollisionDescription(source);
    // A grid of 2 x 1 cells has 3 x 2 points, and a box has 8 corners.
    EXPECT_EQ(writer.VertexCount(), 3u + 6u + 8u);
    // Each grid cell gives two triangles, and each of the box's six sides gives two.
    EXPECT_EQ(writer.TriangleCount(), 1u + 4u + 12u);
    const std::vector<uint8_t> bytes = writer.Bytes();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("made"));
    stream.Open();
    CollisionGeometry mesh;
    mesh.SetStream(&stream);
    ASSERT_EQ(mesh.Load(), 0);
    // The mesh's flags are those of all parts combined: 16384, 1 and 8193 from the JSON.
    EXPECT_EQ(mesh.collisionFlags, 0x4000u | 0x1u | 0x2001u);
    // The three loose vertices come first, so index 5 is the grid's third point, in its first row.
    EXPECT_EQ(mesh.GetVertices()[5].z, 7.0f) << "grid point (2, 0) at height 5 + 2";
    stream.Close();
}

TEST(CollisionDescription, ProblemsNameTheirPlace) {
    // The less obvious cases: the triangle uses vertex 1 when only vertex 0 exists, one cell needs
    // four heights but gets one, and the box has no flags.
    const struct {
        const char* json;
        const char* place;
    } cases[] = {
        {R"({"vertices": [[0, 0]]})", "vertices[0]"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [[0, 0, 1, 1]]})", "triangles[0][2]"},
        {R"({"grids": [{"origin": [0, 0, 0], "columns": 0, "rows": 1, "cell": 1, "flags": 1}]})",
         "grids[0].columns"},
        {R"({"grids": [{"origin": [0, 0, 0], "columns": 1, "rows": 1, "cell": 1, "flags": 1,
             "heights": [1]}]})",
         "grids[0].heights"},
        {R"({"boxes": [{"centre": [0, 0, 0], "size": [1, 1, 1]}]})", "boxes[0]"},
    };
    for (const auto& c : cases) {
        try {
            ReadCollisionDescription(ParseJsonSource(c.json));
            ADD_FAILURE() << c.place << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos) << error.what();
        }
    }
}

} // namespace
