// Pacing of the engine's worker thread on a test clock, one real-time run, and the polling
// readers-writer lock.
#include "audio/SonraSpinLock.h"
#include "audio/SonraThread.h"
#include "audio/SonraTime.h"
#include "platform/AndroidLog.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// The sleep hook advances the test clock, so every pass is measured exactly.
TestClock* pacedClock = nullptr;
// Guards the recorded sleeps, which the worker thread adds to while the test thread polls their
// number.
std::mutex sleepsMutex;
std::vector<int> sleeps;
constexpr size_t RecordedSleeps = 6;

// The first six sleeps only move the test clock and return at once, so the measured passes cost no
// real waiting. Later ones really sleep, which keeps the worker from spinning until it is stopped.
void RecordSleep(int ms) {
    {
        std::lock_guard<std::mutex> hold(sleepsMutex);
        if (sleeps.size() < RecordedSleeps) {
            sleeps.push_back(ms);
            pacedClock->AdvanceMs(ms);
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stands in for a callback that takes time by moving the clock on by the given milliseconds. It
// stops once enough sleeps are recorded.
void AdvanceBy(void* userData, void*) {
    std::lock_guard<std::mutex> hold(sleepsMutex);
    if (sleeps.size() < RecordedSleeps) pacedClock->AdvanceMs(*static_cast<int*>(userData));
}

// Returns the length of six passes, each the callback time plus the sleep after it. The clock and
// the hook are set before the thread starts. The thread is stopped before either is taken away,
// because the worker uses both, as well as the address of callbackMs.
std::vector<int> PassesFor(int callbackMs) {
    TestClock clock;
    pacedClock = &clock;
    sleeps.clear();
    SetSonraSleepHook(&RecordSleep);
    {
        SonraThread thread(&AdvanceBy, &callbackMs, nullptr, "paced");
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(sleepsMutex);
                if (sleeps.size() >= RecordedSleeps) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread.Stop();
    }
    SetSonraSleepHook(nullptr);
    pacedClock = nullptr;
    std::vector<int> passes;
    for (int sleep : sleeps) passes.push_back(callbackMs + sleep);
    return passes;
}
} // namespace

TEST(SonraThreadPacing, ShortCallbackAlternatesAroundThirtyThreeMs) {
    // The sleeps behind these are 1, 33, 23, 33, 23 and 33 ms, each after a callback of 5 ms. Once
    // settled, passes of 38 and 28 ms average 33.
    EXPECT_EQ(PassesFor(5), (std::vector<int>{6, 38, 28, 38, 28, 38}));
}

TEST(SonraThreadPacing, LongCallbackStillSleepsOneMs) {
    EXPECT_EQ(PassesFor(50), (std::vector<int>{51, 51, 51, 51, 51, 51}));
}

TEST(SonraThreadRealTime, CallsAboutThirtyTimesASecond) {
    std::atomic<int> calls{0};
    auto count = [](void* user, void*) { ++*static_cast<std::atomic<int>*>(user); };
    SonraThread thread(count, &calls, nullptr, "SonraEngine::UpdateEmitters");
    std::this_thread::sleep_for(std::chrono::milliseconds(330));
    thread.Stop();
    // About 11 passes; generous for a loaded machine.
    EXPECT_GE(calls.load(), 3);
    EXPECT_LE(calls.load(), 20);
    // The count is read after Stop and again 50 ms later, longer than one pass, so a worker still
    // running would show.
    const int stopped = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), stopped);
}

TEST(SonraThreadNames, KeepsSixtyThreeCharactersOrTheDefault) {
    auto idle = [](void*, void*) {};
    const std::string longName(80, 'n');
    SonraThread named(idle, nullptr, nullptr, longName.c_str());
    SonraThread unnamed(idle, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(named.GetName()), longName.substr(0, 63));
    EXPECT_STREQ(unnamed.GetName(), "SonraThread");
}

TEST(SonraThreadNames, NoCallbackLogsAndMakesNoThread) {
    AndroidLogClearCapture();
    SonraThread thread(nullptr, nullptr, nullptr, "none");
    EXPECT_FALSE(thread.HasThread());
    EXPECT_TRUE(AndroidLogContains(
        "SONRA", "Assertion failed (SonraThread:62): No callback defined, no thread created"));
    // Stop must also return when no thread was ever made.
    thread.Stop();
}

TEST(SonraSpinLockThreads, WriterWaitsForBothReaders) {
    SonraSpinLock lock;
    lock.LockShared();
    lock.LockShared();
    std::atomic<bool> written{false};
    std::thread writer([&] {
        lock.LockExclusive();
        written = true;
        lock.UnlockExclusive();
    });
    // These waits cannot fail a correct lock on a slow machine: a writer that has not even started
    // leaves the flag false as well. They only give a wrong lock time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load());
    lock.UnlockShared();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load());
    lock.UnlockShared();
    writer.join();
    EXPECT_TRUE(written.load());
    // Free again for readers.
    lock.LockShared();
    lock.UnlockShared();
}
