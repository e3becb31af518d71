// The streaming step queues, cancels, clears and harvests reload tasks while the worker runs
// them; no texture is destroyed on the worker.
#include "engine/core/ResourceDeleter.h"
#include "engine/core/WorkerThread.h"
#include "render/effects/Texture.h"
#include "render/effects/TextureLodTask.h"
#include "render/effects/TextureManager.h"
#include "tests/support/TextureTestBed.h"
#include "tools/lib/DdsWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int TextureCount = 6;
constexpr int Rounds = 120;

std::vector<uint8_t> Dds(uint32_t side) {
    DdsTexture dds;
    dds.width = dds.height = side;
    dds.levelColours.assign(4, Rgba8{0, 200, 0, 255});
    return BuildDds(dds);
}

class TextureStreamingThreads : public TextureTestBed {
protected:
    TextureManager& Manager() { return *TextureManager::GetInstance(); }
};

} // namespace

TEST_F(TextureStreamingThreads, StepsQueueCancelClearAndHarvestWhileTheWorkerRuns) {
    std::vector<TextureBase*> textures;
    for (int i = 0; i < TextureCount; ++i) {
        char name[16];
        snprintf(name, sizeof name, "s%d.dds", i);
        engine.Write(name, Dds(64));
        textures.push_back(Manager().GetTexture(PooledString(name), 0));
        ASSERT_NE(textures.back(), nullptr);
        textures.back()->useCount = 1;
    }
    Manager().streamingEnabled = true;
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < TextureCount; ++i) {
            textures[i]->Bind(0);
            // Distances that move every round, so requests replace older pending ones.
            textures[i]->minViewDist = float((round * 37 + i * 53) % 150);
        }
        Manager().ReloadStep(1, 3);
        if (round % 17 == 16) Manager().UnloadAll();
        if (round % 29 == 28) Manager().UnloadUnused(0);
        renderer->BeginFrame();
        renderer->EndFrame();
    }
    ASSERT_TRUE(WaitForWorker());
    Manager().ReloadStep(1, 0);
    EXPECT_EQ(Manager().PendingTaskCount(), 0u);
    for (TextureBase* texture : textures)
        EXPECT_EQ(texture->GetSize().width, 64u >> texture->GetCurrentLod());
}

TEST_F(TextureStreamingThreads, ATaskDeletedOnTheWorkerLeavesItsTexturesToTheRendererThread) {
    engine.Write("kept.dds", Dds(128));
    for (int round = 0; round < Rounds; ++round) {
        std::weak_ptr<TextureBase> watched;
        {
            TextureBase* made = RenderCreateTexture();
            ASSERT_NE(made, nullptr);
            std::shared_ptr<TextureBase> texture(made, ResourceDeleter());
            texture->SetName(PooledString("kept.dds"));
            ASSERT_TRUE(
                texture->SetStream(FileSystem::GetInstance()->Open(PooledString("kept.dds"))));
            watched = texture;
            auto* task = new TextureLodTask(texture, 1);
            WorkerThread::GetInstance()->AddTask(task, false);
            // Sometimes pending, sometimes running (the worker deletes it), sometimes done.
            WorkerThread::GetInstance()->CancelTask(task);
        }
        // Every deleted task leaves its references; the running one when its Run ends.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (TextureLodTask::ReleasedCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(TextureLodTask::ReleasedCount(), 1u);
        // Whoever deleted the task, the texture and its result wait for the renderer thread.
        EXPECT_FALSE(watched.expired());
        TextureLodTask::DropReleased();
        EXPECT_TRUE(watched.expired());
    }
}
