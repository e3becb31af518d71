#include "app/game/Game.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/ProfileBuffer.h"
#include "tests/support/GameTestBed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

ProfileSample Sample(const char* name, int32_t id, int64_t start, int64_t end) {
    ProfileSample s;
    s.name = name;
    s.id = id;
    s.parent = id - 1;
    s.proc = 1;
    s.thread = 2;
    s.start = start;
    s.end = end;
    return s;
}

template <class Writer>
std::vector<uint8_t> Dump(Writer&& write) {
    MemoryStream stream;
    write(stream);
    const ByteBuffer& bytes = stream.GetBuffer();
    return {bytes.Data(), bytes.Data() + bytes.Size()};
}

} // namespace

TEST(GameProfileTest, TheGameCollectsSamplesAndDumpsThemThroughItsBuffer) {
    const ProfileSample samples[] = {Sample("Frame", 1, 1000, 41000), Sample("Step", 2, 2000, 4500),
                                     Sample("Render", 3, 5000, 5250)};
    ProfileBuffer reference; // its bytes are checked against the layout in its own test
    for (const ProfileSample& s : samples) reference.AddSample(s);
    const std::vector<uint8_t> expected = Dump([&](MemoryStream& out) { reference.Write(out); });

    GameTestBed bed;
    Game& game = bed.Start();
    game.AddProfileSample(samples[0]);
    AddProfileSample(samples[1]); // the global entry reaches the same game
    AddProfileSample(samples[2]);
    ASSERT_EQ(game.GetProfile().GetCount(), 3u);
    EXPECT_EQ(game.GetProfile().GetSamples()[1].name, PooledString("Step"));

    EXPECT_EQ(Dump([&](MemoryStream& out) { game.WriteProfile(out); }), expected);
    EXPECT_EQ(game.GetProfile().GetCount(), 0u);
    // Emptied: the next dump is the header and the end byte only.
    ProfileBuffer empty;
    EXPECT_EQ(Dump([&](MemoryStream& out) { game.WriteProfile(out); }),
              Dump([&](MemoryStream& out) { empty.Write(out); }));

    bed.Stop();
    AddProfileSample(samples[0]); // no game: nothing happens
}
