/*
 * Covers how a Material takes samplers, values and render states from a technique, how it is
 * copied and compared, how equal materials come to share a batching id, and how a material file
 * names its technique. The tests work on two techniques that SetUp loads, alike except for their
 * name and the default of u_scale, so a value shows which technique it came from. Binding builds
 * arrays indexed by pass, which the tests read and change directly. Sampler bindings count their
 * textures in useCount, while the id cache keeps uncounted copies and is shared by all tests, so
 * TearDown clears it.
 */
#include "render/driver/Material.h"

#include "render/driver/RenderStateBase.h"
#include "render/driver/TextureFilterLevel.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/Texture.h"
#include "tests/support/StreamKinds.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// One pass with a float, a vec3 and a matrix (their records get program slots), and two
// material samplers; its render state blends.
std::string TwoSamplerTechnique(const char* name, const char* scale) {
    // Each uniform and sampler is used in the shader bodies, because a GLSL linker may drop an
    // unused one, which would then have no program slot. The scale is spliced in as text, so it
    // has to be a valid float value for the file.
    return std::string("<technique name='") + name + R"('><pass name="p">
      <uniforms>
        <var name="u_scale" type="float" val=")" +
           scale + R"("/>
        <var name="u_tint" type="vec3" val="0.5 0.25 1"/>
        <var name="u_frame" type="matrix"/>
      </uniforms>
      <samplers><var name="s_base"/><var name="s_detail"/></samplers>
      <renderstate><blending val="true"/></renderstate>
      <shader>
        <vshader><![CDATA[attribute vec4 a_position;
uniform float u_scale;
uniform mat4 u_frame;
void main() { gl_Position = u_frame * a_position * u_scale; }]]></vshader>
        <fshader><![CDATA[precision mediump float;
uniform vec3 u_tint;
uniform sampler2D s_base;
uniform sampler2D s_detail;
void main() {
  gl_FragColor = vec4(u_tint, 1.0) * texture2D(s_base, vec2(0.5)) * texture2D(s_detail, vec2(0.5));
}]]></fshader>
      </shader></pass></technique>)";
}

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // The file name is the key under which SetTechniqueByName and the material files later
        // find the technique.
        two = bed.Load("two.xml", TwoSamplerTechnique("Two", "0.5"));
        other = bed.Load("other.xml", TwoSamplerTechnique("Other", "2"));
        ASSERT_NE(two, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(two->GetPassCount(), 1u);
    }
    // Runs while the fixture's textures still exist, so the cache's uncounted pointers to them are
    // gone before the textures are.
    void TearDown() override { ClearMaterialCache(); }

    // The position of a uniform in pass 0's material values.
    size_t ValueIndex(const char* name) const {
        // The index is looked up in two but is also used for materials bound to other; this works
        // because both techniques list the same uniforms in the same order.
        return size_t(two->GetPass(0)->MaterialParameters()->uniformIndex.at(PooledString(name)));
    }
    ShaderParamValue& Value(Material& material, const char* name) const {
        // The reference points into the material's own array, which unbinding empties, so fetch it
        // again after a bind.
        return material.passValues[0][ValueIndex(name)];
    }

    TechniqueTestBed bed;
    Technique* two = nullptr;
    Technique* other = nullptr;
    Texture texture;
    Texture otherTexture;
};

} // namespace

TEST_F(MaterialTest, ANewMaterialIsUnboundAndANullTechniqueEmptiesItAgain) {
    Material material;
    EXPECT_EQ(material.id, NoMaterialId);
    EXPECT_EQ(material.color, 0xFFFFFFFFu);
    EXPECT_FALSE(material.unique);
    EXPECT_EQ(material.GetTechnique(), nullptr);
    EXPECT_EQ(material.GetPassCount(), 0u);

    // Binding first gives the arrays something to lose; otherwise the checks for empty arrays
    // would pass on a material that was never filled.
    material.BindTechnique(two);
    ASSERT_EQ(material.GetPassCount(), 1u);
    material.BindTechnique(nullptr);
    EXPECT_EQ(material.GetPassCount(), 0u);
    EXPECT_TRUE(material.passValues.empty());
    EXPECT_TRUE(material.passSamplers.empty());
    EXPECT_EQ(material.attributeMask, 0u);

    // A name the registry cannot load binds nothing either.
    material.SetTechniqueByName(PooledString("missing.xml"));
    EXPECT_EQ(material.GetTechnique(), nullptr);
    EXPECT_EQ(material.GetPassCount(), 0u);
}

TEST_F(MaterialTest, BindingMakesNamedDefaultSamplersValuesWithSlotsAndItsOwnRenderState) {
    Material material;
    // An id stands for the contents it was given for, so binding has to drop this old one.
    material.id = 5;
    material.SetTechniqueByName(PooledString("two.xml"));
    EXPECT_EQ(material.GetTechnique(), two);
    EXPECT_EQ(material.id, NoMaterialId);
    ASSERT_EQ(material.passSamplers.size(), 1u);
    ASSERT_EQ(material.passSamplers[0].size(), 2u);
    const char* names[] = {"s_base", "s_detail"};
    for (size_t j = 0; j < 2; ++j) {
        const MaterialParameter& binding = material.passSamplers[0][j];
        EXPECT_STREQ(binding.name.c_str(), names[j]);
        // 17 is what defaultFilterMode holds at this point; the binding copies it when it is made.
        EXPECT_EQ(binding.filter, 17);
        EXPECT_EQ(binding.value, 1.0f);
        EXPECT_TRUE(binding.mipmaps);
        EXPECT_EQ(binding.texture, nullptr);
        EXPECT_EQ(binding.textureMatrix, nullptr);
    }
    // Values with a program slot take the pass's value.
    EXPECT_EQ(Value(material, "u_scale").FloatValue(), 0.5f);
    EXPECT_EQ(Value(material, "u_tint").Type(), uint32_t(ParamVec3));
    EXPECT_EQ(Value(material, "u_frame").Type(), uint32_t(ParamMatrix));
    // The render state is a copy of the pass's, not the pass's own block.
    RenderStateBase* state = material.GetRenderState(0);
    ASSERT_NE(state, nullptr);
    // Separate blocks with equal contents: a flag changed on one material must not reach the pass
    // or other materials bound to it.
    EXPECT_NE(state, two->GetPass(0)->GetRenderState());
    EXPECT_TRUE(state->Equals(*two->GetPass(0)->GetRenderState()));
    EXPECT_TRUE(state->HasFlag(RenderStateBase::Blending));

    // New bindings take the default filter mode of the moment.
    const int32_t saved = defaultFilterMode;
    defaultFilterMode = 4;
    Material trilinear;
    trilinear.BindTechnique(two);
    defaultFilterMode = saved;
    EXPECT_EQ(trilinear.passSamplers[0][0].filter, 4);
}

TEST_F(MaterialTest, TheAttributeMaskHasABitForEveryRegisteredAttributeOfEitherTable) {
    // Two of the four attributes give a bit, one from each table. The one without a slot is left
    // out, and so is semantic 40, since shifting a 32-bit value by 40 is undefined in C++.
    // a_position gives no bit either: the shader uses it, but the technique does not list it.
    ShaderPass& pass = *two->GetPass(0);
    ShaderAttribute uv;
    uv.hasSlot = true;
    uv.semantic = AttribUv0;
    ShaderAttribute colors = uv;
    colors.semantic = AttribColors;
    ShaderAttribute unregistered = uv;
    unregistered.hasSlot = false;
    unregistered.semantic = AttribNormals;
    ShaderAttribute beyond = uv;
    beyond.semantic = 40; // no bit of a 32-bit mask
    pass.MaterialParameters()->AddAttribute(PooledString("a_uv"), uv);
    pass.MaterialParameters()->AddAttribute(PooledString("a_normal"), unregistered);
    pass.BoundParameters()->AddAttribute(PooledString("a_color"), colors);
    pass.BoundParameters()->AddAttribute(PooledString("a_beyond"), beyond);

    Material material;
    // The mask is worked out during binding, so the attributes have to be in the tables before
    // this.
    material.BindTechnique(two);
    EXPECT_EQ(material.attributeMask, (1u << AttribUv0) | (1u << AttribColors));
}

TEST_F(MaterialTest, RebindingKeepsTexturesButResetsValuesAndRenderStates) {
    Material material;
    material.BindTechnique(two);
    material.passSamplers[0][0].SetTexture(&texture);
    material.passSamplers[0][1].wrapS = TextureBase::WrapMirrored;
    Value(material, "u_scale").SetRawFloat(3.0f);
    material.GetRenderState(0)->SetFlag(RenderStateBase::Blending, false);
    EXPECT_EQ(texture.useCount, 1);

    // Both techniques list the same samplers, so the texture and the wrap mode carry over, and the
    // use count stays at 1: nothing is counted twice or lost. u_scale does not keep the 3 set
    // above but takes the 2 of the new technique.
    material.BindTechnique(other);
    EXPECT_EQ(material.passSamplers[0][0].texture, &texture);
    EXPECT_EQ(material.passSamplers[0][1].wrapS, TextureBase::WrapMirrored);
    EXPECT_EQ(texture.useCount, 1);
    EXPECT_EQ(Value(material, "u_scale").FloatValue(), 2.0f);
    EXPECT_TRUE(material.GetRenderState(0)->HasFlag(RenderStateBase::Blending));

    // Unbinding drops the bindings with their uses.
    material.BindTechnique(nullptr);
    EXPECT_EQ(texture.useCount, 0);
}

TEST_F(MaterialTest, BindingsCopyEverythingButTheNameAndCountTheirTextures) {
    MaterialParameter source;
    source.name = PooledString("s_source");
    source.SetTexture(&texture);
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    source.SetTextureMatrix(matrix);
    source.filter = 0;
    source.value = 0.25f;
    {
        // The name stays empty because it belongs to the sampler slot and not to the settings
        // being copied.
        MaterialParameter copy(source);
        EXPECT_TRUE(copy.name.IsEmpty());
        EXPECT_EQ(copy.texture, &texture);
        EXPECT_EQ(texture.useCount, 2);
        ASSERT_NE(copy.textureMatrix, nullptr);
        // The copy owns a matrix of its own, so changing or freeing one leaves the other intact.
        EXPECT_NE(copy.textureMatrix.get(), source.textureMatrix.get());
        EXPECT_EQ(copy.textureMatrix[12], 1.0f);
        EXPECT_EQ(copy.filter, 0);
        EXPECT_EQ(copy.value, 0.25f);

        MaterialParameter assigned;
        assigned.name = PooledString("s_own");
        assigned.SetTexture(&otherTexture);
        // Assignment gives up the old texture, taking otherTexture from 1 to 0, and counts the new
        // one: source, copy and assigned make 3. The destination keeps its own name.
        assigned = source;
        EXPECT_STREQ(assigned.name.c_str(), "s_own");
        EXPECT_EQ(otherTexture.useCount, 0);
        EXPECT_EQ(texture.useCount, 3);
        // A source without a matrix frees the destination's.
        assigned = MaterialParameter();
        EXPECT_EQ(assigned.textureMatrix, nullptr);
        EXPECT_EQ(texture.useCount, 2);
    }
    // The end of the block destroyed copy and assigned, which gave back the remaining extra use;
    // only source still counts.
    EXPECT_EQ(texture.useCount, 1);
}

TEST_F(MaterialTest, CopyFromRebindsAcrossTechniquesAndMakesAnEqualMaterial) {
    Material source;
    source.BindTechnique(two);
    source.color = 0x80FF0000u;
    source.passSamplers[0][1].SetTexture(&texture);
    Value(source, "u_tint").SetVec3(0.1f, 0.2f, 0.3f);
    source.GetRenderState(0)->SetFlag(RenderStateBase::DepthWrite, false);

    Material target;
    // The target starts on another technique, so CopyFrom has to rebind before the values and
    // samplers can match.
    target.BindTechnique(other);
    target.unique = true;
    target.id = 9;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetTechnique(), two);
    EXPECT_TRUE(target.Equals(source));
    EXPECT_TRUE(source.Equals(target));
    // unique belongs to the target and survives the copy, while its id 9 is dropped because the
    // contents it stood for are gone.
    EXPECT_TRUE(target.unique);
    EXPECT_EQ(target.id, NoMaterialId);
    EXPECT_EQ(target.color, 0x80FF0000u);
    EXPECT_EQ(texture.useCount, 2);
    EXPECT_STREQ(target.passSamplers[0][1].name.c_str(), "s_detail");
    EXPECT_NE(target.GetRenderState(0), source.GetRenderState(0));
}

TEST_F(MaterialTest, EqualityComparesVectorsNearlyAndEverythingElseExactly) {
    // The identity matrix. A binding that holds it still differs from one without a matrix,
    // although it transforms nothing.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float shifted[16];
    std::copy_n(matrix, 16, shifted);
    shifted[13] = 0.5f;
    struct Case {
        const char* what;
        // Takes both materials because some cases have to prepare the two sides.
        std::function<void(Material&, Material&)> change;
        bool equal;
    };
    // The vec3 cases put the tolerance between 4e-5 and 6e-5. A plain float has none: 0.50000006
    // is the next float after 0.5 and already makes the materials differ.
    const Case cases[] = {
        {"nothing", [](Material&, Material&) {}, true},
        {"vec3 by 4e-5",
         [&](Material&, Material& b) { Value(b, "u_tint").SetVec3(0.5f + 4e-5f, 0.25f, 1.0f); },
         true},
        {"vec3 by 6e-5",
         [&](Material&, Material& b) { Value(b, "u_tint").SetVec3(0.5f + 6e-5f, 0.25f, 1.0f); },
         false},
        {"float by one step",
         [&](Material&, Material& b) { Value(b, "u_scale").SetRawFloat(0.50000006f); }, false},
        {"matrix value",
         [&](Material&, Material& b) { std::copy_n(shifted, 16, Value(b, "u_frame").Floats()); },
         false},
        {"one texture matrix",
         [&](Material&, Material& b) { b.passSamplers[0][0].SetTextureMatrix(matrix); }, false},
        {"texture matrices with one element apart",
         [&](Material& a, Material& b) {
             a.passSamplers[0][0].SetTextureMatrix(matrix);
             b.passSamplers[0][0].SetTextureMatrix(shifted);
         },
         false},
        {"same texture matrices",
         [&](Material& a, Material& b) {
             // Each side holds its own copy, so the pointers differ and equality has to compare
             // the sixteen elements.
             a.passSamplers[0][0].SetTextureMatrix(matrix);
             b.passSamplers[0][0].SetTextureMatrix(matrix);
         },
         true},
        {"texture", [&](Material&, Material& b) { b.passSamplers[0][0].SetTexture(&texture); },
         false},
        {"binding value", [](Material&, Material& b) { b.passSamplers[0][1].value = 0.5f; }, false},
        {"filter", [](Material&, Material& b) { b.passSamplers[0][1].filter = 0; }, false},
        {"colour", [](Material&, Material& b) { b.color = 0xFF00FF00u; }, false},
        {"render state",
         [](Material&, Material& b) { b.GetRenderState(0)->SetFlag(RenderStateBase::Culling, 0); },
         false},
        {"id, unique and names",
         [](Material&, Material& b) {
             // These three say nothing about how a material draws, so they must not split a batch.
             b.id = 3;
             b.unique = true;
             b.passSamplers[0][0].name = PooledString("renamed");
         },
         true},
    };
    // Both materials are made anew for each case, but the id cache lives on through the loop, so
    // later cases are also looked up among the entries of earlier ones.
    for (const Case& c : cases) {
        Material a;
        Material b;
        a.BindTechnique(two);
        b.BindTechnique(two);
        c.change(a, b);
        EXPECT_EQ(a.Equals(b), c.equal) << c.what;
        EXPECT_EQ(b.Equals(a), c.equal) << c.what;
        if (c.equal) {
            // Equal materials hash alike, so they share one batching id.
            EXPECT_EQ(a.Hash(), b.Hash()) << c.what;
            EXPECT_EQ(a.GetCacheId(), b.GetCacheId()) << c.what;
        } else {
            EXPECT_NE(a.GetCacheId(), b.GetCacheId()) << c.what;
        }
    }
    const float base[4] = {1, 2, 3, 4};
    // Two components are off by 4e-5 each, 8e-5 in sum, and still pass, while a single 6e-5 fails:
    // the differences are not added up.
    const float near[4] = {1 + 4e-5f, 2, 3, 4 - 4e-5f};
    const float far[4] = {1, 2, 3, 4 + 6e-5f};
    EXPECT_TRUE(Vec4NearlyEqual(base, near));
    EXPECT_FALSE(Vec4NearlyEqual(base, far));
}

TEST_F(MaterialTest, TheCacheSharesIdsAndKeepsNoTextureInUse) {
    Material a;
    a.BindTechnique(two);
    a.passSamplers[0][0].SetTexture(&texture);
    Material b;
    b.CopyFrom(a);
    ASSERT_EQ(texture.useCount, 2);

    const int32_t id = a.GetCacheId();
    // Still 2, for a and b: the copy in the cache points to the texture without counting a use.
    EXPECT_EQ(texture.useCount, 2);
    EXPECT_EQ(a.id, NoMaterialId); // the caller stores the id
    EXPECT_EQ(b.GetCacheId(), id);
    EXPECT_EQ(a.GetCacheId(), id);
    EXPECT_EQ(texture.useCount, 2);

    b.color = 0xFF000000u;
    // The lookup goes by the present contents, so an id stored before a change no longer fits the
    // material.
    EXPECT_NE(b.GetCacheId(), id);
    // Clearing forgets the uncounted copies; the next lookup starts afresh with a new id.
    ClearMaterialCache();
    // Clearing must not give back uses that the cached copies never took; the count would fall
    // below the two real holders.
    EXPECT_EQ(texture.useCount, 2);
    EXPECT_NE(a.GetCacheId(), id);
    ClearMaterialCache();
    // The second call clears a cache that is already empty.
    ClearMaterialCache();
}

TEST_F(MaterialTest, IdsFromTheCounterAndTheCacheNeverRepeat) {
    std::set<int32_t> ids;
    constexpr int Rounds = 50;
    for (int i = 0; i < Rounds; ++i) {
        Material material;
        material.BindTechnique(i % 2 ? two : other);
        // The round number in the colour makes each material differ from the earlier ones, so none
        // of them finds an existing cache entry.
        material.color = 0xFF000000u | uint32_t(i);
        ids.insert(NextMaterialId());
        ids.insert(material.GetCacheId());
        ids.insert(material.GetCacheId()); // the same id again: not a new one
    }
    // Each round adds one id from the counter and one from the cache, 100 in all. Fewer would mean
    // that the two sources had handed out the same number.
    EXPECT_EQ(ids.size(), size_t(2 * Rounds));
}

TEST_F(MaterialTest, AMaterialFileBindsItsTechniqueOnlyInTheCurrentVersion) {
    struct Case {
        const char* what;
        const char* text;
        bool binds;
    };
    // A missing version is accepted like 100, and in the version 100 case the technique is found
    // by "two" without its extension. In the failing cases the material has to stay unbound, also
    // when the text breaks off after a complete val.
    const Case cases[] = {
        {"no version", R"(<material><technique val="two.xml"/></material>)", true},
        {"version 100", R"(<material version="100"><technique val="two"/></material>)", true},
        {"version 101", R"(<material version="101"><technique val="two.xml"/></material>)", false},
        {"another root", R"(<materials><technique val="two.xml"/></materials>)", false},
        {"no technique", R"(<material><shader val="two.xml"/></material>)", false},
        {"no val", R"(<material><technique name="two.xml"/></material>)", false},
        {"cut short", R"(<material><technique val="two.xml")", false},
        {"empty", "", false},
    };
    // Each text is read through each kind of stream, so the result cannot depend on how a stream
    // delivers its bytes.
    for (const StreamKindInfo& kind : AllStreamKinds()) {
        for (const Case& c : cases) {
            KindStream stream(kind.kind, c.text);
            Material material;
            stream->Skip(3); // read from the start wherever the stream stands
            material.ReadXml(&*stream);
            EXPECT_EQ(material.GetTechnique(), c.binds ? two : nullptr)
                << kind.name << ": " << c.what;
            EXPECT_EQ(material.GetPassCount(), c.binds ? 1u : 0u) << kind.name << ": " << c.what;
        }
    }
}
