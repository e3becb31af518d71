/*
 * Checks skinning on the CPU: how bone influences are read from a stream and how Skin combines
 * them with the node and bone matrices. LoadSkin loads a described model, takes its first sub-mesh
 * and reads the influences in a separate step, for which the sub-mesh's stream has to be open. The
 * first tests look into the stored influence records, and the last one sets the transforms and
 * compares the skinned arrays with values worked out by hand.
 */
#include "scene/models/SkinSubMesh.h"

#include "engine/core/Matrix4.h"
#include "tests/scene/models/ModelFixtures.h"

namespace {

// Only the translation row is written, so this relies on a default matrix being the identity: (1,
// 0, 0) moved by (0, 0, 5) becomes (1, 0, 5).
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Rotation by a quarter turn about z in the row-vector convention: x goes to y.
Matrix4 QuarterTurn() {
    Matrix4 m;
    // For a row vector the new x is x * m[0] + y * m[4] and the new y is x * m[1] + y * m[5], so
    // (0, 1, 0) becomes (-1, 0, 0).
    m.m[0] = 0, m.m[1] = 1, m.m[4] = -1, m.m[5] = 0;
    return m;
}

class SkinTest : public ModelTest {
protected:
    SkinSubMesh& LoadSkin(const ModelDescription& description) {
        int32_t result = -1;
        ModelData* model = Load(description, &result);
        EXPECT_EQ(result, 0);
        // The reference points into the loaded model and is good only while that model lives. A
        // sub-mesh of another type makes the cast throw std::bad_cast.
        auto& skin = dynamic_cast<SkinSubMesh&>(*model->meshGroups[0].meshes[0]->subMeshes[0]);
        Stream& stream = *skin.stream;
        stream.Open();
        EXPECT_TRUE(skin.LoadInfluences(stream));
        stream.Close();
        return skin;
    }
};

} // namespace

TEST_F(SkinTest, InfluencesArePremultipliedByTheirWeights) {
    SkinSubMesh& skin = LoadSkin(SkinnedModel());
    ASSERT_EQ(skin.boneInfluences.size(), 2u);
    const BoneInfluences& spine = skin.boneInfluences[0];
    EXPECT_EQ(spine.stride, BoneInfluences::TangentStride);
    ASSERT_EQ(spine.count, 2);
    float second[4];
    memcpy(second, spine.data.get() + spine.stride, sizeof second);
    EXPECT_FLOAT_EQ(second[1], 0.5f); // (0, 1, 0) x 0.5
    EXPECT_FLOAT_EQ(second[3], 0.5f);
    uint32_t vertex = 0;
    // The vertex index fills the last four bytes of a record, and the second record ends two
    // strides in.
    memcpy(&vertex, spine.data.get() + 2 * spine.stride - 4, sizeof vertex);
    EXPECT_EQ(vertex, 2u);
}

TEST_F(SkinTest, InfluenceStrideFollowsTheFormat) {
    // The last case has tangents but no normals and gets the stride for positions alone: tangents
    // count only on top of normals.
    const struct {
        uint32_t format;
        uint16_t stride;
    } cases[] = {
        {ModelHasPositions, BoneInfluences::PositionStride},
        {ModelHasPositions | ModelHasNormals, BoneInfluences::NormalStride},
        {ModelHasPositions | ModelHasNormals | ModelHasTangents, BoneInfluences::TangentStride},
        {ModelHasPositions | ModelHasTangents, BoneInfluences::PositionStride},
    };
    for (const auto& c : cases) {
        ModelDescription description = SkinnedModel();
        description.groups[0].meshes[0].second.vertexFormat = c.format;
        SkinSubMesh& skin = LoadSkin(description);
        EXPECT_EQ(skin.boneInfluences[1].stride, c.stride) << c.format;
        EXPECT_EQ(skin.boneInfluences[1].count, 2) << c.format;
    }
}

TEST_F(SkinTest, InfluencesOnVerticesPastTheCountAreDropped) {
    ModelDescription description = SkinnedModel();
    // The vertices are 0 to 3, so 4 is the first index out of range. Only this influence goes; the
    // bone keeps its other one.
    description.groups[0].meshes[0].second.subMeshes[0].bones[1].influences[0].vertex = 4;
    SkinSubMesh& skin = LoadSkin(description);
    EXPECT_EQ(skin.boneInfluences[1].count, 1);
    EXPECT_EQ(skin.boneInfluences[0].count, 2);
}

TEST_F(SkinTest, RigidAndWeightedVerticesFollowTheirTransforms) {
    SkinSubMesh& skin = LoadSkin(SkinnedModel());
    const Matrix4 rigid = Translation(10, 0, 0);
    const Matrix4 spine = Translation(0, 0, 5);
    const Matrix4 head = QuarterTurn();
    // The sub-mesh stores pointers to these matrices, so the locals have to outlive the Skin call.
    skin.rigidTransform = &rigid;
    skin.boneMatrices = {&spine, &head};
    float positions[16], normals[16], tangents[16];
    // These bytes make huge floats, so a vertex that Skin added to without clearing it first would
    // stand out.
    memset(positions, 0x7F, sizeof positions);
    skin.Skin(positions, normals, tangents, 4);
    // Vertex 0: rigid, moved by the node, w = 1.
    EXPECT_FLOAT_EQ(positions[0], 11.0f);
    EXPECT_FLOAT_EQ(positions[2], 3.0f);
    EXPECT_FLOAT_EQ(positions[3], 1.0f);
    // A pure translation moves positions but leaves directions alone, so the normal and the
    // tangent keep their values.
    EXPECT_FLOAT_EQ(normals[2], 1.0f);
    EXPECT_FLOAT_EQ(tangents[0], 1.0f);
    // Vertex 1: all on the spine: (1, 0, 0) + (0, 0, 5), w stays 0.
    EXPECT_FLOAT_EQ(positions[4], 1.0f);
    EXPECT_FLOAT_EQ(positions[6], 5.0f);
    EXPECT_FLOAT_EQ(positions[7], 0.0f);
    // Vertex 2: half spine ((0, 1, 5) / 2), half head ((0, 1, 0) turned to (-1, 0, 0), / 2).
    EXPECT_FLOAT_EQ(positions[8], -0.5f);
    EXPECT_FLOAT_EQ(positions[9], 0.5f);
    EXPECT_FLOAT_EQ(positions[10], 2.5f);
    EXPECT_FLOAT_EQ(positions[11], 0.0f);
    // Vertex 3: the head turns its normal (0, 1, 0) to (-1, 0, 0).
    EXPECT_FLOAT_EQ(normals[12], -1.0f);
    EXPECT_FLOAT_EQ(normals[13], 0.0f);
    EXPECT_FLOAT_EQ(normals[15], 0.0f);
    EXPECT_FLOAT_EQ(tangents[13], 1.0f);
    // Every bone matrix is used up.
    EXPECT_EQ(skin.boneMatrices[0], nullptr);
    EXPECT_EQ(skin.boneMatrices[1], nullptr);
}
