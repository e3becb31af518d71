/*
 * Checks how a mesh stream name turns into an attribute semantic. A known name overwrites the
 * record's semantic whatever its letter case, and the numbered streams add their digit to the
 * first semantic of their kind; a name outside the table leaves the record alone.
 */
#include "render/effects/AttributeSemantics.h"

#include <gtest/gtest.h>

TEST(AttributeSemanticTest, StreamNamesGiveTheirSemanticInAnyLetterCase) {
    struct Case {
        const char* name;
        uint32_t semantic;
    };
    const Case cases[] = {
        {"mesh.positions", AttribPositions}, {"Mesh.Normals", AttribNormals},
        {"mesh.tangents0", AttribTangents0}, {"MESH.TANGENTS3", AttribTangents0 + 3},
        {"mesh.colors", AttribColors},       {"mesh.uv0", AttribUv0},
        {"Mesh.UV7", AttribUv0 + 7},
    };
    for (const Case& entry : cases) {
        ShaderAttribute record;
        record.semantic = AttribSemanticCount; // none of the table's
        ResolveAttributeSemantic(record, PooledString(entry.name));
        EXPECT_EQ(record.semantic, entry.semantic) << entry.name;
    }
}

TEST(AttributeSemanticTest, OtherNamesKeepTheRecordsSemantic) {
    const char* names[] = {
        "", "mesh.uv8", "mesh.uv", "mesh.tangents4", "mesh.position", "mesh.colors ", "positions"};
    for (const char* name : names) {
        ShaderAttribute record;
        ResolveAttributeSemantic(record, PooledString(name));
        EXPECT_EQ(record.semantic, AttribPositions) << name;
        // A second starting value is needed: a fresh record already holds AttribPositions, so a
        // resolver that wrote that semantic for unknown names would pass the first check.
        record.semantic = AttribColors;
        ResolveAttributeSemantic(record, PooledString(name));
        EXPECT_EQ(record.semantic, AttribColors) << name;
    }
}
