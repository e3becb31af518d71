// The music tool's output loads as a native music file with the described tables.
#include "audio/NativeMusicParser.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Reads the whole file into memory and runs the parser over a cursor on that memory. A file that
// cannot be opened gives an empty vector, so the parser gets zero bytes. The vector is declared
// before the stream and so outlives it, whatever use the stream makes of the pointer.
bool Load(const std::string& path, NativeMusicFile& file) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* cursor = stream.CreateCursor();
    if (!cursor) return false;
    const bool ok = ParseNativeMusicFile(*cursor, file);
    // The cursor goes back to the stream that created it while that stream is still alive; the
    // parse result is kept in a local until then.
    stream.DestroyCursor(cursor);
    return ok;
}
} // namespace

TEST(Makesnx, CompilesEveryCodingIntoALoadableFile) {
    TempDir dir;
    const std::string tool = std::string(TARNWICK_TOOLS_DIR) + "/makesnx";
    for (const char* coding : {"pcm", "ima", "msadpcm"}) {
        SCOPED_TRACE(coding);
        const std::string source = dir.Write(
            "music.json",
            std::string("{ \"format\": { \"coding\": \"") + coding +
                "\", \"channels\": 2, \"rate\": 32000, \"blockSize\": 512 },"
                " \"segments\": [ { \"hertz\": 440, \"frames\": 3000, \"cues\": [100, 2900] },"
                " { \"hertz\": 660, \"frames\": 2000 } ],"
                " \"playlists\": [ { \"groups\": [ { \"random\": 1, \"history\": -1, \"entries\":"
                " [ { \"segment\": 0 }, { \"segment\": 1, \"weight\": 3 } ] } ] } ],"
                " \"rules\": [ { \"sync\": 6, \"tail\": 1, \"fadeOutLength\": 0.5 } ],"
                " \"states\": [ { \"name\": \"calm\", \"playlist\": 0,"
                " \"transitions\": [ { \"rule\": 0 } ] } ] }");
        const std::string output = dir.File("music.snx");
        // Every coding writes to the same two file names, so this has to be an ASSERT: if the tool
        // failed, the output of the previous coding could still be there and load.
        ASSERT_EQ(std::system((tool + " " + source + " " + output + " >/dev/null").c_str()), 0);
        NativeMusicFile file;
        ASSERT_TRUE(Load(output, file));
        EXPECT_EQ(file.header.format.channels, 2);
        // The two described cues come back between two added ones, frame 0 and the last frame of
        // the segment: 3000 frames end at 2999.
        EXPECT_EQ(file.cues[0], (std::vector<int32_t>{0, 100, 2900, 2999}));
        EXPECT_EQ(file.segments[1].length, 2000);
        EXPECT_EQ(file.stateNames.at("calm"), 0);
        // The first index is the state, the second the transition within that state.
        EXPECT_EQ(file.transitions[0][0].rule, 0);
        EXPECT_FLOAT_EQ(file.rules[0].fadeOutLength, 0.5f);
    }
    // An unknown coding must end in a non-zero exit status. The error text is expected here, so
    // stderr is discarded instead of stdout.
    const std::string bad = dir.Write("bad.json", "{ \"format\": { \"coding\": \"mp3\" } }");
    EXPECT_NE(std::system((tool + " " + bad + " " + dir.File("x.snx") + " 2>/dev/null").c_str()),
              0);
}

TEST(Makesnx, DemoMusicLoads) {
    NativeMusicFile file;
    ASSERT_TRUE(Load(std::string(TARNWICK_GAMEDATA_DIR) + "/music/theme.snx", file));
    EXPECT_EQ(file.stateNames.at("exploration"), 0);
    EXPECT_EQ(file.stateNames.at("action"), 1);
    EXPECT_EQ(file.segments.size(), 4u);
}
