/*
 * Four threads intern, copy, join and format strings at once, with one of them also purging the
 * pool, and after they are joined the one handle they all copied must again be the sole share of
 * its text.
 */
#include "engine/core/PooledString.h"

#include "engine/core/StringPool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// The worker thread interns file names while the game thread makes and drops handles.
TEST(PooledStringThreads, InterningFromSeveralThreadsKeepsCountsExact) {
    PooledString shared("SharedName");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &shared] {
            for (int i = 0; i < 2000; ++i) {
                PooledString own(("name" + std::to_string(i % 50)).c_str());
                PooledString copy = shared;
                PooledString joined = PooledString::Concat(own, copy);
                // SharedName has ten characters, so the join adds exactly ten.
                EXPECT_EQ(joined.Length(), own.Length() + 10);
                if (t == 0 && i % 500 == 0) StringPool::Get().PurgeUnused();
                EXPECT_STREQ(FormatString("%d", i), std::to_string(i).c_str());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shared.ShareCount(), 1);
}
