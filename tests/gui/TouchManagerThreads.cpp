/*
 * Has one thread push touch events while the test's own thread applies and searches them. The
 * checks are loose, because the interleaving differs from run to run.
 */
#include "gui/InputState.h"
#include "gui/TouchManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The host's UI thread pushes touches while the logic step applies them and polls the slots.
TEST(TouchManagerThreads, PusherAgainstTheLogicStep) {
    InputState input;
    TouchManager touches;
    touches.AddKeyZone({0, 0, 240, 320}, 8);
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int i = 0; i < 2000; ++i) {
            const int pointer = i % 4;
            touches.PushTouchDown(pointer, i % 480, i % 320);
            touches.PushTouchMove(pointer, (i + 7) % 480, i % 320);
            touches.PushTouchUp(pointer, (i + 9) % 480, i % 320);
        }
        done = true;
    });
    int steps = 0;
    // The flag is set after the last push, so once it reads true the queue can only shrink, and
    // the loop drains the rest.
    while (!done.load() || touches.GetQueuedCount() > 0) {
        touches.Update();
        input.Update();
        touches.FindTouchInRect({0, 0, 480, 320}, TouchManager::AnyState);
        ++steps;
    }
    ui.join();
    EXPECT_LE(touches.GetQueuedCount(), TouchManager::MaxQueuedEvents);
    EXPECT_GT(steps, 0);
}

} // namespace
