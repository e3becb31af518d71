/*
 * Loads material definitions from hand-made records against a small technique with one pass, and
 * examines the resulting parameter values, texture bindings and render state. Set-up writes the
 * technique and texture files and registers the strings before the table is installed. The helpers
 * then build pass records, and Load turns them into a definition that the fixture keeps until the
 * test ends. A definition loaded without passes serves as the reference for the technique's own
 * values.
 */
#include "game/objects/MaterialDef.h"

#include "render/driver/RenderStateBase.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/Technique.h"
#include "render/effects/TextureBase.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One pass with a shininess percentage, a colour with declared bounds, an engine-bound matrix
// and three samplers.
const char* const ThreeSamplers = R"(<technique name="Three"><pass name="p">
  <uniforms>
    <var name="u_wvp" val="matrix.worldViewProj"/>
    <var name="Shininess" type="float" val="10" min="0" max="128"/>
    <var name="u_tint" type="vec3" val="0.5 0.5 0.5" min="0 0 0" max="1 1 1"/>
  </uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <samplers><var name="s_a"/><var name="s_b"/><var name="s_c"/></samplers>
  <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
    void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
  <fshader>precision mediump float; uniform float Shininess; uniform vec3 u_tint;
    uniform sampler2D s_a; uniform sampler2D s_b; uniform sampler2D s_c;
    void main() { gl_FragColor = vec4(u_tint * Shininess, 1.0) + texture2D(s_a, vec2(0.5))
      + texture2D(s_b, vec2(0.5)) + texture2D(s_c, vec2(0.5)); }</fshader>
  </shader></pass></technique>)";

// Install registers this id for "renderpass" and Pass puts it on its values, so both sides must
// use the same number.
constexpr int32_t RenderPassType = 1;

// The label is the string index of the parameter's name; the value itself says nothing about which
// parameter it sets.
PropertyValueDesc Labelled(PropertyValueDesc value, int32_t label) {
    value.label = label;
    return value;
}

// The number of floats is not checked here, so the caller passes three for a vec3.
PropertyValueDesc VectorValue(std::vector<float> floats, int32_t label) {
    PropertyValueDesc v;
    v.floats = std::move(floats);
    v.label = label;
    return v;
}

class MaterialDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on a bed that did not come up.
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.Write("three.xml", ThreeSamplers);
        // The four files have the same content and differ by name alone. "missing.dds" and
        // "missing.xml" are registered as strings below but never written, which makes them the
        // names that fail to load.
        for (const char* name : {"a.dds", "b.dds", "c.dds", "d.dds"}) {
            const std::vector<uint8_t> dds = BuildDds(DdsTexture());
            bed.Write(name, std::string(dds.begin(), dds.end()));
        }
        // The string table is installed once: every text the records use is in it first.
        for (const char* text :
             {"Blending",   "DoubleFace",  "Textures",     "Shader",    "Passes",      "Values",
              "Vec3Values", "Shininess",   "unused",       "u_missing", "u_wvp",       "u_tint",
              "three.xml",  "missing.xml", "a.dds",        "b.dds",     "c.dds",       "d.dds",
              "- None -",   "missing.dds", "Additive",     "additive",  "TRANSPARENT", "Multiply",
              "ColorBurn",  "Screen",      "Substractive", "None",      "Additive2"})
            f.S(text);
        f.Install({{RenderPassType, f.S("renderpass"), 0}});
    }

    // A render-pass value of "Passes" with its keys; blending and double face are always
    // written, as the level data does.
    PropertyValueDesc Pass(std::vector<PropertyRecordDesc> keys, const std::string& blending = "",
                           int32_t doubleFace = 0) {
        // The mode travels as the label of the value; the number beside it stays 0.
        keys.push_back(Property(f.S("Blending"), 1, {IntValue(0, f.S(blending))}));
        keys.push_back(Property(f.S("DoubleFace"), 2, {IntValue(doubleFace)}));
        PropertyValueDesc value;
        value.typeId = RenderPassType;
        // A nested record hangs on a shared pointer, so copies of the value refer to the same
        // record.
        value.object = std::make_shared<EntityRecordDesc>();
        value.object->properties = std::move(keys);
        return value;
    }
    // The order of the names matters: the name at position i is meant for sampler i.
    PropertyRecordDesc Textures(const std::vector<std::string>& names) {
        std::vector<PropertyValueDesc> values;
        for (const std::string& name : names) values.push_back(IntValue(0, f.S(name)));
        return Property(f.S("Textures"), 1, values);
    }
    // A material definition of the technique with those passes, loaded.
    MaterialDef& Load(std::vector<PropertyValueDesc> passes,
                      const std::string& shader = "three.xml") {
        // Each call makes a new definition owned by the fixture, so a reference returned earlier
        // stays valid after further calls.
        auto* def = new MaterialDef;
        f.owned.emplace_back(def);
        EntityRecordDesc record;
        record.properties = {Property(f.S("Shader"), 1, {IntValue(0, f.S(shader))})};
        // An empty list leaves the key out altogether, which is how the tests get a definition
        // without "Passes".
        if (!passes.empty()) record.properties.push_back(Property(f.S("Passes"), 4, passes));
        EXPECT_TRUE(f.ReadInto(*def, record));
        def->LoadProperties();
        return *def;
    }
    // Finds the value in two steps: the first pass's parameter table gives the index for the name,
    // and the material's own values are read at that index. An undeclared name makes at() throw
    // instead of reading another slot. It needs a technique that loaded, so it can't be used on
    // the "missing.xml" definition.
    const ShaderParamValue& Uniform(const MaterialDef& def, const char* name) {
        const ShaderParameters& table =
            *def.GetMaterial().GetTechnique()->GetPass(0)->MaterialParameters();
        return def.GetMaterial().passValues[0][size_t(table.uniformIndex.at(PooledString(name)))];
    }
    // Gives one entry per sampler of the first pass, with an empty text where no texture is bound,
    // so gaps keep their position.
    static std::vector<std::string> Bound(const MaterialDef& def) {
        std::vector<std::string> names;
        for (const MaterialParameter& sampler : def.GetMaterial().passSamplers[0])
            names.push_back(sampler.texture ? sampler.texture->GetName().c_str() : "");
        return names;
    }
    // These are the names the definition noted down, whether or not a texture was found for them;
    // comparing them with Bound shows the difference.
    static std::vector<std::string> Recorded(const MaterialDef& def) {
        std::vector<std::string> names;
        for (const PooledString& name : def.GetPassTextureNames(0)) names.push_back(name.c_str());
        return names;
    }

    // Declared before the fixture so that it is destroyed after it: the definitions go first,
    // while the bed they were loaded from still exists.
    TechniqueTestBed bed;
    LevelFixture f;
};

} // namespace

TEST_F(MaterialDefTest, UserParametersAreClampedAndShininessIsAPercentage) {
    const struct {
        float shininess;
        float stored;
    } cases[] = {{0.5f, 50.0f}, {1.0f, 100.0f}, {2.0f, 128.0f}, {-0.2f, 0.0f}};
    // Binding the technique counts the first change of every value.
    const MaterialDef& bare = Load({});
    // These counts are the baseline; the checks below ask for exactly one more change where a
    // value was set and for none where it was not.
    const uint32_t shininessChanges = Uniform(bare, "Shininess").changeCount;
    const uint32_t tintChanges = Uniform(bare, "u_tint").changeCount;
    for (const auto& c : cases) {
        const int32_t shininess = f.S("Shininess");
        MaterialDef& def =
            Load({Pass({Property(f.S("Values"), 0, {Labelled(FloatValue(c.shininess), shininess)}),
                        Textures({})})});
        ASSERT_EQ(def.GetMaterial().GetPassCount(), 1u);
        const ShaderParamValue& value = Uniform(def, "Shininess");
        EXPECT_EQ(value.FloatValue(), c.stored) << c.shininess;
        EXPECT_EQ(value.changeCount, shininessChanges + 1);
        EXPECT_EQ(def.GetMaterial().id, NoMaterialId);
    }

    // Labels that set nothing: "unused", an empty one, one the pass does not declare and the
    // engine-bound matrix. A vector is clamped per component.
    MaterialDef& def = Load(
        {Pass({Property(f.S("Values"), 0,
                        {Labelled(FloatValue(3.0f), f.S("unused")), Labelled(FloatValue(4.0f), 0),
                         Labelled(FloatValue(5.0f), f.S("u_missing")),
                         Labelled(FloatValue(6.0f), f.S("u_wvp"))}),
               Property(f.S("Vec3Values"), 6,
                        {VectorValue({2.0f, 0.25f, -1.0f}, f.S("u_tint")),
                         VectorValue({0.1f, 0.1f, 0.1f}, f.S("unused"))}),
               Textures({})})});
    // 10 is the technique's own default. Had the first label been applied, 3.0 would have become
    // 300 and been clamped to 128.
    EXPECT_EQ(Uniform(def, "Shininess").FloatValue(), 10.0f);
    EXPECT_EQ(Uniform(def, "Shininess").changeCount, shininessChanges);
    const float* tint = Uniform(def, "u_tint").Floats();
    // Fatal, because the next line reads three floats through the pointer.
    ASSERT_NE(tint, nullptr);
    // 2.0 is cut to 1, 0.25 lies within the bounds and stays, and -1.0 is raised to 0. The second
    // vector, labelled "unused", leaves no trace.
    EXPECT_EQ(std::vector<float>(tint, tint + 3), (std::vector<float>{1.0f, 0.25f, 0.0f}));
    EXPECT_EQ(Uniform(def, "u_tint").changeCount, tintChanges + 1);
}

// With three samplers, two names leave the last one empty, and five names stop after the third, in
// the recorded list as well. A placeholder or a file that can't be found binds nothing, yet its
// name is still recorded and keeps its position.
TEST_F(MaterialDefTest, TexturesBindUpToTheSamplersAndPlaceholdersBindNothing) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> bound;
        std::vector<std::string> recorded;
    } cases[] = {
        {{"a.dds", "b.dds"}, {"a.dds", "b.dds", ""}, {"a.dds", "b.dds"}},
        {{"a.dds", "b.dds", "c.dds", "d.dds", "a.dds"},
         {"a.dds", "b.dds", "c.dds"},
         {"a.dds", "b.dds", "c.dds"}},
        {{"- None -", "unused", "missing.dds"},
         {"", "", ""},
         {"- None -", "unused", "missing.dds"}},
    };
    for (const auto& c : cases) {
        MaterialDef& def = Load({Pass({Textures(c.names)})});
        EXPECT_EQ(Bound(def), c.bound) << c.names.size();
        EXPECT_EQ(Recorded(def), c.recorded) << c.names.size();
    }
    // A bound texture counts the sampler's use; a second definition counts its own.
    MaterialDef& first = Load({Pass({Textures({"a.dds"})})});
    const TextureBase* texture = first.GetMaterial().passSamplers[0][0].texture;
    // Fatal, because the use count is read through this pointer next.
    ASSERT_NE(texture, nullptr);
    const int32_t uses = texture->useCount;
    Load({Pass({Textures({"a.dds"})})});
    // The count is read through the first definition's pointer after the second one loaded, so the
    // increase shows that both use one texture object.
    EXPECT_EQ(texture->useCount, uses + 1);
}

// Mode names match regardless of case but must match in full: "Additive2" is treated like "None",
// with blending off and the factors 1 and 0. Each mode runs with both double-face values to show
// that the two settings do not affect each other.
TEST_F(MaterialDefTest, BlendingModesAndDoubleFaceSetThePassRenderState) {
    const struct {
        const char* mode;
        bool blending;
        uint8_t source;
        uint8_t destination;
    } cases[] = {
        {"Additive", true, 1, 1},     {"additive", true, 1, 1},  {"TRANSPARENT", true, 6, 7},
        {"Multiply", true, 0, 2},     {"ColorBurn", true, 4, 1}, {"Screen", true, 1, 3},
        {"Substractive", true, 0, 3}, {"None", false, 1, 0},     {"", false, 1, 0},
        {"Additive2", false, 1, 0},
    };
    for (const auto& c : cases) {
        for (int32_t doubleFace : {0, 1}) {
            MaterialDef& def = Load({Pass({Textures({})}, c.mode, doubleFace)});
            const RenderStateBase* state = def.GetMaterial().GetRenderState(0);
            EXPECT_EQ(state->HasFlag(RenderStateBase::Blending), c.blending) << c.mode;
            EXPECT_EQ(state->srcColor, c.source) << c.mode;
            // One pair of factors serves colour and alpha alike.
            EXPECT_EQ(state->srcAlpha, c.source) << c.mode;
            EXPECT_EQ(state->dstColor, c.destination) << c.mode;
            EXPECT_EQ(state->dstAlpha, c.destination) << c.mode;
            // A double-faced pass must show its back faces, so culling is on just when the value
            // is 0.
            EXPECT_EQ(state->HasFlag(RenderStateBase::Culling), doubleFace == 0) << c.mode;
            EXPECT_EQ(state->key, -1);
        }
    }
}

TEST_F(MaterialDefTest, PassesBeyondTheTechniqueOrWithoutOneAreSkipped) {
    // The technique has one pass: the second render pass has nothing to fill.
    MaterialDef& def =
        Load({Pass({Textures({"a.dds"})}, "Additive"), Pass({Textures({"b.dds"})}, "Screen")});
    EXPECT_EQ(def.GetMaterial().GetPassCount(), 1u);
    // "b.dds" appears nowhere: the surplus pass neither replaces the first pass's texture nor
    // moves on to the next sampler.
    EXPECT_EQ(Bound(def), (std::vector<std::string>{"a.dds", "", ""}));
    EXPECT_TRUE(def.GetPassTextureNames(1).empty());
    // One index just past the end and one far past it: both give an empty list.
    EXPECT_TRUE(def.GetPassTextureNames(7).empty());

    // A technique that does not load leaves a material without passes.
    MaterialDef& none = Load({Pass({Textures({"a.dds"})}, "Additive")}, "missing.xml");
    // The pass record was present in the definition, but without a technique there is nothing to
    // apply it to.
    EXPECT_EQ(none.GetMaterial().GetPassCount(), 0u);
    EXPECT_TRUE(none.GetPassTextureNames(0).empty());

    // Without "Passes" the material keeps the technique's own state.
    MaterialDef& bare = Load({});
    // Fatal, since Uniform and Bound read the first pass.
    ASSERT_EQ(bare.GetMaterial().GetPassCount(), 1u);
    EXPECT_EQ(Uniform(bare, "Shininess").FloatValue(), 10.0f);
    EXPECT_EQ(Bound(bare), (std::vector<std::string>{"", "", ""}));
}
