// A frame through the render queue on Mesa: techniques written into a mounted folder, materials
// bound to them, items submitted and flushed, pixels and GL call counts read back.
#include "app/game/GS_Interrupt.h"
#include "engine/core/Vec3.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Material.h"
#include "render/driver/PostEffect.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderTarget.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "scene/graph/LightDescription.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Width and height of the square viewport in pixels. The tests read x = 4 for the left half, x =
// 28 for the right half and 16 for the middle.
constexpr int Side = 32;

// A technique drawing the material colour over its geometry, with the given render state.
std::string FlatTechnique(const std::string& state) {
    // The extra state lands after the three defaults inside renderstate, so a caller can add
    // blending or an alpha test without repeating the rest. With culling and the depth test off,
    // neither the winding of the strip nor z hides anything: draw order decides.
    return R"(<technique name="Flat"><pass name="p">
      <uniforms><var name="u_wvp" val="matrix.worldViewProj"/><var name="u_color" val="material.color"/></uniforms>
      <attributes><var name="a_position" val="mesh.positions"/></attributes>
      <renderstate><culling val="false"/><depthTest val="false"/><depthWrite val="false"/>)" +
           state + R"(</renderstate>
      <shader><vshader>attribute vec4 a_position; uniform mat4 u_wvp;
        void main() { gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
      <fshader>precision mediump float; uniform vec4 u_color; void main() { gl_FragColor = u_color; }</fshader>
      </shader></pass></technique>)";
}

// The texture of its material's first sampler over its geometry.
const char* const Textured = R"(<technique name="Textured"><pass name="p">
  <uniforms><var name="u_wvp" val="matrix.worldViewProj"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/><var name="a_uv" val="mesh.uv0"/></attributes>
  <samplers><var name="s_texture"/></samplers>
  <renderstate><culling val="false"/><depthTest val="false"/></renderstate>
  <shader><vshader>attribute vec4 a_position; attribute vec2 a_uv; uniform mat4 u_wvp; varying vec2 v_uv;
    void main() { v_uv = a_uv; gl_Position = u_wvp * vec4(a_position.xyz, 1.0); }</vshader>
  <fshader>precision mediump float; uniform sampler2D s_texture; varying vec2 v_uv;
    void main() { gl_FragColor = texture2D(s_texture, v_uv); }</fshader>
  </shader></pass></technique>)";

// A full-screen effect: what the previous target holds plus the material's own amount.
const char* const AddEffect = R"(<technique name="Add"><pass name="p" type="auto">
  <uniforms><var name="u_add" type="vec4" val="0 0 0 0"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/><var name="a_uv" val="mesh.uv0"/></attributes>
  <samplers><var name="s_previous" val="previous"/></samplers>
  <renderstate><culling val="false"/><depthTest val="false"/></renderstate>
  <shader><vshader>attribute vec4 a_position; attribute vec2 a_uv; varying vec2 v_uv;
    void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }</vshader>
  <fshader>precision mediump float; uniform sampler2D s_previous; uniform vec4 u_add; varying vec2 v_uv;
    void main() { gl_FragColor = texture2D(s_previous, v_uv) + u_add; }</fshader>
  </shader></pass></technique>)";

// Red by the fraction of the shader clock's seconds.
const char* const ClockTechnique = R"(<technique name="Clock"><pass name="p">
  <uniforms><var name="u_fraction" val="driver.fractime"/></uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <renderstate><culling val="false"/><depthTest val="false"/></renderstate>
  <shader><vshader>attribute vec4 a_position; void main() { gl_Position = a_position; }</vshader>
  <fshader>precision mediump float; uniform float u_fraction;
    void main() { gl_FragColor = vec4(u_fraction, 0.0, 0.0, 1.0); }</fshader>
  </shader></pass></technique>)";

// Positions in clip space (x y z w per vertex), drawn as a strip.
const float FullQuad[16] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
// x from -1 to 0 is pixels 0 to 15 of the 32, and x from 0 to 1 below is 16 to 31, so the halves
// share no pixel.
const float LeftHalf[16] = {-1, -1, 0, 1, 0, -1, 0, 1, -1, 1, 0, 1, 0, 1, 0, 1};
const float RightHalf[16] = {0, -1, 0, 1, 1, -1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
const float QuadUv[8] = {0, 0, 1, 0, 0, 1, 1, 1};

// Gives each test a working renderer, a folder of small techniques and a green texture, and owns
// what the test builds. The helpers are used in one order: a material by technique name, a quad,
// an item joining the two, then a frame. The lists hold pointers, so references handed out stay
// valid while the lists grow.
class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        renderer = bed.renderer;
        renderer->SetViewport({0, 0, Side, Side});
        bed.Write("opaque.xml", FlatTechnique(""));
        bed.Write("tested.xml", FlatTechnique(R"(<alphaTest val="true" ref="0.5"/>)"));
        bed.Write("blended.xml",
                  FlatTechnique(R"(<blending val="true" src="srcAlpha" dst="invSrcAlpha"/>)"));
        bed.Write("textured.xml", Textured);
        bed.Write("add.xml", AddEffect);
        bed.Write("clock.xml", ClockTechnique);
        DdsTexture green;
        green.levelColours = {Rgba8{0, 255, 0, 255}};
        const std::vector<uint8_t> dds = BuildDds(green);
        // The bytes go in by range because a DDS file holds zero bytes, at which a C string would
        // end.
        bed.Write("green.dds", std::string(dds.begin(), dds.end()));
    }
    void TearDown() override {
        // Items were given plain pointers to geometry and materials, so they go first. All three
        // lists are emptied while the bed is still alive, as it is destroyed only with the
        // fixture.
        items.clear();
        geometry.clear();
        materials.clear();
    }

    // Builds a four-vertex strip. The mask names the arrays that are supplied, and counts,
    // topology and arrays are all set before Build. The fixture's list takes ownership; the
    // returned pointer lets several items share one buffer.
    GeometryBuffer* Quad(const float* positions, bool withUv = false) {
        GeometryBuffer* g = renderer->CreateGeometryBuffer(1, 0, 0, 1, 0);
        g->attributeMask =
            GeometryBuffer::Positions | (withUv ? uint32_t(GeometryBuffer::TexCoords0) : 0u);
        g->vertexCount = 4;
        g->drawCount = 4;
        g->topology = GeometryBuffer::Strip;
        g->SetPositions(positions);
        if (withUv) g->SetTexCoords(0, QuadUv);
        g->Build();
        geometry.emplace_back(g);
        return g;
    }
    // The colour is packed as alpha, red, green, blue from the high byte: 0x80FF0000 is red at
    // alpha 128. The technique name may leave out the extension, so opaque finds opaque.xml.
    Material& MaterialOf(const char* technique, uint32_t colour = 0xFFFFFFFFu) {
        auto& m = materials.emplace_back(std::make_unique<Material>());
        m->SetTechniqueByName(PooledString(technique));
        m->color = colour;
        return *m;
    }
    // Material and geometry are borrowed and must outlive the item. For blended items z sets the
    // sorting distance: -10 is drawn before -5.
    RenderItem& Item(Material& material, GeometryBuffer* g, float z = 0.0f) {
        auto& item = items.emplace_back(renderer->CreateRenderItem());
        item->SetMaterial(&material);
        item->SetGeometry(g);
        item->SetPosition({0, 0, z});
        return *item;
    }
    // The frame: an opaque textured background, an alpha-tested item on the left half, and
    // blended items on the right half, red at distance 5 and blue at 10.
    void BuildFrame() {
        Material& textured = MaterialOf("textured");
        // A failed ASSERT returns from the function it stands in, so it ends BuildFrame and not
        // the test that called it.
        ASSERT_EQ(textured.GetPassCount(), 1u);
        ASSERT_EQ(textured.passSamplers[0].size(), 1u);
        textured.passSamplers[0][0].SetTexture(
            TextureManager::GetInstance()->GetTexture(PooledString("green.dds")));
        ASSERT_NE(textured.passSamplers[0][0].texture, nullptr);
        Item(textured, Quad(FullQuad, true));
        Item(MaterialOf("tested", 0xFFFFFFFFu), Quad(LeftHalf));
        GeometryBuffer* right = Quad(RightHalf);
        // Red is submitted before blue, the reverse of the order wanted. Over green, blue first
        // gives (0, 127, 128) and red on top (128, 63, 64); drawn as submitted the result would be
        // near (64, 63, 128), so the pixel shows whether the queue sorted.
        Item(MaterialOf("blended", 0x80FF0000u), right, -5.0f);
        Item(MaterialOf("blended", 0x800000FFu), right, -10.0f);
    }
    void DrawFrame() {
        renderer->BeginFrame();
        for (auto& item : items) renderer->Submit(item.get());
        renderer->FlushQueue();
        renderer->EndFrame();
    }

    TechniqueTestBed bed{};
    GLES2Renderer* renderer = nullptr;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<GeometryBuffer>> geometry;
    std::vector<std::unique_ptr<RenderItem>> items;
};

} // namespace

TEST_F(RenderQueueTest, AFrameDrawsOpaqueThenTestedThenBlendedFarToNear) {
    BuildFrame();
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(4, 16), {255, 255, 255, 255}));
    // Far blue over green first, then near red: red 0.5, green 0.25, blue 0.25.
    EXPECT_TRUE(Near(ReadPixel(28, 16), {128, 64, 64, AnyAlpha}, 8));
    EXPECT_EQ(renderer->GetDrawCallCount(), 4u);
    EXPECT_EQ(renderer->GetTriangleCount(), 4u); // 4 vertices / 3 per item
    for (auto& item : items) EXPECT_FALSE(item->queued);

    // The same frame again sends only the per-item matrices and the colours that alternate
    // on the program the two blended items share.
    GLApi::ResetCounts();
    DrawFrame();
    EXPECT_EQ(GLApi::Count(GLApi::kUniformMatrix4fv), 4u);
    // The shared program still holds red from the end of the first frame, so blue is sent and then
    // red again. The tested item has a program of its own that still holds white, which costs no
    // call.
    EXPECT_EQ(GLApi::Count(GLApi::kUniform4fv), 2u);
    EXPECT_EQ(GLApi::Count(GLApi::kUniform1i), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kUniform3fv), 0u);
    EXPECT_EQ(GLApi::Count(GLApi::kUseProgram), 4u); // opaque, tested, blended, then none
    EXPECT_TRUE(Near(ReadPixel(28, 16), {128, 64, 64, AnyAlpha}, 8));
}

TEST_F(RenderQueueTest, VertexArraysStayEnabledFromDrawToDrawAndUnreadOnesGoOff) {
    BuildFrame();
    DrawFrame();
    // Asks OpenGL itself, not the cache, so a cache that has lost track of the real state is
    // caught.
    auto enabled = [](GLuint location) {
        GLint on = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    // Positions (location 0) stay on; the textured background's coordinates went off for the
    // items that do not read them.
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(1));

    // Again: a frame starts from what it cannot know, so the background enables both arrays
    // once; the coordinates go off after it, and positions are pointed once per buffer (the
    // blended items share one) and never enabled again.
    GLApi::ResetCounts();
    DrawFrame();
    EXPECT_EQ(GLApi::Count(GLApi::kEnableVertexAttribArray), 2u);
    EXPECT_EQ(GLApi::Count(GLApi::kDisableVertexAttribArray), 1u);
    // Two pointers for the background's positions and coordinates, one for the left half and one
    // for the buffer the right half's items share.
    EXPECT_EQ(GLApi::Count(GLApi::kVertexAttribPointer), 4u);
    EXPECT_TRUE(Near(ReadPixel(4, 16), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(ReadPixel(28, 16), {128, 64, 64, AnyAlpha}, 8));

    // State set around the cache is sent again once the cache is told to forget.
    glDisableVertexAttribArray(0);
    GpuStateCache::ResetApplied();
    DrawFrame();
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(Near(ReadPixel(4, 16), {255, 255, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A technique that binds the shader clock draws what the logic steps advanced it to.
TEST_F(RenderQueueTest, TheShaderClockReachesTechniquesThatBindIt) {
    Item(MaterialOf("clock"), Quad(FullQuad));
    // The steps add up to 0, 0.25, 0.75, 1.0 and 2.5 seconds. Only the fraction reaches the
    // shader, so red is 0.25 * 255 = 64, then 191, back to 0 at the whole second, then 0.5 * 255 =
    // 128.
    const struct {
        int32_t stepMs;
        int red;
    } steps[] = {{0, 0}, {250, 64}, {500, 191}, {250, 0}, {1500, 128}};
    for (const auto& step : steps) {
        renderer->AdvanceShaderClock(step.stepMs);
        DrawFrame();
        EXPECT_TRUE(Near(ReadPixel(16, 16), {step.red, 0, 0, 255}, 2)) << renderer->time << " s";
    }
    EXPECT_FLOAT_EQ(renderer->time, 2.5f);
    EXPECT_FLOAT_EQ(renderer->fracTime, 0.5f);
}

namespace {

// What a render target holds at a pixel.
Pixel ReadTarget(const RenderTargetBase* target, int x, int y) {
    // A null target or one of another kind gives -1 in each channel, which the callers'
    // comparisons reject, rather than a crash. On success the target's framebuffer stays bound, so
    // framebuffer 0 must be bound again before the screen is read.
    const auto* gles = dynamic_cast<const RenderTarget*>(target);
    if (!gles) return {-1, -1, -1, -1};
    GpuStateCache::BindFramebuffer(gles->Framebuffer());
    return ReadPixel(x, y);
}

// A post-effect node of the add technique adding the amount.
std::unique_ptr<PostEffect> AddNode(float r, float g, float b) {
    auto node = std::make_unique<PostEffect>(PooledString("add"));
    // The first value of pass 0 is this material's own u_add, the one uniform the technique
    // declares, so nodes sharing the technique can add different amounts. The guard avoids
    // indexing empty lists when the technique did not load; such a node comes back with no amount
    // set. Alpha adds 0 to keep the source's alpha.
    if (node->material.GetPassCount() > 0 && !node->material.passValues[0].empty())
        node->material.passValues[0][0].SetVec4(r, g, b, 0.0f);
    return node;
}

} // namespace

TEST_F(RenderQueueTest, AChainOfOneEffectDrawsStraightIntoTheFinalTarget) {
    auto node = AddNode(0.0f, 0.5f, 0.0f);
    ASSERT_EQ(node->material.GetPassCount(), 1u);
    // Grey 0x40 is 64 in each channel; adding 0.5 of green gives 64 + 128 = 192.
    Material& grey = MaterialOf("opaque", 0xFF404040u);
    Item(grey, Quad(FullQuad));
    renderer->BeginFrame();
    renderer->BeginPostEffects(node.get(), {0, 0, Side, Side});
    // While a chain is open the scene goes to the first effect target and not to the screen, which
    // gives the effect a previous target to read.
    EXPECT_EQ(renderer->ActiveRenderTarget(), renderer->EffectTarget(0));
    renderer->Submit(items[0].get());
    // No FlushQueue comes before this: the expected 64 in red and blue shows that the queued item
    // is drawn before the effect reads the scene.
    renderer->ApplyPostEffects();
    renderer->SetActiveRenderTarget(nullptr);
    GpuStateCache::BindFramebuffer(0);
    EXPECT_TRUE(Near(ReadPixel(16, 16), {64, 64 + 128, 64, 255}, 10));
    EXPECT_EQ(renderer->ActiveRenderTarget(), renderer->DefaultRenderTarget());
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, AChainOfThreeEffectsPingPongsThroughTheEffectTargets) {
    auto first = AddNode(0.25f, 0.0f, 0.0f);
    // release hands the node to the raw next pointer, and deleting the first node deletes the rest
    // of the chain.
    first->next = AddNode(0.0f, 0.25f, 0.0f).release();
    first->next->next = AddNode(0.0f, 0.0f, 0.25f).release();
    Item(MaterialOf("opaque", 0xFF000000u), Quad(FullQuad));
    renderer->BeginFrame();
    // The black scene goes into "_effect0". The first node reads it and puts red into "_effect1",
    // the second reads that and writes red plus green over the scene in "_effect0", and the last
    // adds blue on the way to the screen. Each 0.25 is about 64.
    renderer->BeginPostEffects(first.get(), {0, 0, Side, Side});
    renderer->Submit(items[0].get());
    renderer->ApplyPostEffects();
    // The first node wrote "_effect1", the second "_effect0", the last the screen.
    EXPECT_STREQ(renderer->EffectTarget(1)->name.c_str(), "_effect1");
    EXPECT_TRUE(Near(ReadTarget(renderer->EffectTarget(1), 16, 16), {64, 0, 0, 255}, 10));
    EXPECT_TRUE(Near(ReadTarget(renderer->EffectTarget(0), 16, 16), {64, 64, 0, 255}, 10));
    GpuStateCache::BindFramebuffer(0);
    EXPECT_TRUE(Near(ReadPixel(16, 16), {64, 64, 64, 255}, 12));
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, FillRectDrawsWithThePrimitiveTechniqueAndKeepsBlendingOnceTranslucent) {
    // The shaders must be in the folder before the renderer is asked to load its own technique
    // from them.
    bed.CopyGameShaders();
    renderer->LoadOwnTechnique("_primitive.xml");
    ASSERT_EQ(renderer->OwnMaterial().GetPassCount(), 1u);
    // A reference into the renderer's own material, so the later checks see the flags that
    // FillRect changes.
    const RenderStateBase& state = *renderer->OwnMaterial().GetRenderState(0);
    EXPECT_FALSE(state.HasFlag(RenderStateBase::DepthTest));
    EXPECT_FALSE(state.HasFlag(RenderStateBase::Culling));

    renderer->BeginFrame();
    // The flush counter tells an ignored rectangle from one drawn with no visible effect.
    const unsigned flushes = renderer->GetFlushCount();
    renderer->FillRect({10, 0, 5, Side}, 0xFFFFFFFFu); // right < left: nothing
    renderer->FillRect({0, 10, Side, 5}, 0xFFFFFFFFu); // bottom < top: nothing
    EXPECT_EQ(renderer->GetFlushCount(), flushes);

    renderer->FillRect({0, 0, Side, Side}, 0xFF00FF00u);
    EXPECT_TRUE(Near(ReadPixel(16, 16), {0, 255, 0, 255}));
    EXPECT_FALSE(state.HasFlag(RenderStateBase::Blending));
    // Alpha 128 turns blending on: about half red over green is (128, 127, 0).
    renderer->FillRect({0, 0, Side, Side}, 0x80FF0000u);
    EXPECT_TRUE(Near(ReadPixel(16, 16), {128, 127, 0, AnyAlpha}, 8));
    EXPECT_TRUE(state.HasFlag(RenderStateBase::Blending));
    renderer->FillRect({0, 0, Side, Side}, 0xFF0000FFu); // blending stays on, alpha 1 covers
    EXPECT_TRUE(state.HasFlag(RenderStateBase::Blending));
    EXPECT_TRUE(Near(ReadPixel(16, 16), {0, 0, 255, 255}));
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, TheColourOverrideReplacesMaterialColoursUntilSuspended) {
    Item(MaterialOf("opaque", 0xFFFF0000u), Quad(FullQuad));
    renderer->EnableColorOverride(true);
    renderer->SetOverrideColor({0.0f, 0.0f, 1.0f});
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(16, 16), {0, 0, 255, 255}));

    struct Step {
        bool suspend;
        bool result;
    };
    // Each call answers whether it changed anything: the first suspend does, a second in a row
    // does not, and resume behaves alike. The list ends resumed, so the suspend after it takes
    // effect.
    const Step steps[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Step& s : steps)
        EXPECT_EQ(s.suspend ? renderer->SuspendColorOverride() : renderer->ResumeColorOverride(),
                  s.result);
    renderer->SuspendColorOverride();
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(16, 16), {255, 0, 0, 255}));
    renderer->ResumeColorOverride();
    renderer->EnableColorOverride(false);
}

TEST_F(RenderQueueTest, DerivedMatricesFollowTheirSourcesAndASingularWorldIsItsOwnInverse) {
    Matrix4 world; // a translation by (1, 0, 0)
    world.m[12] = 1.0f;
    Matrix4 view; // a scale by 2
    view.m[0] = view.m[5] = view.m[10] = 2.0f;
    // Ids 0 and 1 are sources; 18 combines them, 21 takes in the third source as well, 13 is the
    // inverse of the world and 14 that inverse transposed. Scaling before moving would leave x at
    // 1, so the expected 2 checks the order of the product too.
    renderer->SetMatrix(0, &world);
    renderer->SetMatrix(1, &view);
    renderer->SetMatrix(2, nullptr);
    // The world acts first: the origin moves to x = 1, then scales to 2.
    EXPECT_EQ(renderer->GetMatrix(18).matrix.m[12], 2.0f);
    EXPECT_EQ(renderer->GetMatrix(21).matrix.m[12], 2.0f);
    EXPECT_EQ(renderer->GetMatrix(13).matrix.m[12], -1.0f);
    // Index 12 is 4 * 3 + 0, and transposing turns it into 4 * 0 + 3.
    EXPECT_EQ(renderer->GetMatrix(14).matrix.m[3], -1.0f); // the transpose of the inverse
    const uint32_t version = renderer->GetMatrix(18).version;
    EXPECT_EQ(renderer->GetMatrix(18).version, version); // nothing moved: nothing recomputed
    // The values are the same as before, and the version still moves: setting a source marks the
    // derived matrix as out of date without comparing contents.
    renderer->SetMatrix(1, &view);
    EXPECT_NE(renderer->GetMatrix(18).version, version);

    Matrix4 singular;
    // The zero scale on x makes the determinant 0. The 3 marks the matrix, so an identity or a
    // leftover inverse in its place would be noticed.
    singular.m[0] = 0.0f;
    singular.m[13] = 3.0f;
    renderer->SetMatrix(0, &singular);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(renderer->GetMatrix(13).matrix.m[i], singular.m[i]);
    EXPECT_EQ(&renderer->GetMatrix(0), &renderer->GetMatrix(26)); // unknown ids: the identity
}

TEST(UploadValue, SendsOnlyWhatDiffersFromTheSlot) {
    GlTestBed gl(4, 4);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    auto typed = [](uint32_t type) {
        ShaderParamValue v;
        v.SetType(type);
        return v;
    };
    ShaderParamValue int3 = typed(ParamInt), float5 = typed(ParamFloat);
    int3.SetRawInt(3);
    float5.SetRawFloat(0.5f);
    ShaderParamValue near = typed(ParamVec3), far = typed(ParamVec3);
    // The tolerance lies between these two: against a slot at zero, 4e-5 counts as equal and 6e-5
    // is sent.
    near.SetVec3(4e-5f, 0.0f, 0.0f);
    far.SetVec3(6e-5f, 0.0f, 0.0f);
    ShaderParamValue moved = typed(ParamMatrix);
    // A matrix is compared by its change count and not by its elements: both matrix cases hold the
    // same elements, and only the count of 7 makes the difference.
    moved.changeCount = 7;
    ShaderParamValue rows = typed(Param3Vec4);
    rows.Floats()[0] = 5.0f;
    struct Case {
        const char* what;
        uint32_t slotType;
        ShaderParamValue value;
        int bytes;
    };
    const Case cases[] = {
        {"int differs", ParamInt, int3, 4},
        {"int equal", ParamInt, typed(ParamInt), 0},
        {"float differs", ParamFloat, float5, 4},
        {"vec3 within the tolerance", ParamVec3, near, 0},
        {"vec3 beyond it", ParamVec3, far, 12},
        {"matrix of the same version", ParamMatrix, typed(ParamMatrix), 0},
        {"matrix of another version", ParamMatrix, moved, 16},
        {"rows are never sent", Param3Vec4, rows, 0},
        {"untyped", ParamUntyped, int3, 0},
    };
    for (const Case& c : cases) {
        UniformSlot slot;
        slot.value.SetType(c.slotType);
        slot.present = true;
        slot.location = -1; // OpenGL ignores the call; the counts still show it
        EXPECT_EQ(GLES2Renderer::UploadValue(slot, c.value), c.bytes) << c.what;
        if (c.bytes) {
            // A sent value is stored in the slot, so the same value again costs nothing.
            EXPECT_EQ(GLES2Renderer::UploadValue(slot, c.value), 0) << c.what;
        }
    }
}

namespace {

// Texture matrices 0 and 3, the object-space light directions and the point lights.
const char* const Lit = R"(<technique name="Lit"><pass name="p">
  <uniforms>
    <var name="u_t0" val="matrix.texture0"/><var name="u_t3" val="matrix.texture3"/>
    <var name="u_dirs" val="dlight.directionOS"/><var name="u_points" val="plight.position"/>
  </uniforms>
  <attributes><var name="a_position" val="mesh.positions"/></attributes>
  <samplers><var name="s_a"/><var name="s_b"/></samplers>
  <renderstate><culling val="false"/><depthTest val="false"/></renderstate>
  <shader><vshader>attribute vec4 a_position; uniform mat4 u_t0; uniform mat4 u_t3;
    uniform vec3 u_dirs[8]; uniform vec3 u_points[8];
    void main() { gl_Position = u_t0 * u_t3 * vec4(a_position.xyz + u_dirs[0] + u_dirs[1] + u_points[1], 1.0); }</vshader>
  <fshader>precision mediump float; uniform sampler2D s_a; uniform sampler2D s_b;
    void main() { gl_FragColor = texture2D(s_a, vec2(0.5)) + texture2D(s_b, vec2(0.5)); }</fshader>
  </shader></pass></technique>)";

} // namespace

TEST_F(RenderQueueTest, TextureMatricesBeyondTheMaterialsBindingsAreNotSent) {
    bed.Write("lit.xml", Lit);
    Material& two = MaterialOf("lit");
    // With two samplers, texture matrix 0 belongs to a binding of this material and 3 lies beyond
    // them. The technique binds no world matrix, so the texture matrices are the only ones that
    // can be counted.
    ASSERT_EQ(two.passSamplers[0].size(), 2u);
    Item(two, Quad(FullQuad));
    renderer->BeginFrame();
    GLApi::ResetCounts();
    renderer->Submit(items[0].get());
    renderer->FlushQueue();
    EXPECT_EQ(GLApi::Count(GLApi::kUniformMatrix4fv), 1u); // texture 0; texture 3 is skipped
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, AnItemsOwnLightIsPointLightOneForThatItemOnly) {
    bed.Write("lit.xml", Lit);
    LightDescription scene;
    scene.position = {1, 2, 3};
    LightDescription own;
    own.position = {7, 8, 9};
    own.diffuse = {0.5f, 0.25f, 0.125f};
    Material& lit = MaterialOf("lit");
    GeometryBuffer* quad = Quad(FullQuad);
    RenderItem& carrying = Item(lit, quad);
    carrying.SetOwnLight(&own);
    Item(lit, quad, -1.0f);
    renderer->BeginFrame();
    renderer->ResetLights();
    renderer->AddLight(scene);
    renderer->PrepareLights();
    // A copy, because the flush puts the item's own light into these arrays for its draw and
    // restores them afterwards; a reference would compare the arrays with themselves.
    const LightKindArrays before = renderer->Lights().point;
    ASSERT_EQ(before.count, 1);
    GLApi::ResetCounts();
    // Submitted in this order, drawn by program in either order: each draw sends the points.
    renderer->Submit(items[0].get());
    renderer->Submit(items[1].get());
    renderer->FlushQueue();
    EXPECT_EQ(GLApi::Count(GLApi::kUniform3fv), 2u); // u_dirs has no lights: not sent
    const LightKindArrays& after = renderer->Lights().point;
    EXPECT_EQ(after.count, 1);
    EXPECT_EQ(after.vector[1].x, before.vector[1].x);
    EXPECT_EQ(after.diffuse[1].y, before.diffuse[1].y);
    // The values are back but the version has moved on: swapping the light in and out counts as a
    // change, so a draw that follows sends the points again.
    EXPECT_GT(after.version, before.version);
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, ObjectSpaceDirectionsTakeTheFastNormalisation) {
    bed.Write("lit.xml", Lit);
    // The lengths are 2 and 5, so neither is a unit vector already: exactly normalised they would
    // be (0, 0, 1) and (0.6, 0.8, 0).
    const Vec3 directions[] = {{0, 0, 2}, {3, 4, 0}};
    Material& lit = MaterialOf("lit");
    Item(lit, Quad(FullQuad));
    renderer->BeginFrame();
    renderer->ResetLights();
    for (const Vec3& d : directions) {
        LightDescription light;
        light.type = DirectionalLightType;
        light.direction = d;
        renderer->AddLight(light);
    }
    renderer->Submit(items[0].get());
    renderer->FlushQueue();
    const CompiledProgram* program = lit.GetTechnique()->GetPass(0)->Program()->BaseProgram();
    ASSERT_TRUE(program && program->IsDrawable());
    // The uniforms are read back from the program after the flush, one location per array element.
    // Equality is exact, so the driver must give the same result as Vec3NormalizeFast and not
    // merely a close direction. The item is neither turned nor scaled, which makes the
    // object-space directions equal to the given ones.
    for (int i = 0; i < 2; ++i) {
        const std::string name = "u_dirs[" + std::to_string(i) + "]";
        float sent[3] = {};
        glGetUniformfv(program->program, glGetUniformLocation(program->program, name.c_str()),
                       sent);
        Vec3 expected = directions[i];
        Vec3NormalizeFast(expected);
        EXPECT_EQ(sent[0], expected.x) << i;
        EXPECT_EQ(sent[1], expected.y) << i;
        EXPECT_EQ(sent[2], expected.z) << i;
    }
    renderer->EndFrame();
}

TEST_F(RenderQueueTest, APassNamingNoTargetDrawsIntoTheActiveTarget) {
    std::string text = FlatTechnique("");
    // The pass names a target that nothing declares; the element goes inside the pass, ahead of
    // its uniforms.
    text.insert(text.find("<uniforms>"), "<rendertarget val='nowhere'/>");
    bed.Write("lost.xml", text);
    Item(MaterialOf("lost", 0xFF00FF00u), Quad(FullQuad));
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(16, 16), {0, 255, 0, 255}));
}

TEST_F(RenderQueueTest, AfterANewContextTheFrameReadsBackTheSame) {
    BuildFrame();
    DrawFrame();
    const Pixel left = ReadPixel(4, 16), right = ReadPixel(28, 16);

    // The new context is reported, then the game's interrupt state rebuilds.
    ASSERT_TRUE(bed.gl.surface.RecreateContext());
    // Order matters here: the new context has none of the old one's objects, so the cache moves to
    // a new generation before anything is built, and programs, buffers and viewport must be back
    // before the next draw.
    GpuStateCache::AdvanceGeneration();
    GS_Interrupt interrupt;
    interrupt.Update(); // the first update leaves the GPU objects alone
    interrupt.Update();
    for (auto& g : geometry) g->Build(); // their owners build them again
    renderer->SetViewport({0, 0, Side, Side});

    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(4, 16), left, 0));
    EXPECT_TRUE(Near(ReadPixel(28, 16), right, 0));
}

TEST_F(RenderQueueTest, TheScreenAfterATargetPassTakesTheTurnedViewport) {
    // A display turned a quarter: the screen's viewport is 16 wide and 32 tall, the pass before
    // the screen's draws into a target of its own.
    std::string offscreen = FlatTechnique("");
    // Declares an 8 by 8 target ahead of the pass. The second insertion searches again, since the
    // first has moved the text behind it.
    offscreen.insert(offscreen.find("<pass"), R"(<rendertargets><target name="_side" format="T8888"
        width="8" height="8"/></rendertargets>)");
    offscreen.insert(offscreen.find("<uniforms>"), "<rendertarget val='_side'/>");
    bed.Write("side.xml", offscreen);
    renderer->SetOrientation(1);
    // With orientation 1 the sizes swap on their way to OpenGL: 32 by 16 becomes 16 by 32.
    renderer->SetViewport({0, 0, Side, Side / 2});
    Item(MaterialOf("side", 0xFFFF0000u), Quad(FullQuad));
    Item(MaterialOf("opaque", 0xFF00FF00u), Quad(FullQuad));
    renderer->BeginFrame();
    renderer->Submit(items[0].get());
    // Flushed on its own so that the offscreen pass comes first and the screen's draw has to bring
    // its viewport back from the 8 by 8 target.
    renderer->FlushQueue();
    renderer->Submit(items[1].get());
    renderer->FlushQueue();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    renderer->EndFrame();
    EXPECT_EQ(viewport[2], Side / 2);
    EXPECT_EQ(viewport[3], Side);
    // The full quad covers the turned viewport: the left half of the screen is green, the right
    // half stays as cleared.
    GpuStateCache::BindFramebuffer(0);
    // These two pixels tell the cases apart: in OpenGL's coordinates an unturned 32 by 16 viewport
    // would cover (28, 4) and miss (4, 28), the opposite of what is expected here.
    EXPECT_TRUE(Near(ReadPixel(4, 28), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(ReadPixel(28, 4), {0, 0, 0, AnyAlpha}));
}
