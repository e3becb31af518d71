#include "engine/core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Held {
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    std::atomic<int> argumentSeen{0};
    std::atomic<int32_t> ownNumber{0};
};

void HoldUntilReleased(void* argument) {
    auto* held = static_cast<Held*>(argument);
    held->argumentSeen = 42;
    held->ownNumber = GetCurrentThreadId();
    held->started = true;
    while (!held->release) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void WaitFor(const std::atomic<bool>& flag) {
    while (!flag) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace

TEST(ThreadThreads, RunsTheFunctionAndReportsWhileItRuns) {
    Held held;
    Thread thread(&HoldUntilReleased, &held);
    WaitFor(held.started);
    EXPECT_EQ(held.argumentSeen.load(), 42);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.GetId(), held.ownNumber.load()); // the number the thread has for itself
    EXPECT_NE(thread.GetId(), 0);
    held.release = true;
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetId(), 0);
    thread.Join(); // a second join returns at once
}

TEST(ThreadThreads, NumbersFollowTheOrderOfFirstRequestAndAreKept) {
    const int32_t mine = GetCurrentThreadId();
    EXPECT_GE(mine, 1);
    EXPECT_EQ(GetCurrentThreadId(), mine);

    // Numbers belong to handles, and the C library hands the handle of a thread that ended
    // to a later one, so threads of earlier tests in this process may have numbered the
    // handles of new threads already. Handles that no thread ever had show the order.
    const pthread_t never[2] = {pthread_t(1), pthread_t(2)};
    const int32_t firstNumber = ThreadIdFromHandle(never[0]);
    EXPECT_GT(firstNumber, mine);
    EXPECT_EQ(ThreadIdFromHandle(never[1]), firstNumber + 1);
    EXPECT_EQ(ThreadIdFromHandle(never[0]), firstNumber);

    Held first, second;
    Thread a(&HoldUntilReleased, &first);
    WaitFor(first.started);
    Thread b(&HoldUntilReleased, &second);
    WaitFor(second.started);
    EXPECT_NE(second.ownNumber.load(), first.ownNumber.load());
    EXPECT_NE(first.ownNumber.load(), mine);
    EXPECT_EQ(a.GetId(), first.ownNumber.load()); // asking again gives the same number
    EXPECT_EQ(b.GetId(), second.ownNumber.load());
    first.release = second.release = true;
    a.Join();
    b.Join();
}

TEST(ThreadThreads, ThreadsStartedTogetherGetDistinctNumbers) {
    constexpr int Threads = 8;
    Held held[Threads];
    std::unique_ptr<Thread> threads[Threads];
    for (int i = 0; i < Threads; ++i)
        threads[i] = std::make_unique<Thread>(&HoldUntilReleased, &held[i]);
    for (auto& h : held) WaitFor(h.started);
    for (int i = 0; i < Threads; ++i)
        for (int j = i + 1; j < Threads; ++j)
            EXPECT_NE(held[i].ownNumber.load(), held[j].ownNumber.load());
    for (auto& h : held) h.release = true;
    for (auto& t : threads) t->Join();
}

TEST(ThreadThreads, AFinishedThreadThatWasNotJoinedIsJoinedOnDestruction) {
    std::atomic<bool> ran{false};
    {
        Thread thread([](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &ran);
        while (thread.IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(ran.load());
}

TEST(ThreadThreads, ProcessorCountIsPositive) {
    EXPECT_GE(GetCpuCount(), 1);
    EXPECT_EQ(GetCpuCount(), static_cast<int>(std::thread::hardware_concurrency()));
}
