/*
 * Lets four threads make 500 streams apiece and read a pooled name from every one, so that stream
 * ids and pooled strings are requested concurrently. The ids are merged and sorted once the
 * threads have ended, which puts an id given out twice next to its double.
 */
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The worker thread reads names while the game thread does; streams are made on both.
TEST(StreamThreads, StringsAndIdsFromSeveralThreads) {
    constexpr int Threads = 4;
    constexpr int Streams = 500;
    std::vector<std::vector<int32_t>> ids(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t, &ids] {
            StreamWriter writer;
            const std::string text = "thread" + std::to_string(t) + std::string(100, char('a' + t));
            writer.String(text);
            for (int i = 0; i < Streams; ++i) {
                auto stream = std::make_unique<MemoryStream>(writer.Data().data(),
                                                             uint32_t(writer.Size()), "");
                // No lock is needed: a thread appends to its own inner vector, and the outer one
                // keeps its size until the join.
                ids[t].push_back(stream->GetId());
                EXPECT_EQ(std::string(ReadPooledString(*stream).c_str()), text);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<int32_t> all;
    for (const auto& list : ids) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}
