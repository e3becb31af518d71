/*
 * Starts an engine on an offscreen context, runs empty frames and polls the worker thread until
 * the queued texture work is finished.
 */
#include "tests/support/TextureTestBed.h"

#include "engine/core/WorkerThread.h"
#include "render/effects/TextureManager.h"

#include <chrono>
#include <thread>

void TextureTestBed::SetUp() {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    renderer = engine.Start("Textures");
    ASSERT_NE(renderer, nullptr);
}

void TextureTestBed::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        renderer->BeginFrame();
        renderer->EndFrame();
    }
}

std::array<uint8_t, 4> TextureTestBed::Draw(TextureBase* texture) {
    texture->Bind(0);
    return quad.DrawAndRead(Side, Side);
}

bool TextureTestBed::WaitForWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The target is sampled once, before polling. An empty pending list does not end the wait
    // until the finished count has reached it too.
    const size_t queued = TextureManager::GetInstance()->PendingTaskCount();
    for (;;) {
        uint32_t finished = 0, pending = 0;
        WorkerThread::GetInstance()->GetCounts(&finished, &pending);
        // Success is tested before the deadline, so work that completes at the last moment still
        // counts.
        if (pending == 0 && finished >= queued) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
