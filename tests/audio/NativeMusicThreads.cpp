// State requests by name from the game's thread while an engine thread decodes the music, as
// the internal engine hands them to a native decoder's cursor.
#include "audio/DecoderNative.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/NativeSubDecoder.h"
#include "audio/StreamMemoryBuffer.h"
#include "tools/lib/SnxWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Decodes 300 blocks of looping stereo music on the test's thread while a second thread keeps
// switching between two named states on the same cursor. Now and then the decoding side also
// rewinds, so both kinds of call meet the state changes. The checks are made on the byte total and
// on HasData, not on samples, because the moment a request arrives differs from run to run.
TEST(NativeMusicThreads, RequestsArriveWhileTheMusicDecodes) {
    SnxDescription description;
    description.format = {17, 2, 32000, 512, 4};
    description.tones = {{440, 6000, {100, 5000}}, {660, 6000, {300, 5500}}};
    description.playlists = {{0, 1}, {0, 1}};
    // Endless loops and a huge pick count keep the music from ending within the 300 blocks.
    description.groups = {{0, 0, 0, -1, 1 << 30}, {1, 0, 0, -1, 1 << 30}};
    description.entries = {{0, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 0, 1, 0}};
    description.states = {{0, "exploration"}, {1, "action"}};
    description.rules = {{0, 0, 0, 0, 0.05f, 0.05f, 0.2f, 0}};
    description.transitions = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}};
    const std::vector<uint8_t> bytes = BuildSnx(description);
    StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* streamCursor = stream.CreateCursor();
    DecoderNative decoder;
    auto* cursor = static_cast<DecoderNativeCursor*>(decoder.CreateCursor(streamCursor));
    ASSERT_EQ(cursor->GetTrackParams().channels, 2);

    std::atomic<bool> done{false};
    // No ASSERT may return between here and the join: destroying a joinable thread terminates the
    // process.
    std::thread game([&] {
        for (int i = 0; !done; ++i) {
            cursor->SetInteractiveMusicState(i % 2 ? "action" : "exploration");
            std::this_thread::yield();
        }
    });
    std::vector<int16_t> out(2048);
    int32_t decoded = 0;
    for (int block = 0; block < 300; ++block) {
        decoded += cursor->Decode(out.data(), int32_t(out.size() * sizeof(int16_t)));
        // Rewound bytes count again when decoded, so the total stays 300 full buffers of 4096
        // bytes.
        if (block % 50 == 49) cursor->Rewind(cursor->GetRewindableBytes() / 2);
    }
    done = true;
    // The thread calls into the cursor, so it must have ended before DestroyCursor.
    game.join();
    EXPECT_EQ(decoded, 300 * int32_t(out.size() * sizeof(int16_t)));
    EXPECT_TRUE(cursor->HasData());
    decoder.DestroyCursor(cursor);
    stream.DestroyCursor(streamCursor);
    ReleaseNativeMixAccumulator();
}
