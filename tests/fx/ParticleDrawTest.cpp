/*
 * Draws real particle effects through the particle manager into a small offscreen surface, then
 * checks both the draw-call counts and the pixels that come out. The fixture builds each effect
 * from a template record and emits its particles by hand, so no test has to advance time. The
 * tests then call Render and look at batching, order, the picture, recovery from a new GL context,
 * the distortion target and the enabled flag. Tests that read pixels clear to black first, because
 * additive colours would otherwise add to what was there.
 */
#include "engine/core/PooledString.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/GLApi.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/Rect.h"
#include "render/driver/RenderTarget.h"
#include "render/effects/TechniqueRegistry.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/fx/ParticleRecords.h"
#include "tests/support/ColourTechnique.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/support/TempDir.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// The decoder stays private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

// Large enough for a single ReloadFrom call to finish, which the context test asserts.
constexpr int32_t ReloadBudgetMs = 10000;
constexpr int Side = 32; // the test surface's width and height
constexpr int RgbaChannels = 4;

// Members are destroyed in reverse order, so bed, declared first, outlives the effects, pools and
// manager that draw with its renderer.
class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        ASSERT_NE(bed.Load("colour.xml", ColourTechnique), nullptr);
        // The same source under a second name gives two techniques that differ by name alone,
        // enough to tell materials apart. A failed assertion in SetUp makes gtest skip the test
        // body.
        ASSERT_NE(bed.Load("other.xml", ColourTechnique), nullptr);
        names.Index("Sparks");
        camera.Update();
        scene.SetCamera(&camera);
    }
    void TearDown() override { ClearMaterialCache(); }

    // One effect of one emitter at x, drawn with that technique; a whole window at once.
    ParticleEffect& Spawn(const char* technique, float x, uint32_t color) {
        // Every key gets the same colour and size, so the pixels don't depend on a particle's age.
        ParticleEmitterDesc emitter = EmitterWithKeys(4);
        for (ParticleKeyDesc& key : emitter.keys) {
            key.color = color;
            key.width = key.height = 0.5f;
        }
        emitter.technique.values = {Carrying(names.Index(technique))};
        emitter.passes.resize(1);
        emitter.passes[0].blend.values = {Carrying(names.Index("Additive"))};
        emitter.passes[0].doubleFace.values.resize(1);
        emitter.passes[0].doubleFace.values[0].number = 1.0f;
        emitter.shapeRecord.count = 1;
        // Without speed the particles stay around the emitter's position, where the pixel checks
        // look for them.
        emitter.shapeRecord.speed = 0.0f;
        pools.push_back(std::make_unique<ParticleEffectPool>());
        // EXPECT is used because ASSERT macros return without a value and so can't stand in a
        // function that returns a reference.
        EXPECT_TRUE(ReadTemplate(*pools.back(), TemplateOf({emitter}), names));
        effects.push_back(pools.back()->Spawn());
        // The reference stays good after later spawns: a growing vector moves the shared pointers,
        // not the effects they own.
        ParticleEffect& effect = *effects.back();
        effect.active = 1;
        effect.SetPosition({x, 0.0f, 0.0f});
        ParticleEmitter& e = *effect.GetEmitters()[0];
        e.emitFactor = 1.0f;
        e.shape->Emit(1.0f, 1000);
        return effect;
    }
    // Reads from the framebuffer bound at the time, with y counted from the bottom row.
    void Pixel(int x, int y, GLubyte* rgba) {
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    TechniqueTestBed bed;
    LevelStringTable names;
    RenderScene scene;
    // 20 units back along y, turned a quarter about x to look along +y.
    CameraNode camera{Vec3{0.0f, -20.0f, 0.0f}, Quat{-0.70710678f, 0.0f, 0.0f, 0.70710678f}};
    ParticleManager manager;
    // Declared before effects, so the effects are released while their pools still exist.
    std::vector<std::unique_ptr<ParticleEffectPool>> pools;
    std::vector<std::shared_ptr<ParticleEffect>> effects;
};

TEST_F(ParticleDrawTest, AnAdditiveBatchDrawsItsQuadsInOneCall) {
    Spawn("colour.xml", 0.0f, 0xFF804020);
    // The counter keeps running across draws, so the test compares it with this earlier reading.
    const auto drawsBefore = GLApi::Count(GLApi::kDrawElements);
    ASSERT_TRUE(bed.renderer->BeginFrame());
    bed.renderer->SetViewport(Rect{0, 0, 32, 32});
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    manager.Render();
    EXPECT_EQ(manager.GetDrawCalls(), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), drawsBefore + 1);
    GLubyte centre[4] = {}, corner[4] = {};
    Pixel(16, 16, centre);
    Pixel(0, 0, corner);
    // 0xFF804020 holds alpha, red, green and blue from the top byte down, and adding it to black
    // leaves 0x80, 0x40 and 0x20.
    EXPECT_EQ(centre[0], 0x80);
    EXPECT_EQ(centre[1], 0x40);
    EXPECT_EQ(centre[2], 0x20);
    EXPECT_EQ(corner[0], 0);

    // The frame as a picture: it decodes with the batch's colour at the centre.
    TempDir folder;
    const std::string path = folder.File("additive_batch.png");
    ASSERT_TRUE(bed.gl.surface.WritePng(path));
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the pixel offset
    // below relies on.
    std::unique_ptr<stbi_uc, void (*)(void*)> image(
        stbi_load(path.c_str(), &width, &height, &channels, RgbaChannels), stbi_image_free);
    ASSERT_NE(image, nullptr) << stbi_failure_reason();
    ASSERT_EQ(width, Side);
    ASSERT_EQ(height, Side);
    // Rows run top first in the file, bottom first in GL.
    const stbi_uc* pixel = image.get() + ((Side - 1 - 16) * Side + 16) * RgbaChannels;
    // GL row 16 is file row 32 - 1 - 16 = 15, so the pixel starts at byte (15 * 32 + 16) * 4 =
    // 1984.
    EXPECT_EQ(pixel[0], 0x80);
    EXPECT_EQ(pixel[1], 0x40);
    EXPECT_EQ(pixel[2], 0x20);
}

TEST_F(ParticleDrawTest, EachMaterialIsOneDrawAndTheFartherEmitterComesFirst) {
    ParticleEffect& near = Spawn("colour.xml", 0.0f, 0xFF400000);
    // The camera is 20 units from the first effect and about 21.5 from this one, the root of 20 *
    // 20 + 8 * 8. Spawning the nearer first means that plain spawn order would fail the check.
    ParticleEffect& far = Spawn("colour.xml", 8.0f, 0xFF004000);
    manager.Render();
    EXPECT_EQ(manager.GetDrawCalls(), 1u);
    ASSERT_EQ(manager.GetLastBatches().size(), 1u);
    ASSERT_EQ(manager.GetLastBatches()[0].size(), 2u);
    EXPECT_EQ(manager.GetLastBatches()[0][0], far.GetEmitters()[0].get());
    EXPECT_EQ(manager.GetLastBatches()[0][1], near.GetEmitters()[0].get());

    Spawn("other.xml", -4.0f, 0xFF000040);
    manager.Render();
    // Three emitters share two techniques, hence two draws. The count covers the latest Render
    // alone, or it would be 3 here.
    EXPECT_EQ(manager.GetDrawCalls(), 2u);
}

TEST_F(ParticleDrawTest, AfterANewContextTheBatchDrawsAgain) {
    Spawn("colour.xml", 0.0f, 0xFF804020);
    // Drawing once in the old context gives the manager something to lose.
    manager.Render();
    // The game's rebuild after a lost context: GPU objects released, techniques reloaded.
    ASSERT_TRUE(bed.gl.surface.RecreateContext());
    // The new context starts with default state and without the old object names, so the state
    // cache moves on before anything is released or rebuilt.
    GpuStateCache::AdvanceGeneration();
    bed.renderer->ReleaseGpuResources();
    TechniqueRegistry::GetInstance()->UnloadAll();
    bed.renderer->RestoreGpuResources();
    uint32_t cursor = 0;
    ASSERT_TRUE(TechniqueRegistry::GetInstance()->ReloadFrom(cursor, ReloadBudgetMs));
    // Must come before the next Render, as buffer names from the old context mean nothing in the
    // new one.
    manager.ResetBuffers();
    ASSERT_TRUE(bed.renderer->BeginFrame());
    bed.renderer->SetViewport(Rect{0, 0, 32, 32});
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto drawsBefore = GLApi::Count(GLApi::kDrawElements);
    manager.Render();
    EXPECT_EQ(manager.GetDrawCalls(), 1u);
    EXPECT_EQ(GLApi::Count(GLApi::kDrawElements), drawsBefore + 1) << "with new draw objects";
    GLubyte centre[4] = {};
    Pixel(16, 16, centre);
    EXPECT_EQ(centre[0], 0x80);
    EXPECT_EQ(centre[1], 0x40);
    EXPECT_EQ(centre[2], 0x20);
}

TEST_F(ParticleDrawTest, OnThisDevicesProfileDistortionEmittersAreNeverDrawn) {
    ASSERT_EQ(GetDeviceProfileId(), 0);
    ParticleEffect& effect = Spawn("colour.xml", 0.0f, 0xFF804020);
    // The same effect draws in the first test, so the flag alone accounts for the missing draw.
    effect.GetEmitters()[0]->isDistortion = 1;
    manager.Render();
    EXPECT_EQ(manager.GetDrawCalls(), 0u);
    EXPECT_EQ(manager.distortionDrawn, 0);
    EXPECT_TRUE(manager.GetLastQuads().empty());
}

TEST_F(ParticleDrawTest, DistortionEmittersDrawIntoTheirTargetOnlyOnTheHighQualityProfile) {
    // The renderer's own target, made as a level load makes it on these devices.
    auto* target = static_cast<RenderTarget*>(
        bed.renderer->FindRenderTarget(PooledString(ParticleManager::DistortionTargetName)));
    ASSERT_NE(target, nullptr);
    bed.renderer->SetViewport(Rect{0, 0, 32, 32});
    target->Create(target->name, "T888", {0, 0});
    // Framebuffer 0 is the surface itself, so with it the target and screen reads below could not
    // be told apart.
    ASSERT_NE(target->Framebuffer(), 0u);
    ParticleEffect& effect = Spawn("colour.xml", 0.0f, 0xFF804020);
    effect.GetEmitters()[0]->isDistortion = 1;

    struct Case {
        int32_t profile;
        uint8_t drawn;
        uint32_t drawCalls;
        GLubyte red; // at the target's centre: its own grey clear plus the additive 0x80
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{HighQualityProfile, 1, 1, 0xFF}}) {
        SCOPED_TRACE(c.profile);
        // Both surfaces go back to black for each case, so nothing drawn under one profile can be
        // read under the next.
        GpuStateCache::BindFramebuffer(target->Framebuffer());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GpuStateCache::BindFramebuffer(0);
        glClear(GL_COLOR_BUFFER_BIT);
        manager.profileForTesting = c.profile;
        ASSERT_TRUE(bed.renderer->BeginFrame());
        manager.Render();
        EXPECT_EQ(manager.distortionDrawn, c.drawn);
        EXPECT_EQ(manager.GetDrawCalls(), c.drawCalls);
        GLubyte screen[4] = {}, distorted[4] = {};
        GpuStateCache::BindFramebuffer(0);
        Pixel(16, 16, screen);
        EXPECT_EQ(screen[0], 0) << "distortion never reaches the screen";
        GpuStateCache::BindFramebuffer(target->Framebuffer());
        Pixel(16, 16, distorted);
        // Profile 0 leaves the black clear at 0. Under the other, a grey of 0x7F or more gives
        // 0xFF, since 0x7F + 0x80 = 0xFF and larger sums clamp.
        EXPECT_EQ(distorted[0], c.red);
        GpuStateCache::BindFramebuffer(0);
        bed.renderer->EndFrame();
    }
}

TEST_F(ParticleDrawTest, ADisabledManagerDrawsNothing) {
    Spawn("colour.xml", 0.0f, 0xFF804020);
    manager.Render();
    // Shows that the effect does draw, so the later 0 comes from the flag and not from an empty
    // scene.
    ASSERT_EQ(manager.GetDrawCalls(), 1u);
    manager.enabled = false;
    manager.Render();
    EXPECT_EQ(manager.GetDrawCalls(), 0u);
}

} // namespace
