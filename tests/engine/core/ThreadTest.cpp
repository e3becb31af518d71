#include "engine/core/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Destroying the handle of a thread that still runs is a programming error: the process aborts.
TEST(ThreadDeathTest, DestroyingARunningThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* thread = new Thread(
                [](void*) { std::this_thread::sleep_for(std::chrono::seconds(5)); }, nullptr);
            delete thread;
        },
        "");
}
