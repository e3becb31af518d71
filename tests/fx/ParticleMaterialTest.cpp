/*
 * Checks how a template's pass settings end up in the material of an emitter's definition. A small
 * technique with one pass, one sampler and one uniform is loaded into the test bed, and PassAfter
 * reads a template that refers to it by name. Tests look at the render state it returns, or at the
 * shader values through lastMaterial, which the same call sets. Names go through one string table,
 * so the fixture has to fill its first entry before any other.
 */
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "render/driver/RenderStateBase.h"
#include "tests/fx/ParticleRecords.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One pass with one sampler; its render state blends nothing until the template says so.
constexpr const char* QuadTechnique = R"(<technique name='Quad'><pass name="p">
  <uniforms><var name="u_glow" type="float" val="0.5"/></uniforms>
  <samplers><var name="s_base"/></samplers>
  <shader>
    <vshader><![CDATA[attribute vec4 a_position;
void main() { gl_Position = a_position; }]]></vshader>
    <fshader><![CDATA[precision mediump float;
uniform sampler2D s_base;
uniform float u_glow;
void main() { gl_FragColor = texture2D(s_base, vec2(0.5)) * u_glow; }]]></fshader>
  </shader></pass></technique>)";

// The template's strings: 0 the pool's name, then the names the blocks carry.
struct Names {
    LevelStringTable table;
    // Blocks refer to strings by index, so the table given to ReadTemplate must be the one these
    // indices came from.
    int32_t Of(const char* text) { return table.Index(text); }
};

PropertyValueDesc Number(float number) {
    PropertyValueDesc value;
    value.number = number;
    return value;
}

class ParticleMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        ASSERT_NE(bed.Load("quad.xml", QuadTechnique), nullptr);
        // The first string entered, so it takes index 0, the place of the pool's name.
        names.Of("Sparks");
    }
    // Runs before the fixture's members are destroyed, so the cache is emptied while the test bed
    // still exists.
    void TearDown() override { ClearMaterialCache(); }

    // The render state of pass 0 after reading a template with that blend and double face.
    const RenderStateBase& PassAfter(const char* blend, float doubleFace, uint16_t passes = 1,
                                     float glow = 1.0f) {
        // Describes more than the technique has: two textures for its one sampler, and as many
        // passes as asked for. The material must still come out with one pass.
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        emitter.technique.values = {Carrying(names.Of("quad.xml"))};
        emitter.passes.resize(passes);
        for (ParticlePassDesc& pass : emitter.passes) {
            pass.textures.values = {Carrying(names.Of("unused")), Carrying(names.Of("extra"))};
            pass.blend.values = {Carrying(names.Of(blend))};
            pass.doubleFace.values = {Number(doubleFace)};
            PropertyValueDesc parameter = Number(glow);
            parameter.label = names.Of("u_glow");
            PropertyValueDesc unknown = Number(glow);
            unknown.label = names.Of("u_missing");
            // The unknown name comes first, which shows that skipping it does not stop the known
            // parameter after it from being read.
            pass.parameters.values = {unknown, parameter};
        }
        // Kept until the test ends, because the returned state and lastMaterial point into this
        // pool's template.
        pools.push_back(std::make_unique<ParticleEffectPool>());
        EXPECT_TRUE(ReadTemplate(*pools.back(), TemplateOf({emitter}), names.table));
        const Material& material = pools.back()->GetTemplate().GetEmitters()[0]->def->material;
        EXPECT_EQ(material.GetPassCount(), 1u);
        lastMaterial = &material;
        return *material.GetRenderState(0);
    }

    TechniqueTestBed bed;
    Names names;
    std::vector<std::unique_ptr<ParticleEffectPool>> pools;
    const Material* lastMaterial = nullptr;
};

TEST_F(ParticleMaterialTest, BlendNamesSetTheFactorsInAnyLetterCase) {
    // One pair of factors serves colour and alpha alike, for example 6 and 7 for Transparent. The
    // last two names leave blending off, with the factors at 1 and 0.
    const struct {
        const char* name;
        bool blending;
        uint8_t source, destination;
    } cases[] = {
        {"additive", true, 1, 1},  {"Transparent", true, 6, 7}, {"MULTIPLY", true, 0, 2},
        {"ColorBurn", true, 4, 1}, {"Screen", true, 1, 3},      {"Substractive", true, 0, 3},
        {"Blending", false, 1, 0}, {"- None -", false, 1, 0},
    };
    for (const auto& c : cases) {
        const RenderStateBase& state = PassAfter(c.name, 1.0f);
        EXPECT_EQ(state.HasFlag(RenderStateBase::Blending), c.blending) << c.name;
        EXPECT_EQ(state.srcColor, c.source) << c.name;
        EXPECT_EQ(state.srcAlpha, c.source) << c.name;
        EXPECT_EQ(state.dstColor, c.destination) << c.name;
        EXPECT_EQ(state.dstAlpha, c.destination) << c.name;
    }
}

TEST_F(ParticleMaterialTest, DoubleFaceBelowOneKeepsThePassOneSided) {
    // The limit is 1 itself: 0.5 and even -3 keep culling on, while 1 and 2 turn it off.
    const struct {
        float value;
        bool culling;
    } cases[] = {{0.5f, true}, {-3.0f, true}, {1.0f, false}, {2.0f, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PassAfter("Additive", c.value).HasFlag(RenderStateBase::Culling), c.culling)
            << c.value;
    }
}

TEST_F(ParticleMaterialTest, PassesAndSamplersBeyondTheTechniquesAreReadAndIgnored) {
    // Two passes and two samplers for a technique of one pass with one sampler: the record is
    // still read to its end.
    const RenderStateBase& state = PassAfter("Additive", 0.0f, 2);
    // The first pass record takes effect although a second one, with no pass to go to, follows it.
    EXPECT_TRUE(state.HasFlag(RenderStateBase::Blending));
}

TEST_F(ParticleMaterialTest, ParametersAreClampedToTheirRangeAndUnknownNamesIgnored) {
    const struct {
        float written, stored;
    } cases[] = {{1.5f, 1.5f}, {-1.0f, -1.0f}, {1e9f, ParamFloatMax}}; // a float's range
    for (const auto& c : cases) {
        PassAfter("Additive", 1.0f, 1, c.written);
        const std::vector<ShaderParamValue>& values = lastMaterial->passValues.at(0);
        // Without this flag the test would pass even if the loop skipped every value.
        bool found = false;
        for (const ShaderParamValue& value : values) {
            // Leaves only plain floats, which here means u_glow; values tied to a semantic do not
            // come from the template.
            if (value.Type() != ParamFloat || value.isSemantic) continue;
            EXPECT_EQ(value.FloatValue(), c.stored) << c.written;
            // Writing the parameter must also mark it as changed, not just store the number.
            EXPECT_GT(value.changeCount, 0u);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

// A parameter that is no number leaves the technique's value.
TEST_F(ParticleMaterialTest, ParametersThatAreNoNumberAreRefused) {
    for (float written : {NAN, INFINITY, -INFINITY}) {
        PassAfter("Additive", 1.0f, 1, written);
        bool found = false;
        for (const ShaderParamValue& value : lastMaterial->passValues.at(0)) {
            if (value.Type() != ParamFloat || value.isSemantic) continue;
            // 0.5 is the val the technique gives u_glow, so the refused number has replaced
            // nothing.
            EXPECT_EQ(value.FloatValue(), 0.5f) << written;
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
