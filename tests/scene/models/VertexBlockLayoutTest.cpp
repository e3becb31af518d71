/*
 * Tests the walk over a raw vertex block: which arrays it hands over as pointers, which it steps
 * over and which blocks it refuses. The arrays in front of the indices carry a padding length and
 * padding bytes, so one wrong step shifts everything behind it. Marked gives each array its own
 * value, Walk writes the block and walks it, and ExpectIndicesFound checks that the indices end
 * exactly where the block ends. A marker value read through a pointer shows that it leads to the
 * right array.
 */
#include "scene/models/VertexBlockLayout.h"

#include "tools/lib/ModelWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t AskPositions = 0x1;
constexpr uint32_t AskNormals = 0x2;
constexpr uint32_t AskTangent0 = 0x4;
constexpr uint32_t AskColors = 0x40;
constexpr uint32_t AskUv0 = 0x80;
// Fifteen bits: positions, normals, four tangent sets from 0x4 to 0x20, colours and eight texture
// coordinate sets from 0x80 to 0x4000.
constexpr uint32_t AskEverything = 0x7FFF;

// Three vertices whose every array holds the array's own marker value, and one triangle.
ModelSubMeshDescription Marked(uint16_t tangentSets) {
    ModelSubMeshDescription sub;
    sub.vertexCount = 3;
    sub.tangentSetCount = tangentSets;
    // For three vertices, 12 floats are four per vertex; colours take one 32-bit value and texture
    // coordinates two floats per vertex.
    sub.positions.assign(12, 1.0f);
    sub.normals.assign(12, 2.0f);
    for (uint16_t i = 0; i < tangentSets; ++i)
        sub.tangents.push_back(std::vector<float>(12, 10.0f + i));
    sub.colors.assign(3, 0xC0C0C0C0u);
    for (int i = 0; i < 8; ++i) sub.texCoords[size_t(i)].assign(6, 100.0f + float(i));
    sub.indices = {0, 1, 2};
    sub.padding = 3; // odd: arrays land off their alignment
    return sub;
}

// Copies the bytes because the odd padding leaves floats at unaligned addresses, where a direct
// read is undefined.
float FirstFloat(const uint8_t* p) {
    float value = 0.0f;
    memcpy(&value, p, sizeof value);
    return value;
}

// The layout points into the block beside it. Returning by value keeps those pointers good, since
// a moved vector keeps its storage, but a copy's layout would still point into the original's
// block.
struct Walked {
    std::vector<uint8_t> block;
    VertexBlockLayout layout;
    bool ok = false;
    const char* why = nullptr;
};

Walked Walk(const ModelSubMeshDescription& sub, uint32_t format, bool skinned, uint32_t request,
            size_t cut = 0) {
    Walked w;
    w.block = WriteVertexBlock(sub, format, skinned);
    // The walk starts behind two leading bytes and the header. With the default header that is
    // offset 2, which some tests use directly.
    const uint32_t data = 2u + sub.headerSize;
    const VertexBlockShape shape{format, skinned, sub.vertexCount, uint32_t(sub.indices.size()),
                                 sub.tangentSetCount};
    // The cut shortens only the length passed on; the bytes stay in the block, so a refusal has to
    // come from the length check.
    w.ok = WalkVertexBlock(w.block.data() + data, uint32_t(w.block.size() - data - cut), shape,
                           request, w.layout, w.why);
    return w;
}

void ExpectIndicesFound(const Walked& w) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(w.ok) << w.why;
    uint16_t last = 0;
    memcpy(&last, w.layout.indices + 4, sizeof last);
    EXPECT_EQ(last, 2);
    // Three 16-bit indices take 6 bytes, and nothing may follow them.
    EXPECT_EQ(w.layout.indices + 6, w.block.data() + w.block.size());
}

} // namespace

TEST(VertexBlockLayoutTest, UnrequestedArraysAreSteppedOverToFindTheRest) {
    const uint32_t format =
        ModelHasPositions | ModelHasNormals | ModelHasColors | (ModelHasTexCoords0 << 2);
    const Walked w = Walk(Marked(0), format, false, AskPositions | (AskUv0 << 2));
    ExpectIndicesFound(w);
    EXPECT_EQ(w.layout.mask, AskPositions | (AskUv0 << 2));
    EXPECT_FLOAT_EQ(FirstFloat(w.layout.positions), 1.0f);
    EXPECT_EQ(w.layout.normals, nullptr);
    EXPECT_EQ(w.layout.colors, nullptr);
    EXPECT_FLOAT_EQ(FirstFloat(w.layout.texCoords[2]), 102.0f);
}

TEST(VertexBlockLayoutTest, AGapInTheUvTableIsNeitherHandedOverNorSteppedOver) {
    ModelSubMeshDescription sub = Marked(0);
    // Entry 1 does not name set 1, so that set counts as absent although the format has its bit.
    sub.uvTable = std::array<uint32_t, 8>{0, 9, 2, 3, 4, 5, 6, 7};
    const uint32_t format = ModelHasPositions | ModelHasTexCoords0 | (ModelHasTexCoords0 << 1) |
                            (ModelHasTexCoords0 << 2);
    const Walked w = Walk(sub, format, false, AskEverything);
    ExpectIndicesFound(w);
    EXPECT_EQ(w.layout.texCoords[1], nullptr);
    ASSERT_NE(w.layout.texCoords[2], nullptr);
    EXPECT_FLOAT_EQ(FirstFloat(w.layout.texCoords[2]), 102.0f);
    // Set 2 follows set 0 directly: 3 x 8 bytes and the padding field and bytes.
    EXPECT_EQ(w.layout.texCoords[2] - w.layout.texCoords[0], 24 + 2 + 3);
}

TEST(VertexBlockLayoutTest, TangentSetsByFormatAndCount) {
    // The mask and the pointers are checked apart because they can differ: with both the stored
    // and the used bit, the mask reports two sets while none is handed over.
    const struct {
        const char* what;
        uint32_t format;
        bool skinned;
        uint16_t sets;
        uint32_t request;
        uint32_t mask;
        int handed; // tangent sets handed over
    } cases[] = {
        {"stored, not used", ModelHasPositions | ModelSkipsTangents, false, 2, AskEverything,
         AskPositions, 0},
        {"stored and used bits", ModelHasPositions | ModelHasTangents | ModelSkipsTangents, false,
         2, AskTangent0 | (AskTangent0 << 1), AskTangent0 | (AskTangent0 << 1), 0},
        {"two of three asked", ModelHasTangents, false, 3, AskTangent0 | (AskTangent0 << 2),
         AskTangent0 | (AskTangent0 << 2), 2},
        {"more than four sets", ModelHasTangents, false, 6, AskEverything, 0x3C, 4},
        {"skinned: set 0 whatever is asked", ModelHasTangents, true, 3, AskPositions, AskTangent0,
         0},
    };
    for (const auto& c : cases) {
        const Walked w = Walk(Marked(c.sets), c.format, c.skinned, c.request);
        ExpectIndicesFound(w);
        EXPECT_EQ(w.layout.mask, c.mask) << c.what;
        int handed = 0;
        for (int i = 0; i < VertexBlockLayout::MaxTangentSets; ++i) {
            if (!w.layout.tangents[i]) continue;
            ++handed;
            // The marker shows that slot i holds set i; a count alone would miss swapped sets.
            EXPECT_FLOAT_EQ(FirstFloat(w.layout.tangents[i]), 10.0f + float(i)) << c.what;
        }
        EXPECT_EQ(handed, c.handed) << c.what;
    }
}

TEST(VertexBlockLayoutTest, SkinnedBlocksHoldOnlyColoursTexCoordsAndIndices) {
    const uint32_t format =
        ModelHasPositions | ModelHasNormals | ModelHasColors | ModelHasTexCoords0;
    const Walked w = Walk(Marked(0), format, true, AskEverything);
    ExpectIndicesFound(w);
    EXPECT_EQ(w.layout.positions, nullptr);
    // Colours are the first array of a skinned block, right behind the two leading bytes.
    EXPECT_EQ(w.layout.colors, w.block.data() + 2);
    EXPECT_FLOAT_EQ(FirstFloat(w.layout.texCoords[0]), 100.0f);
    // Positions and normals are in the mask although the block holds neither, so a mask bit does
    // not promise a pointer.
    EXPECT_EQ(w.layout.mask, AskPositions | AskNormals | AskColors | AskUv0);
}

TEST(VertexBlockLayoutTest, ABlockCutAnywhereOrWithAnIndexPastTheVerticesIsRefused) {
    const uint32_t format = ModelHasPositions | ModelHasNormals | ModelHasTangents |
                            ModelHasColors | ModelHasTexCoords0 | (ModelHasTexCoords0 << 3);
    const ModelSubMeshDescription sub = Marked(2);
    // Without the two leading bytes this is the length being walked, so the last cut leaves
    // nothing at all.
    const size_t size = WriteVertexBlock(sub, format, false).size() - 2;
    for (size_t cut = 1; cut <= size; ++cut)
        EXPECT_FALSE(Walk(sub, format, false, AskEverything, cut).ok) << cut;
    // A lying padding length runs past the end too.
    ModelSubMeshDescription padded = sub;
    std::vector<uint8_t> block = WriteVertexBlock(padded, format, false);
    // Positions take 3 x 16 = 48 bytes, so the next two bytes are their padding length. 65535 is
    // far more than the rest of the block.
    block[2 + 48] = 0xFF;
    block[2 + 49] = 0xFF;
    VertexBlockLayout layout;
    const char* why = nullptr;
    const VertexBlockShape shape{format, false, 3, 3, 2};
    EXPECT_FALSE(WalkVertexBlock(block.data() + 2, uint32_t(block.size() - 2), shape, AskEverything,
                                 layout, why));

    ModelSubMeshDescription wild = sub;
    // With three vertices the highest valid index is 2, so 3 is the first one refused.
    wild.indices = {0, 1, 3};
    const Walked w = Walk(wild, format, false, AskEverything);
    EXPECT_FALSE(w.ok);
    EXPECT_STREQ(w.why, "an index is not below the vertex count");
}
