/*
 * Loads small techniques from XML and checks what their first pass kept: type, target, inputs,
 * detail levels, render state and version. Each test goes through PassOf, which wraps a pass
 * element in a technique and has the test bed load it. Inputs are split over two tables: those
 * whose source is known at load time go to the bound one, the uniforms and samplers left open to
 * the material's.
 */
#include "render/effects/ShaderPass.h"

#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderTargetBase.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShaderPassTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a bed that did
    // not start.
    void SetUp() override { ASSERT_TRUE(bed.IsValid()) << bed.Error(); }
    // The first pass of a technique made of the pass element.
    ShaderPass* PassOf(const std::string& pass) {
        // Every call writes a file of its own, pass0.xml, then pass1.xml, so a test can hold
        // several passes without one replacing another.
        const std::string name = "pass" + std::to_string(count++) + ".xml";
        Technique* technique = bed.Load(name, "<technique name='T'>" + pass + "</technique>");
        // ASSERT_ macros need a function that returns void, so a failed load comes back as null
        // and the caller has to assert on it.
        return technique ? technique->GetPass(0) : nullptr;
    }

    TechniqueTestBed bed;
    int count = 0;
};

} // namespace

TEST_F(ShaderPassTest, TypeAndTargetFollowTheElement) {
    struct Case {
        const char* pass;
        bool fullScreen;
        const char* target; // null: no target
    };
    // The type must match as a whole word in any letter case. Without a rendertarget element the
    // pass uses "default", but an element with an unknown or absent name gives no target at all:
    // there is no fall back.
    const Case cases[] = {
        {"<pass name='a' type='AUTO'/>", true, "default"},
        {"<pass name='a' type='autos'/>", false, "default"},
        {"<pass name='a'><rendertarget val='previous'/></pass>", false, "previous"},
        {"<pass name='a'><rendertarget val='nowhere'/></pass>", false, nullptr},
        {"<pass name='a'><rendertarget/></pass>", false, nullptr},
    };
    for (const Case& c : cases) {
        ShaderPass* pass = PassOf(c.pass);
        ASSERT_NE(pass, nullptr) << c.pass;
        EXPECT_STREQ(pass->GetName().c_str(), "a");
        EXPECT_EQ(pass->IsFullScreen(), c.fullScreen) << c.pass;
        RenderTargetBase* target = pass->GetRenderTarget();
        if (c.target) {
            ASSERT_NE(target, nullptr) << c.pass;
            EXPECT_STREQ(target->name.c_str(), c.target) << c.pass;
        } else {
            EXPECT_EQ(target, nullptr) << c.pass;
        }
    }
}

TEST_F(ShaderPassTest, InputsGoToTheMaterialOrTheBoundTable) {
    ShaderPass* pass = PassOf(R"(<pass name="p">
      <uniforms>
        <var name="u_wvp" val="matrix.worldviewproj"/>
        <var name="u_scale" type="float" val="0.5" min="0" max="2"/>
        <var name="u_plain"/>
        <var name="u_vision" val="camera.vision"/>
        <var type="float" val="1"/>
      </uniforms>
      <attributes>
        <var name="a_position" val="mesh.positions"/>
        <var name="a_uv" val="mesh.uv1"/>
        <var name="a_odd" val="mesh.uv8"/>
        <var name="a_none"/>
      </attributes>
      <samplers>
        <var name="s_base"/>
        <var name="s_previous" val="previous"/>
        <var val="previous"/>
      </samplers>
    </pass>)");
    ASSERT_NE(pass, nullptr);
    const ShaderParameters& material = *pass->MaterialParameters();
    const ShaderParameters& bound = *pass->BoundParameters();

    // Of the five uniforms one has a known semantic and is bound, three go to the material, and
    // the one without a name is dropped.
    ASSERT_EQ(bound.uniformNames.size(), 1u);
    EXPECT_STREQ(bound.uniformNames[0].c_str(), "u_wvp");
    EXPECT_EQ(bound.uniformValues[0].semantic, 18);
    ASSERT_EQ(material.uniformNames.size(), 3u);
    const ShaderParamValue& scale = material.uniformValues[0];
    EXPECT_EQ(scale.Type(), uint32_t(ParamFloat));
    EXPECT_EQ(scale.FloatValue(), 0.5f);
    // With neither type nor value the uniform is still listed, as an untyped entry.
    EXPECT_EQ(material.uniformValues[1].Type(), uint32_t(ParamUntyped));
    EXPECT_FALSE(material.uniformValues[2].isSemantic); // camera.vision is no semantic

    ASSERT_EQ(bound.attributes.size(), 3u); // the one without a stream is skipped
    EXPECT_EQ(bound.attributes[0].semantic, uint32_t(AttribPositions));
    EXPECT_EQ(bound.attributes[1].semantic, uint32_t(AttribUv0 + 1));
    // The stream "mesh.uv8" is past the last one, uv7, yet the attribute is kept, with the
    // semantic a fresh record has.
    EXPECT_EQ(bound.attributes[2].semantic, uint32_t(AttribPositions));

    ASSERT_EQ(material.samplerNames.size(), 1u);
    EXPECT_STREQ(material.samplerNames[0].c_str(), "s_base");
    ASSERT_EQ(bound.samplerNames.size(), 1u);
    EXPECT_TRUE(bound.samplers[0].resolved);
    // A sampler that names a render target stores the target's index on top of SamplerTargetColor,
    // so the expected number follows the renderer's target list.
    EXPECT_EQ(bound.samplers[0].source,
              SamplerTargetColor +
                  uint32_t(bed.renderer->IndexOfRenderTarget(PooledString("previous"))));
}

TEST_F(ShaderPassTest, LevelOfDetailCountsTheThresholdsBelowTheDistance) {
    ShaderPass* pass = PassOf(R"(<pass name="p"><lods>
      <lod distance="10"/><lod distance="20"/><lod distance="40"/></lods></pass>)");
    ASSERT_NE(pass, nullptr);
    // The comparison is strict: at 20 only the threshold 10 lies below, giving level 1, while 25
    // has passed 10 and 20 and gives 2.
    const struct {
        float distance;
        int32_t level;
    } cases[] = {{5, 0}, {15, 1}, {20, 1}, {25, 2}, {100, 3}};
    for (const auto& c : cases) EXPECT_EQ(pass->LodLevel(c.distance), c.level) << c.distance;

    ShaderPass* none = PassOf("<pass name='p'/>");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->LodLevel(1000.0f), 0);
    // A lod without a distance is stored as 0 and not skipped, so any distance above 0 is already
    // level 1.
    ShaderPass* zero = PassOf("<pass name='p'><lods><lod/></lods></pass>");
    ASSERT_NE(zero, nullptr);
    ASSERT_EQ(zero->LodDistances().size(), 1u);
    EXPECT_EQ(zero->LodDistances()[0], 0.0f);
    EXPECT_EQ(zero->LodLevel(0.5f), 1);
}

TEST_F(ShaderPassTest, ARenderStateIsReadAndAnotherVersionLeavesThePassEmpty) {
    ShaderPass* blended =
        PassOf(R"(<pass name="p"><renderstate><blending val="true"/></renderstate></pass>)");
    ASSERT_NE(blended, nullptr);
    ASSERT_NE(blended->GetRenderState(), nullptr);
    EXPECT_TRUE(blended->GetRenderState()->HasFlag(RenderStateBase::Blending));

    // The name, the type and the uniform are there to be ignored: with version 101 none of them is
    // read. The pass and its program object still exist, so callers get no null, but the base
    // program cannot be drawn.
    ShaderPass* future = PassOf(
        R"(<pass version="101" name="p" type="auto"><uniforms><var name="u"/></uniforms></pass>)");
    ASSERT_NE(future, nullptr);
    EXPECT_STREQ(future->GetName().c_str(), "");
    EXPECT_FALSE(future->IsFullScreen());
    EXPECT_TRUE(future->MaterialParameters()->uniformNames.empty());
    ASSERT_NE(future->Program(), nullptr);
    EXPECT_FALSE(future->Program()->BaseProgram()->IsDrawable());
}
