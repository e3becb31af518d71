/*
 * Checks how names in shader parameters turn into sources of data: uniform names into a semantic
 * id with a type, and sampler names into a render target, a user sampler or a texture. The fixture
 * starts the engine's own renderer over a mounted folder, because target indices and texture files
 * come from there. An id or source is often a base plus an index, so the tests look the index up
 * or set it before building the expected number. A name that resolves to nothing must leave the
 * record as it was.
 */
#include "render/driver/UniformSemantic.h"

#include "render/driver/GLES2Renderer.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

namespace {

// The engine's own renderer over a mounted folder, so samplers can name texture files.
class SemanticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        renderer = engine.Start("Semantics");
        ASSERT_NE(renderer, nullptr);
    }
    // Stops the engine while the GL context of the bed still exists, as the fixture's members are
    // destroyed after this.
    void TearDown() override { engine.Stop(); }
    void WriteTexture(const char* name) {
        DdsTexture dds;
        dds.width = dds.height = 4;
        // Writes a real 4 by 4 texture into the mounted folder, so that resolving its name can
        // load it.
        engine.Write(name, BuildDds(dds));
    }
    // Gives -1 for a target that is not listed. Check for that before adding the index to a base,
    // or the sum would fall just below the range.
    int TargetIndex(const char* name) const {
        return renderer->IndexOfRenderTarget(PooledString(name));
    }

    GlTestBed gl{16, 16};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
};

struct UniformCase {
    const char* name;
    int32_t id;
    uint32_t type;
};

} // namespace

TEST_F(SemanticTest, UniformNamesGiveTheirIdAndTypeInAnyLetterCase) {
    // The ids are the numbers pass files and the draw path agree on, written out on purpose.
    const UniformCase cases[] = {
        {"Matrix.WorldViewProj", 18, ParamMatrix},
        {"MATRIX.WORLDVIEWPROJ", 18, ParamMatrix},
        {"matrix.world.3VEC4", 2, Param3Vec4},
        {"Matrix.World", 2, ParamMatrix},
        {"MATRIX.TEXTURE0", 5, ParamMatrix},
        {"matrix.Texture7", 12, ParamMatrix},
        {"Matrix.Texture0.2vec3", 5, Param2Vec3},
        {"matrix.texture7.2VEC3", 12, Param2Vec3},
        {"matrix.worldit.3vec4", 14, Param3Vec4},
        {"matrix.VIEWPROJI", 25, ParamMatrix},
        {"Camera.Position", 28, ParamVec3},
        {"camera.DISTANCE", 30, ParamFloat},
        {"DLight.Count", 33, ParamInt},
        {"plight.Attenuation", 45, ParamVec3},
        {"day.lumicorrection", 52, ParamVec3},
        {"FOG.COLOR", 56, ParamVec3},
        {"fog.RangeI", 60, ParamFloat},
        {"Material.Color", 66, ParamVec4},
        {"mesh.RimLightColor", 73, ParamVec3},
        {"Shader.LOD", 76, ParamInt},
        {"Driver.Viewport", 79, ParamVec4},
        {"driver.VIEWPORTRATIO", 80, ParamVec2},
        {"Matrix.Proj2D", 81, ParamMatrix},
        {"matrix.PROJ2D.2vec3", 81, Param2Vec3},
        {"driver.FracTime", 84, ParamFloat},
        // Every "$" name the index lacks is the fallback user parameter.
        {"$", 1087, ParamFloat},
        {"$anything", 1087, ParamFloat},
    };
    for (const UniformCase& entry : cases) {
        // A new value per row, so that its type and id can only come from this call.
        ShaderParamValue value;
        ASSERT_TRUE(renderer->GetUniformSemantic(value, PooledString(entry.name))) << entry.name;
        EXPECT_EQ(value.semantic, entry.id) << entry.name;
        EXPECT_TRUE(value.isSemantic) << entry.name;
        EXPECT_EQ(value.Type(), entry.type) << entry.name;
    }
}

TEST_F(SemanticTest, NamesWithoutASemanticLeaveTheValueUntouched) {
    // Near misses: texture matrices end at 7, they take ".2vec3" and not ".3vec4", the world
    // matrix the other way round, and a trailing space is not trimmed. A target ratio needs the
    // dot and a listed target after it.
    const char* names[] = {"",
                           "camera.vision",
                           "Camera.Coloring",
                           "matrix.texture8",
                           "matrix.texture0.3vec4",
                           "matrix.world.2vec3",
                           "fog",
                           "fog.color ",
                           "0.5 0.5 0.5",
                           "rendertargetratio",
                           "rendertargetratio.",
                           "rendertargetratio.nowhere",
                           "rendertargetratio_effect0"};
    for (const char* name : names) {
        ShaderParamValue value;
        // Type, data and id are set to recognisable values first, so a partial write before the
        // failure would show.
        value.SetType(ParamVec3);
        value.SetVec3(1, 2, 3);
        value.semantic = 7;
        EXPECT_FALSE(renderer->GetUniformSemantic(value, PooledString(name))) << name;
        EXPECT_EQ(value.semantic, 7) << name;
        EXPECT_FALSE(value.isSemantic) << name;
        EXPECT_EQ(value.Type(), ParamVec3) << name;
        EXPECT_FLOAT_EQ(value.Floats()[2], 3.0f) << name;
    }
}

TEST_F(SemanticTest, RenderTargetRatiosAndUserParametersCountFromTheirBase) {
    const int effect0 = TargetIndex("_effect0");
    const int first = TargetIndex("default");
    ASSERT_GE(effect0, 0);
    ASSERT_GE(first, 0);
    renderer->userParamIndex[PooledString("Gloss")] = 1;
    // The new value takes slot 1, matching the index registered above. Slot 0 is the float
    // fallback that unknown "$" names receive, as "$glossy" shows.
    renderer->userParamValues.emplace_back().SetType(ParamVec4);
    const UniformCase cases[] = {
        {"RENDERTARGETRATIO._effect0", SemanticRenderTargetRatio0 + effect0, ParamVec2},
        {"RenderTargetRatio._EFFECT0", SemanticRenderTargetRatio0 + effect0, ParamVec2},
        {"rendertargetratio.default", SemanticRenderTargetRatio0 + first, ParamVec2},
        {"$gloss", SemanticUserParam0 + 1, ParamVec4},
        {"$GLOSS", SemanticUserParam0 + 1, ParamVec4},
        {"$glossy", SemanticUserParam0, ParamFloat},
    };
    for (const UniformCase& entry : cases) {
        ShaderParamValue value;
        ASSERT_TRUE(renderer->GetUniformSemantic(value, PooledString(entry.name))) << entry.name;
        EXPECT_EQ(value.semantic, entry.id) << entry.name;
        EXPECT_EQ(value.Type(), entry.type) << entry.name;
    }
}

TEST_F(SemanticTest, ASemanticOfTheValuesOwnTypeKeepsItsData) {
    ShaderParamValue value;
    value.SetType(ParamVec3);
    value.SetVec3(0.25f, 0.5f, 0.75f);
    // The semantic is a vec3 like the value, so the data stays. The next one is a float, and
    // changing the type resets the data to 0.
    ASSERT_TRUE(renderer->GetUniformSemantic(value, PooledString("fog.color")));
    EXPECT_FLOAT_EQ(value.Floats()[1], 0.5f);
    ASSERT_TRUE(renderer->GetUniformSemantic(value, PooledString("fog.start")));
    EXPECT_EQ(value.Type(), ParamFloat);
    EXPECT_FLOAT_EQ(value.FloatValue(), 0.0f);
}

TEST_F(SemanticTest, ValueTextsThatNameNoSemanticAreParsedAsNumbers) {
    struct Case {
        const char* valueText;
        uint32_t declaredType;
        int32_t semantic; // 0: a plain value of the declared type
        uint32_t type;
    };
    // A value text is tried as a semantic first. If it is one, its type replaces the declared
    // type: "Fog.Color" turns a float into a vec3 with id 56. Otherwise the declared type stays.
    const Case cases[] = {
        {"camera.vision", ParamVec3, 0, ParamVec3},
        {"0.5", ParamFloat, 0, ParamFloat},
        {"Fog.Color", ParamFloat, 56, ParamVec3},
    };
    for (const Case& entry : cases) {
        ShaderParamValue value;
        value.SetType(entry.declaredType);
        value.ParseText(renderer, PooledString(entry.valueText), "0", "1");
        EXPECT_EQ(value.isSemantic, entry.semantic != 0) << entry.valueText;
        EXPECT_EQ(value.semantic, entry.semantic) << entry.valueText;
        EXPECT_EQ(value.Type(), entry.type) << entry.valueText;
    }
}

TEST_F(SemanticTest, SamplersNameTargetsDepthTexturesAndUserSamplers) {
    const int effect1 = TargetIndex("_effect1");
    ASSERT_GE(effect1, 0);
    // The name is mapped to user sampler 2, so "$shadow" must give the base plus 2.
    renderer->userSamplerIndex[PooledString("Shadow")] = 2;
    struct Case {
        const char* name;
        uint32_t source;
    };
    // A bare target name selects its colour texture, and "#" in front of it selects the depth of
    // the same target.
    const Case cases[] = {
        {"_effect1", SamplerTargetColor + uint32_t(effect1)},
        {"_EFFECT1", SamplerTargetColor + uint32_t(effect1)},
        {"#_effect1", SamplerTargetDepth + uint32_t(effect1)},
        {"$shadow", SamplerUserSampler + 2},
    };
    for (const Case& entry : cases) {
        ShaderSampler record;
        // Goes through the free function, which finds the running renderer by itself.
        ASSERT_TRUE(RenderResolveParameter(record, PooledString(entry.name))) << entry.name;
        EXPECT_TRUE(record.resolved) << entry.name;
        EXPECT_EQ(record.source, entry.source) << entry.name;
    }
    // None of these names is a texture file, so the texture list stays empty.
    EXPECT_TRUE(renderer->samplerTextures.empty());
}

TEST_F(SemanticTest, SamplersWithoutASourceStayUnresolved) {
    // One leading "#" is taken off for the target lookup, so "##_effect1" does not reach
    // "_effect1". It and "#_effect9" are then tried as texture names, and no such files exist.
    const char* names[] = {"", "$", "$unknown", "#", "missing.dds", "#_effect9", "##_effect1"};
    for (const char* name : names) {
        ShaderSampler record;
        // A preset source shows that a failed lookup writes nothing to the record.
        record.source = 5;
        EXPECT_FALSE(renderer->ResolveParameter(record, PooledString(name))) << name;
        EXPECT_FALSE(record.resolved) << name;
        EXPECT_EQ(record.source, 5u) << name;
    }
    // A texture that cannot be loaded must not leave an entry behind, since later entries are
    // addressed by position.
    EXPECT_TRUE(renderer->samplerTextures.empty());
}

TEST_F(SemanticTest, TexturesJoinTheTextureListOnceAndHoldOneUse) {
    WriteTexture("stone.dds");
    WriteTexture("#flat.dds");
    ShaderSampler first;
    ASSERT_TRUE(renderer->ResolveParameter(first, PooledString("stone.dds")));
    EXPECT_EQ(first.source, SamplerTextureList + 0);
    ASSERT_EQ(renderer->samplerTextures.size(), 1u);
    TextureBase* stone = renderer->samplerTextures[0];
    EXPECT_EQ(stone->useCount, 1);

    ShaderSampler again;
    // The other spelling finds the same entry, at index 0. The use is held by the list and not by
    // each sampler, so the count stays at 1.
    ASSERT_TRUE(renderer->ResolveParameter(again, PooledString("STONE.dds")));
    EXPECT_TRUE(again.resolved);
    EXPECT_EQ(again.source, SamplerTextureList + 0);
    EXPECT_EQ(renderer->samplerTextures.size(), 1u);
    EXPECT_EQ(stone->useCount, 1);

    // A "#" name that is no target is a texture name, "#" included.
    ShaderSampler flat;
    ASSERT_TRUE(renderer->ResolveParameter(flat, PooledString("#flat.dds")));
    EXPECT_EQ(flat.source, SamplerTextureList + 1);
    ASSERT_EQ(renderer->samplerTextures.size(), 2u);
    EXPECT_STREQ(renderer->samplerTextures[1]->GetName().c_str(), "#flat.dds");

    // Shutting the renderer down gives the uses back, so the manager can let the textures go.
    renderer->Shutdown();
    EXPECT_TRUE(renderer->samplerTextures.empty());
    // The pointer may still be read here, because the manager keeps an unused texture until
    // RemoveUnreferenced runs. After that call it must not be touched.
    EXPECT_EQ(stone->useCount, 0);
    const size_t entries = TextureManager::GetInstance()->EntryCount();
    TextureManager::GetInstance()->RemoveUnreferenced();
    // The two entries that go are "stone.dds" and "#flat.dds".
    EXPECT_EQ(TextureManager::GetInstance()->EntryCount(), entries - 2);
}

// Uses no fixture on purpose: with no renderer running, the free function reports failure and
// leaves the record unresolved.
TEST(RenderResolveParameterTest, WithoutARendererNothingResolves) {
    ShaderSampler record;
    EXPECT_FALSE(RenderResolveParameter(record, PooledString("_effect0")));
    EXPECT_FALSE(record.resolved);
}
