/*
 * Checks how a material definition is laid over the materials of a model instance: which texture
 * each sampler ends up with, and which materials a list or an array of definitions reaches. The
 * fixture writes a two-sampler technique, four textures and a four-material model to a test bed,
 * then prepares two definitions that share the technique and differ in their sampler names. A
 * definition gets its technique first, because the sampler names are set on one of its passes. The
 * tests apply definitions and read the outcome back as texture names through SamplerTexture.
 */
#include "scene/models/ModelMaterials.h"

#include "game/objects/MaterialDef.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/DdsWriter.h"

namespace {

// Two samplers in one pass.
const char* const TwoSamplers = R"(<technique name="Two"><pass name="p">
  <uniforms><var name="u_wvp" val="matrix.worldViewProj"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <samplers><var name="s_first"/><var name="s_second"/></samplers>
  <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
    void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
  <fshader>precision mediump float; uniform sampler2D s_first; uniform sampler2D s_second;
    void main() { gl_FragColor = texture2D(s_first, vec2(0.5)) + texture2D(s_second, vec2(0.5)); }</fshader>
  </shader></pass></technique>)";

// Four materials; material 0 names the textures d, a and b.
ModelDescription FourMaterials() {
    ModelDescription model;
    model.nodes = {Node("root", -1)};
    ModelMeshDescription mesh;
    for (const char* name : {"m0", "m1", "m2", "m3"}) {
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {1, 1, 1}));
        mesh.subMeshes.back().material = name;
        // The order counts: d is at position 0, a at 1 and b at 2, and the expected names in the
        // tests follow from these positions.
        mesh.subMeshes.back().textures = {"d.dds", "a.dds", "b.dds"};
    }
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

class ModelMaterialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.Write("two.xml", TwoSamplers);
        for (const char* name : {"d.dds", "a.dds", "b.dds", "own.dds"}) {
            // All four files hold the same default texture, so only the names tell them apart.
            const std::vector<uint8_t> dds = BuildDds(DdsTexture());
            bed.Write(name, std::string(dds.begin(), dds.end()));
        }
        const std::vector<uint8_t> bytes = WriteModel(FourMaterials());
        bed.Write("four.zor", std::string(bytes.begin(), bytes.end()));
        instance = ModelManager::GetInstance()->CreateInstance(PooledString("four.zor"));
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(instance->GetMaterialCount(), 4u);
        for (MaterialDef* def : {&bump, &other})
            def->GetMaterial().SetTechniqueByName(PooledString("two"));
        ASSERT_EQ(bump.GetMaterial().GetPassCount(), 1u);
        // A name in angle brackets picks the model texture by map kind in any letter case: bump is
        // position 2, b.dds, and diffuse is position 0, d.dds.
        bump.SetPassTextureNames(0, {PooledString("<BUMP>"), PooledString("<Diffuse>")});
        // Neither name is a map kind, so sampler 0 falls back on position 0, d.dds, and sampler 1
        // on position 1, a.dds.
        other.SetPassTextureNames(0, {PooledString("texture0"), PooledString("texture0")});
    }
    void TearDown() override {
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    std::string SamplerTexture(uint32_t material, uint32_t sampler) const {
        const TextureBase* texture =
            instance->GetMaterial(material)->passSamplers[0][sampler].texture;
        // A sampler without a texture reads as an empty string, so it shows up as a mismatch and
        // not as a null access.
        return texture ? texture->GetName().c_str() : "";
    }

    TechniqueTestBed bed;
    ModelInstance* instance = nullptr;
    MaterialDef bump;
    MaterialDef other;
};

} // namespace

TEST_F(ModelMaterialsTest, EmptySamplersTakeTheModelTextureOfTheirMapKindOrPosition) {
    SetSubmeshMaterial(*instance, 0, &bump);
    EXPECT_EQ(SamplerTexture(0, 0), "b.dds");
    EXPECT_EQ(SamplerTexture(0, 1), "d.dds");
    SetSubmeshMaterial(*instance, 0, &bump); // twice is once
    EXPECT_EQ(SamplerTexture(0, 0), "b.dds");
    SetSubmeshMaterial(*instance, 1, &other);
    EXPECT_EQ(SamplerTexture(1, 0), "d.dds");
    EXPECT_EQ(SamplerTexture(1, 1), "a.dds"); // an unknown name takes its own position
    SetSubmeshMaterial(*instance, 9, &other); // no such material: nothing
    SetSubmeshMaterial(*instance, 0, nullptr);
    // A known map kind wins over the position given as the second argument: the result is 11, not
    // 3.
    EXPECT_EQ(MapKindIndex(PooledString("<displacement>"), 3), 11u);
}

TEST_F(ModelMaterialsTest, ASamplerTheDefinitionFillsKeepsItsTexture) {
    // The texture set here wins over the name <BUMP>, which would have given b.dds; sampler 1 is
    // still empty and takes d.dds by its name.
    bump.GetMaterial().passSamplers[0][0].SetTexture(
        TextureManager::GetInstance()->GetTexture(PooledString("own.dds"), -1));
    SetSubmeshMaterial(*instance, 2, &bump);
    EXPECT_EQ(SamplerTexture(2, 0), "own.dds");
    EXPECT_EQ(SamplerTexture(2, 1), "d.dds");
    PreloadMaterialTextures(instance, {&bump});
    const TextureBase* own = instance->GetMaterial(2)->passSamplers[0][0].texture;
    EXPECT_TRUE(own->IsLoaded());
}

TEST_F(ModelMaterialsTest, ListsOfOneGoToEveryMaterialAndLongerListsByIndex) {
    ApplyMaterialList(instance, {&bump});
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(SamplerTexture(m, 0), "b.dds") << m;
    // Two entries reach materials 0 and 1 only, replacing b.dds with d.dds there. Materials 2 and
    // 3 keep what the one-entry list gave them.
    ApplyMaterialList(instance, {&other, &other});
    EXPECT_EQ(SamplerTexture(0, 0), "d.dds");
    EXPECT_EQ(SamplerTexture(1, 0), "d.dds");
    EXPECT_EQ(SamplerTexture(2, 0), "b.dds");
    EXPECT_EQ(SamplerTexture(3, 0), "b.dds");
    MaterialSource* const array[] = {&bump};
    // A count of 1 follows the same rule as a list of one: material 1 goes back from d.dds to
    // b.dds.
    ApplyMaterialArray(instance, array, 1);
    EXPECT_EQ(SamplerTexture(1, 0), "b.dds");
    // These last two calls only have to return; a null instance and an empty list are both
    // allowed.
    ApplyMaterialArray(nullptr, array, 1);
    ApplyMaterialList(instance, {});
}
