/*
 * Reads JSON model descriptions and checks what the reader derives from them: vertices and bounds
 * from a box, packed colours and bone influences. Malformed descriptions have to throw.
 */
#include "tools/lib/ModelDescriptionJson.h"

#include "tools/lib/JsonSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ModelDescriptionJson, DescribedMeshesBecomeRecordsWithBoundsAndInfluences) {
    const ModelDescription model = ReadModelDescription(ParseJsonSource(R"({
      "nodes": [{"name": "root"}, {"name": "bone", "parent": 0, "dummy": true}],
      "groups": [{"node": 1, "meshes": [{"lod": 3, "skinned": true, "format": ["positions", "normals", "uv0"],
        "subMeshes": [{"material": "m", "box": {"centre": [0, 0, 2], "half": [1, 2, 3]},
                       "color": [255, 0, 0, 255], "bones": [{"node": 1, "weight": 0.5, "vertices": [0, 5]}]}]}]}]})"));
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[1].type, 1);
    EXPECT_EQ(model.nodes[1].parent, 0);
    const auto& [slot, mesh] = model.groups[0].meshes[0];
    EXPECT_EQ(slot, 3);
    EXPECT_TRUE(mesh.skinned);
    // The box gives centre and half size: z runs from 2 - 3 = -1, and y up to 0 + 2 = 2.
    EXPECT_FLOAT_EQ(mesh.boundsMin.z, -1.0f);
    EXPECT_FLOAT_EQ(mesh.boundsMax.y, 2.0f);
    const ModelSubMeshDescription& sub = mesh.subMeshes[0];
    EXPECT_EQ(sub.vertexCount, 24);
    // Red goes into the lowest byte and alpha into the highest, so [255, 0, 0, 255] becomes
    // 0xFF0000FF.
    EXPECT_EQ(sub.colors[3], 0xFF0000FFu);
    ASSERT_EQ(sub.bones[0].influences.size(), 2u);
    EXPECT_FLOAT_EQ(sub.bones[0].influences[1].weight, 0.5f);
    EXPECT_FLOAT_EQ(sub.boundsCentre.z, 2.0f);
}

TEST(ModelDescriptionJson, MistakesNameTheirPlace) {
    // In order: an unknown format name, a first node that is its own parent, index 1 with a single
    // vertex, and a rotation of three numbers.
    const char* const wrong[] = {
        R"({"groups": [{"meshes": [{"format": ["positions", "sparkles"]}]}]})",
        R"({"nodes": [{"parent": 0}]})",
        R"({"groups": [{"meshes": [{"subMeshes": [{"positions": [0, 0, 0], "indices": [1]}]}]}]})",
        R"({"nodes": [{"name": "a", "rotation": [0, 0, 1]}]})",
    };
    for (const char* text : wrong)
        EXPECT_THROW(ReadModelDescription(ParseJsonSource(text)), std::runtime_error) << text;
}
