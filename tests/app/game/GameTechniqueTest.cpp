/*
 * Checks technique loading in a game that runs with a real GL renderer. Technique files are
 * written to a temporary folder and loaded by name; a restored context then starts the interrupt
 * state, which reloads them over several frames. The Technique objects survive the reload, while
 * their passes and programs are replaced. The generation counter in GpuStateCache tells which
 * context a program belongs to. The last two tests cover the registry's end at shutdown and the
 * renderer's own technique at start.
 */
#include "app/game/GS_Interrupt.h"
#include "app/game/Game.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "render/effects/TechniqueRegistry.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

// The two texts differ in both pass count and technique name, so either one shows which file
// content was read.
const char* const OnePass = R"(<technique name="Sky"><pass/></technique>)";
const char* const TwoPasses = R"(<technique name="Sky2"><pass/><pass/></technique>)";

class GameTechniqueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GL must be working before the game starts, because Start(true) brings up the renderer on
        // it.
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        game = &bed.Start(true); // passes are read for the renderer
        shaders.Write("sky.xml", OnePass);
        ASSERT_NE(FileSystem::GetInstance()->MountDirectory(PooledString(shaders.Path().c_str()),
                                                            PooledString("xml")),
                  nullptr);
    }
    void Frame() {
        // Longer than the game's 32 ms step, so that each call has a step to run.
        bed.clock.AdvanceMs(40);
        game->Tick();
    }

    // Members are destroyed in reverse order: the bed first, then the GL context, then the folder.
    // The game thus goes while its context still exists.
    TempDir shaders;
    GlTestBed gl{16, 16};
    GameTestBed bed;
    Game* game = nullptr;
};

} // namespace

TEST_F(GameTechniqueTest, TheInterruptReloadsEveryTechniqueFromItsFile) {
    Technique* sky = TechniqueRegistry::GetInstance()->Load(PooledString("sky"));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetPassCount(), 1u);
    shaders.Write("sky.xml", TwoPasses); // the reload must read the file again to see this

    // The new context counts from its report on, before anything unloads in it, and the
    // rebuild's fresh state cache does not count it twice.
    const uint32_t generation = GpuStateCache::Generation();
    game->OnContextRestored();
    // Exactly one more: the report itself counts the new context, before any frame has run.
    EXPECT_EQ(GpuStateCache::Generation(), generation + 1);
    Frame();
    EXPECT_EQ(sky->GetPassCount(), 1u); // the first update leaves the GPU objects alone
    Frame();
    // The second frame reloads the technique in place, so the pointer taken before the interrupt
    // now shows the new content.
    EXPECT_EQ(sky->GetPassCount(), 2u);
    EXPECT_EQ(GpuStateCache::Generation(), generation + 1);
    EXPECT_STREQ(sky->GetTechniqueName().c_str(), "Sky2");
    EXPECT_EQ(TechniqueRegistry::GetInstance()->Load(PooledString("sky")), sky); // still cached
    Frame();
    EXPECT_FALSE(GS_Interrupt::IsActive());
}

TEST_F(GameTechniqueTest, AfterALostContextEveryProgramLinksAgainInTheNewContext) {
    // Unlike the sky techniques, this one has real shaders, so there is a program to link.
    shaders.Write("flat.xml", R"(<technique name="Flat"><pass name="p">
      <attributes><var name="a_position" val="mesh.positions"/></attributes>
      <shader><vshader>attribute vec4 a_position; void main() { gl_Position = a_position; }</vshader>
      <fshader>void main() { gl_FragColor = vec4(1.0); }</fshader></shader></pass></technique>)");
    // The file was added after the folder was mounted, so the file system has to look again before
    // the name can be found.
    FileSystem::GetInstance()->RescanAll();
    Technique* flat = TechniqueRegistry::GetInstance()->Load(PooledString("flat"));
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetPassCount(), 1u);
    const CompiledProgram* before = flat->GetPass(0)->Program()->BaseProgram();
    ASSERT_TRUE(before && before->IsDrawable());
    const uint32_t generation = GpuStateCache::Generation();
    EXPECT_EQ(before->generation, generation);

    // Drops what the start and first link wrote, so the empty log expected below speaks for the
    // rebuild alone.
    AndroidLogClearCapture();
    game->OnContextRestored();
    // The limit of ten frames turns an interrupt that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 10 && GS_Interrupt::IsActive(); ++i) Frame();
    EXPECT_FALSE(GS_Interrupt::IsActive());
    EXPECT_EQ(AndroidLogTexts("stdout"), ""); // no link log
    ASSERT_EQ(flat->GetPassCount(), 1u);
    // Fetched anew through the pass, since the reload replaced the passes; the pointer from before
    // must not be used here.
    const CompiledProgram* after = flat->GetPass(0)->Program()->BaseProgram();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsDrawable());
    EXPECT_EQ(after->generation, generation + 1);
    // Starts at 0, so a query that fails and writes nothing also fails the check.
    GLint status = 0;
    glGetProgramiv(after->program, GL_LINK_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
}

TEST_F(GameTechniqueTest, ShutdownDestroysTheRegistryWhileTheFileSystemIsThere) {
    // A technique must be loaded first, or the registry would have no stream to hand back at
    // shutdown.
    ASSERT_NE(TechniqueRegistry::GetInstance()->Load(PooledString("sky")), nullptr);
    // A technique stream handed back after the file system went would leak (the sanitizer
    // build reports it).
    bed.Stop();
    EXPECT_EQ(TechniqueRegistry::PeekInstance(), nullptr);
}

// Not built on the fixture, whose SetUp starts the game at once; here the working directory has to
// change first.
TEST(GameTechniqueStart, InitLoadsThePrimitiveTechniqueFromTheShadersFolder) {
    GlTestBed gl(32, 32);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    TempDir data; // the working directory is the data folder
    data.Write("shaders/_primitive.xml", R"(<technique name="Primitive"><pass/></technique>)");
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // Must come before Start, because the shaders folder is looked up relative to the working
    // directory.
    ASSERT_EQ(chdir(data.Path().c_str()), 0);
    {
        // The inner block destroys the bed before the old working directory is restored.
        GameTestBed bed;
        bed.Start(true);
        auto* renderer = dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
        ASSERT_NE(renderer, nullptr);
        Technique* own = renderer->GetOwnTechnique();
        ASSERT_NE(own, nullptr);
        // GetName gives the file name, extension included, while GetTechniqueName gives the name
        // attribute inside the file.
        EXPECT_STREQ(own->GetName().c_str(), "_primitive.xml");
        EXPECT_STREQ(own->GetTechniqueName().c_str(), "Primitive");
        EXPECT_EQ(own->GetPassCount(), 1u);
        bed.Stop();
        EXPECT_EQ(TechniqueRegistry::PeekInstance(), nullptr);
    }
    ASSERT_EQ(chdir(before), 0);
}
