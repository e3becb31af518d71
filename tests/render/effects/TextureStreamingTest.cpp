/*
 * Checks how textures change detail level while the game runs. ReloadStep swaps in the results of
 * finished tasks and, with streaming enabled, visits textures nearest first, unloading some and
 * queueing reloads for the worker thread. Its first argument limits the milliseconds spent, its
 * second the number of changes. A level change therefore takes two steps with WaitForWorker
 * between them: the first moves the requested level, the second the current one. Both the tasks
 * and the manager's state have to survive cancelling, unreadable files and a replaced GL context.
 */
#include "engine/core/System.h"
#include "engine/core/WorkerThread.h"
#include "platform/Clock.h"
#include "platform/EglWorkerContext.h"
#include "render/driver/GLApi.h"
#include "render/driver/GLES2Renderer.h"
#include "render/driver/GpuStateCache.h"
#include "render/effects/Texture.h"
#include "render/effects/TextureLodTask.h"
#include "render/effects/TextureManager.h"
#include "tests/support/TestClock.h"
#include "tests/support/TextureTestBed.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

const Rgba8 Red{255, 0, 0, 255};
const Rgba8 Blue{0, 0, 255, 255};

std::vector<uint8_t> Dds(Rgba8 colour, size_t levels = 4) {
    DdsTexture dds;
    dds.width = dds.height = 8;
    dds.levelColours.assign(levels, colour);
    return BuildDds(dds);
}

class TextureStreamingTest : public TextureTestBed {
protected:
    void SetUp() override {
        TextureTestBed::SetUp();
        Manager().streamingEnabled = true;
    }
    TextureManager& Manager() { return *TextureManager::GetInstance(); }
    // A loaded texture in use, drawn this frame at the distance.
    TextureBase* Drawn(const char* name, float distance, size_t levels = 4) {
        engine.Write(name, Dds(Red, levels));
        TextureBase* texture = Manager().GetTexture(PooledString(name), 0);
        if (!texture) return nullptr;
        // A used texture is not unloaded as spare by the step. The distance has to be set after
        // the bind, because the first bind of a frame resets it.
        texture->useCount = 1;
        texture->Bind(0);
        texture->minViewDist = distance;
        return texture;
    }

    TestClock clock;
};

} // namespace

TEST(TextureLodRule, DistanceAndIdleFramesPickTheLevel) {
    struct Case {
        int32_t base;
        float distance;
        uint32_t age;
        bool mips;
        int32_t lod;
    };
    // With mips, a distance above 60 adds one level and above 100 two; 401 idle frames add one and
    // 701 two. The sum is capped at 3 before the base is added: base 2 at 100.5 and 701 frames
    // gives 2 + min(2 + 2, 3) = 5. Without mips distance is ignored, and the 1 for a long idle
    // time leads to an unload, as there is no smaller level to load.
    const Case cases[] = {
        {0, 60.0f, 400, true, 0},   {0, 60.5f, 400, true, 1},  {0, 100.0f, 0, true, 1},
        {0, 100.5f, 0, true, 2},    {0, 0.0f, 401, true, 1},   {0, 0.0f, 701, true, 2},
        {0, 100.5f, 701, true, 3},  {2, 100.5f, 701, true, 5}, {0, 120.0f, 701, true, 3},
        {0, 999.0f, 400, false, 0}, {0, 0.0f, 401, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.distance << " " << c.age);
        EXPECT_EQ(TextureManager::LodFor(c.base, c.distance, c.age, c.mips), c.lod);
    }
}

TEST_F(TextureStreamingTest, AFarIdleTextureIsReloadedAndSwappedIntoTheSamePointer) {
    TextureBase* texture = Drawn("far.dds", 120.0f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Draw(texture)[0], 255);
    // Draw binds the texture, which can reset the distance, so it is set again before the idle
    // frames.
    texture->minViewDist = 120.0f;
    Frames(701);
    const GLuint oldName = static_cast<Texture*>(texture)->GetGlName();
    engine.Write("far.dds", Dds(Blue)); // the reload reads the file again

    // Distance 120 and 701 idle frames ask for level 3, one pixel wide. This step only queues the
    // task, so the texture still shows level 0 until the next step swaps the result in.
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetRequestedLod(), 3);
    EXPECT_EQ(texture->GetCurrentLod(), 0);
    EXPECT_EQ(Manager().PendingTaskCount(), 1u);
    ASSERT_TRUE(WaitForWorker());

    GLApi::ResetCounts();
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
    EXPECT_EQ(Manager().GetTexture(PooledString("far.dds")), texture);
    EXPECT_EQ(texture->GetCurrentLod(), 3);
    EXPECT_EQ(texture->GetSize().width, 1u);
    EXPECT_EQ(texture->useCount, 1);
    EXPECT_EQ(texture->minViewDist, 120.0f);
    // The old name went with the task, through the renderer thread's delete.
    EXPECT_EQ(GLApi::Count(GLApi::kDeleteTextures), 1u);
    EXPECT_FALSE(glIsTexture(oldName));
    // GL may hand out a deleted name again. A unit record still holding it would make the bind of
    // the new texture look redundant and be skipped.
    for (int unit = 0; unit < GpuStateCache::unitCount; ++unit)
        EXPECT_NE(GpuStateCache::applied.units[unit].texture, oldName) << unit;
    const auto pixel = Draw(texture);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(GpuStateCache::applied.units[0].texture, static_cast<Texture*>(texture)->GetGlName());
}

TEST_F(TextureStreamingTest, UnusedAndIdleUnmippedTexturesUnload) {
    TextureBase* unused = Drawn("unused.dds", 0.0f);
    TextureBase* flat = Drawn("flat.dds", 0.0f, 1);
    TextureBase* recent = Drawn("recent.dds", 500.0f, 1);
    ASSERT_TRUE(unused && flat && recent);
    unused->useCount = 0;
    // After these frames flat has been idle for 401, one past the limit for a texture without
    // mips, while recent has been idle for one.
    Frames(400);
    recent->Bind(0);
    Frames(1);
    ASSERT_FALSE(flat->HasMips());

    // The unused one unloads without counting; the flat one is the step's one change.
    Manager().ReloadStep(1, 1);
    EXPECT_FALSE(unused->IsLoaded());
    EXPECT_FALSE(flat->IsLoaded());
    EXPECT_TRUE(recent->IsLoaded()); // one frame idle, whatever its distance
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
}

TEST_F(TextureStreamingTest, OneChangePerStepNearestFirst) {
    TextureBase* near = Drawn("near.dds", 70.0f);
    TextureBase* far = Drawn("further.dds", 110.0f);
    ASSERT_TRUE(near && far);
    // 70 asks for level 1 and 110 for level 2, but one change is allowed. In the second step the
    // nearer texture already has its request, so the change goes to the further one.
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(near->GetRequestedLod(), 1);
    EXPECT_EQ(far->GetRequestedLod(), 0);
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(far->GetRequestedLod(), 2);
    EXPECT_EQ(Manager().PendingTaskCount(), 2u);
}

TEST_F(TextureStreamingTest, TheBudgetEndsTheWalkAfterAtLeastOneTexture) {
    // Every read of this clock is a millisecond later than the one before.
    static int64_t ticks = 0;
    // Braced values are evaluated left to right, so the second one sees the incremented count:
    // tick 1 gives 1000 s and 1000 us, tick 1000 gives 1001 s and 0 us.
    SetWallClock([]() { return WallTime{1000 + ++ticks / 1000, int32_t(ticks % 1000) * 1000}; });
    std::vector<TextureBase*> textures;
    for (int i = 0; i < 4; ++i) {
        char name[16];
        snprintf(name, sizeof name, "t%d.dds", i);
        textures.push_back(Drawn(name, 70.0f + float(i)));
        ASSERT_NE(textures.back(), nullptr);
    }
    Manager().ReloadStep(1, 100);
    // Start, then one read per texture: 1 ms is not over the budget, 2 ms is.
    EXPECT_EQ(Manager().PendingTaskCount(), 2u);
    // The two nearest are unchanged now, yet their evaluation spends the budget.
    Manager().ReloadStep(2, 100);
    // The reads come 1, 2 and 3 ms after the start, and only 3 exceeds the budget of 2. The third
    // texture still gets its task, the fourth is not reached.
    EXPECT_EQ(Manager().PendingTaskCount(), 3u);
    SetWallClock(nullptr);
}

TEST_F(TextureStreamingTest, DisabledStreamingOnlyHarvests) {
    TextureBase* texture = Drawn("off.dds", 70.0f);
    TextureBase* unused = Drawn("idle.dds", 0.0f);
    ASSERT_TRUE(texture && unused);
    unused->useCount = 0;
    Manager().ReloadStep(1, 1);
    ASSERT_TRUE(WaitForWorker());
    Manager().streamingEnabled = false;
    // This distance would ask for level 2, but no new request is made while streaming is off. The
    // finished task for level 1 is swapped in all the same.
    texture->minViewDist = 200.0f;
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetCurrentLod(), 1);
    EXPECT_EQ(texture->GetRequestedLod(), 1);
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
    EXPECT_FALSE(unused->IsLoaded()); // from the first step
}

TEST_F(TextureStreamingTest, RequestsCancelOlderTasksAndKeepTasksWhenBackAtTheCurrentLevel) {
    engine.Write("req.dds", Dds(Red));
    Manager().GetTexture(PooledString("req.dds"), 0);
    // The cache's shared reference, through the one public route: a second request.
    std::shared_ptr<TextureBase> shared;
    {
        Texture* raw = static_cast<Texture*>(Manager().GetTexture(PooledString("req.dds")));
        ASSERT_NE(raw, nullptr);
        // Built on an empty owner, the pointer holds the address but owns nothing, so letting go
        // of it does not delete the manager's texture. It is valid only as long as the manager
        // keeps that texture.
        shared = std::shared_ptr<TextureBase>(std::shared_ptr<TextureBase>{}, raw);
    }
    // Aliasing pointers compare by address, which is how tasks find their texture.
    shared->SetRequestedLod(2);
    EXPECT_TRUE(Manager().RequestLod(shared));
    shared->SetRequestedLod(1);
    EXPECT_TRUE(Manager().RequestLod(shared));
    EXPECT_EQ(Manager().PendingTaskCount(), 1u); // the older task was cancelled
    shared->SetRequestedLod(0);                  // back at the current level: the queued task stays
    EXPECT_FALSE(Manager().RequestLod(shared));
    EXPECT_EQ(Manager().PendingTaskCount(), 1u);
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 1);
    // The surviving task was made for level 1, and its result is taken although the requested
    // level was set back to 0.
    EXPECT_EQ(shared->GetCurrentLod(), 1);
}

namespace {

// Holds the worker until released, so tasks queued behind it stay unfinished.
class BlockingTask : public WorkerTask {
public:
    void Run() override {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition covers a Release that comes before Run has started, as well as spurious
        // wakeups.
        released.wait(lock, [this] { return open; });
    }
    void Release() {
        std::lock_guard<std::mutex> guard(mutex);
        open = true;
        // Notifying under the lock keeps Run from returning before this call is done, since the
        // wait must take the mutex again first.
        released.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

} // namespace

TEST_F(TextureStreamingTest, TasksAreHarvestedOnlyInQueueOrder) {
    TextureBase* a = Drawn("a.dds", 70.0f);
    TextureBase* b = Drawn("b.dds", 80.0f);
    ASSERT_TRUE(a && b);
    auto* blocker = new BlockingTask;
    // Added before the step, so that both reload tasks line up behind it and cannot finish until
    // Release.
    WorkerThread::GetInstance()->AddTask(blocker, true);
    Manager().ReloadStep(1, 2);
    ASSERT_EQ(Manager().PendingTaskCount(), 2u);
    Manager().ReloadStep(1, 2); // nothing is finished: nothing changes hands
    EXPECT_EQ(a->GetCurrentLod(), 0);
    EXPECT_EQ(Manager().PendingTaskCount(), 2u);
    blocker->Release();
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 2);
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
    EXPECT_EQ(a->GetCurrentLod(), 1);
    EXPECT_EQ(b->GetCurrentLod(), 1);
}

TEST_F(TextureStreamingTest, ALostFileLeavesTheTextureAsItWas) {
    TextureBase* texture = Drawn("gone.dds", 70.0f);
    ASSERT_NE(texture, nullptr);
    // Three bytes cannot hold a texture header, so the task ends without a result. The loaded
    // level stays in place, while the requested level stays at 1, so the same distance does not
    // look like a new wish.
    engine.Write("gone.dds", {1, 2, 3});
    Manager().ReloadStep(1, 1);
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetCurrentLod(), 0);
    EXPECT_EQ(texture->GetRequestedLod(), 1);
    EXPECT_EQ(texture->GetSize().width, 8u);
    EXPECT_EQ(Draw(texture)[0], 255);
    EXPECT_EQ(TextureLodTask::ReleasedCount(), 0u);
}

TEST_F(TextureStreamingTest, UnloadAllCancelsTasksAndRestoresTheLevels) {
    TextureBase* texture = Drawn("cancel.dds", 70.0f);
    ASSERT_NE(texture, nullptr);
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetRequestedLod(), 1);
    Manager().UnloadAll();
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
    // Were the requested level left at 1, a later step would take that level as already asked for
    // and queue nothing.
    EXPECT_EQ(texture->GetRequestedLod(), texture->GetCurrentLod());
}

TEST_F(TextureStreamingTest, ApplyLodStepReloadsUsedTexturesAtOneLevel) {
    uint32_t cursor = 0;
    EXPECT_TRUE(Manager().ApplyLodStep(cursor, 0, -1));
    TextureBase* used = Drawn("used.dds", 0.0f);
    TextureBase* spare = Drawn("spare.dds", 0.0f);
    ASSERT_TRUE(used && spare);
    spare->useCount = 0;
    // The cursor counts the entries passed, including the unused one that is skipped, and true
    // means the walk reached the end. It must be set to 0 before another walk. A level of -1
    // stands for defaultLod.
    EXPECT_TRUE(Manager().ApplyLodStep(cursor, 0, 2));
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(used->GetCurrentLod(), 2);
    EXPECT_EQ(used->GetSize().width, 2u);
    EXPECT_EQ(spare->GetCurrentLod(), 0);
    Manager().defaultLod = 1;
    cursor = 0;
    EXPECT_TRUE(Manager().ApplyLodStep(cursor, 0, -1));
    EXPECT_EQ(used->GetCurrentLod(), 1);
}

TEST_F(TextureStreamingTest, AfterALostContextTheWorkerStreamsInANewContext) {
    TextureBase* texture = Drawn("lost.dds", 70.0f);
    ASSERT_NE(texture, nullptr);
    Manager().ReloadStep(1, 1);
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 1);
    ASSERT_EQ(texture->GetCurrentLod(), 1);
    const uint32_t contextsBefore = EglWorkerContext::ContextsMade();

    // The context goes; the glue notes the new one, the game advances the generation and the
    // interrupt state unloads and restores.
    quad.Forget();
    ASSERT_TRUE(gl.surface.RecreateContext());
    // What an EGL context shares is fixed when it is created, so the worker cannot go on with its
    // old one. The new renderer context has to be noted before the next task runs; the higher
    // count at the end shows the worker made another.
    EglWorkerContext::NoteRendererContext();
    GpuStateCache::AdvanceGeneration();
    Manager().UnloadAll();
    renderer->RestoreGpuResources();
    // Names of the new context that the lost context's names may match.
    GLuint fresh[4] = {};
    glGenTextures(4, fresh);
    for (GLuint name : fresh) glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);

    engine.Write("lost.dds", Dds(Blue));
    EXPECT_EQ(Draw(texture)[0], 0); // reloaded by the bind, in the new context
    // Set after Draw, whose bind can reset the distance; 110 then asks for level 2.
    texture->minViewDist = 110.0f;
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetRequestedLod(), 2);
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 1);
    EXPECT_EQ(texture->GetCurrentLod(), 2);
    EXPECT_GT(EglWorkerContext::ContextsMade(), contextsBefore);
    // Neither the renderer nor the worker may have deleted a name that belonged to the lost
    // context.
    for (GLuint name : fresh) EXPECT_TRUE(glIsTexture(name)) << name;
    glDeleteTextures(4, fresh);
    // The worker's upload is visible to the new renderer context.
    EXPECT_EQ(Draw(texture)[2], 255);
}
