// The host's UI thread delivers input and lifecycle calls while the renderer thread runs
// frames: the glue's flags and counters are shared without a race.
#include "app/android/Glue.h"
#include "app/android/GlueState.h"
#include "engine/core/Application.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Counts the calls that reach the game. The UI thread sends input while the renderer thread runs
// frames, so the counters are atomic.
class CountingApp : public Application {
public:
    void Init() override {}
    void Shutdown() override { shutdowns++; }
    void Tick() override { ticks++; }
    void Pause() override { pauses++; }
    void Suspend() override {}
    void OnFocusGained() override {}
    bool CanRotate() override { return true; }
    void SaveOnStop() override {}
    void OnLowMemory(int, int) override {}
    void OnKeyDown(int) override { inputs++; }
    void OnKeyUp(int) override { inputs++; }
    void OnTouchMove(int, int, int) override { inputs++; }
    void OnTouchDown(int, int, int) override { inputs++; }
    void OnTouchUp(int, int, int) override { inputs++; }
    void OnTouchCancel(int, int, int) override {}

    std::atomic<int> ticks{0};
    std::atomic<int> pauses{0};
    std::atomic<int> inputs{0};
    std::atomic<int> shutdowns{0};
};

// Kept at file scope because the factory lambda captures nothing and can still store the new game
// here.
CountingApp* app = nullptr;
} // namespace

TEST(GlueThreads, UiCallsDuringFrames) {
    GlTestBed gl(64, 64);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    SetGlueGameFactory([]() -> Application* { return app = new CountingApp; });
    GlueSurfaceCreated(0, 800, 480, "1.0.3");
    AppRender(); // start-up on the renderer thread
    ASSERT_NE(app, nullptr);

    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int i = 0; i < 2000; ++i) {
            while (glueCanInterrupt.load() == 0) std::this_thread::yield();
            AppOnTouch(i % 3, i % 800, i % 480, 0);
            AppOnKeyDown(4);
            glueOrientationAngle.store(i % 2 ? 90.0f : -90.0f);
            AppOnOrientation();
            glueKeyboardEnabled.store(i & 1);
            // Pauses fall at i = 100, 300 and so on up to 1900, which makes 10, and a resume
            // follows 50 rounds after each.
            if (i % 200 == 100) AppPause();
            if (i % 200 == 150) AppResume();
        }
        AppResume();
        done = true;
    });
    int frames = 0;
    // Frames go on until the UI thread is done, since that thread may be waiting for
    // glueCanInterrupt; the minimum of 100 holds even if it finishes early.
    while (!done.load() || frames < 100) {
        AppRender();
        frames++;
    }
    ui.join();
    EXPECT_GT(app->ticks.load(), 0);
    EXPECT_GT(app->inputs.load(), 0);
    EXPECT_EQ(app->pauses.load(), 10);
    AppShutdown();
    // The second call must not reach the game again, and the game object has to outlive both calls
    // because its counter is read afterwards.
    AppShutdown();
    EXPECT_EQ(app->shutdowns.load(), 1);
}

namespace {
// Tells whether an input entry ran into the application's shutdown.
class ShutdownWatchApp : public CountingApp {
public:
    void OnTouchDown(int, int, int) override {
        inCall++;
        inputs++;
        if (gone.load()) violations++;
        // The sleep widens the time in which a shutdown could begin inside this call; the check
        // after it catches that case.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (gone.load()) violations++;
        inCall--;
    }
    void Shutdown() override {
        // Looks from the other side: a touch call still open when shutdown starts counts as a
        // violation.
        if (inCall.load()) violations++;
        gone = true;
        CountingApp::Shutdown();
    }

    std::atomic<int> inCall{0};
    std::atomic<bool> gone{false};
    std::atomic<int> violations{0};
};

ShutdownWatchApp* watched = nullptr;
} // namespace

TEST(GlueThreads, ShutdownWaitsForEntriesThatUseTheGameAndDropsLaterOnes) {
    GlTestBed gl(64, 64);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    SetGlueGameFactory([]() -> Application* { return watched = new ShutdownWatchApp; });
    GlueSurfaceCreated(0, 800, 480, "1.0.3");
    AppRender();
    ASSERT_NE(watched, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<int> touches{0};
    std::thread ui([&] {
        while (!stop.load()) {
            AppOnTouch(1, 10, 10, 0);
            touches++;
        }
    });
    while (touches.load() < 50) std::this_thread::yield();
    AppShutdown();
    // The count is taken while the UI thread is still sending touches, so the later comparison
    // shows that none reached the game after shutdown.
    const int shutdownAt = watched->inputs.load();
    stop = true;
    ui.join();
    EXPECT_EQ(watched->violations.load(), 0);
    EXPECT_EQ(watched->inputs.load(), shutdownAt);
    EXPECT_EQ(watched->shutdowns.load(), 1);
}
