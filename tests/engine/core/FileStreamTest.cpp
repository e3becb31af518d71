/*
 * Checks FileStream against real files in a temporary folder: how open flags become stdio modes,
 * how paths are stored, and how XOR keys, counted opens, typed reads and Map behave. A stream is
 * used in two ways here: OpenFile with CloseFile on an unnamed stream, or a path given to the
 * constructor followed by counted Open and Close calls. Results are checked by return counts as
 * well as by bytes, since a short read or a refused write reports itself through the count.
 */
#include "engine/core/FileStream.h"
#include "engine/core/System.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Reads through the standard library rather than FileStream, so a fault in the class cannot hide
// itself. A file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(FileStream, ModesFollowTheFlagTable) {
    struct Case {
        int32_t flags;
        const char* mode;
    } cases[] = {{0, "rb"},     {0x01, "rb"}, {0x02, "wb"},  {0x08, "ab"},
                 {0x03, "r+b"}, {0x0A, "ab"}, {0x12, "wb+"}, {0x21, "wb+"},
                 {0x09, "rb"},  {0x04, "rb"}, {0x30, "wb+"}, {0x0B, "rb"}};
    // Flags are not simply added up. 0x02 alone gives "wb" but 0x03 gives "r+b", which keeps
    // existing data; 0x08 beats 0x02 in 0x0A; and 0x0B falls back to plain "rb". A changed rule
    // must still satisfy these mixed rows.
    for (const Case& c : cases) EXPECT_STREQ(FileStream::ModeFor(c.flags), c.mode) << c.flags;
}

TEST(FileStream, WriteTruncatesAppendAndRead) {
    TempDir dir;
    const std::string path = dir.Write("save.dat", "old contents");
    FileStream stream;
    ASSERT_TRUE(stream.OpenFile(path.c_str(), 0x12));
    EXPECT_EQ(stream.Write("new", 3), 3);
    stream.CloseFile();
    // An open that failed to truncate would leave "new contents" here, because three bytes would
    // replace only the start of the old text.
    EXPECT_EQ(Contents(path), "new");

    ASSERT_TRUE(stream.OpenFile(path.c_str(), 0x0A));
    EXPECT_EQ(stream.Write("er", 2), 2);
    stream.CloseFile();
    EXPECT_EQ(Contents(path), "newer");

    ASSERT_TRUE(stream.OpenFile(path.c_str(), 0x09));
    EXPECT_EQ(stream.Write("x", 1), 0); // read-only
    char out[8];
    // Eight bytes are asked for and five exist, so the count is the only guide to the valid part
    // of the buffer; nothing terminates the text.
    EXPECT_EQ(stream.Read(out, 8), 5);
    EXPECT_EQ(std::string(out, 5), "newer");
    stream.CloseFile();
    EXPECT_FALSE(stream.IsOpen());
    // A closed stream reads and writes nothing.
    EXPECT_EQ(stream.Read(out, 8), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_EQ(stream.GetSize(), 0u);

    EXPECT_FALSE(stream.OpenFile(dir.File("missing.dat").c_str(), 0x01));
    EXPECT_FALSE(stream.OpenFile(PooledString::Empty, 0x01));
}

TEST(FileStream, PathsAreNormalised) {
    TempDir dir;
    FileStream stream;
    ASSERT_TRUE(stream.OpenFile((dir.Path() + "/Save_Settings").c_str(), 0x12));
    stream.CloseFile();
    // The stored path is the lower-case one, and it can still be asked for after CloseFile.
    EXPECT_EQ(std::string(stream.GetPath().c_str()), dir.File("save_settings"));
}

TEST(FileStream, XorByteRoundTripsAndLeavesTheSourceAlone) {
    TempDir dir;
    const std::string path = dir.File("keyed.dat");
    const uint8_t key = 0x5A;
    uint8_t source[2] = {0x00, 0xFF};
    {
        FileStream out;
        out.SetXorByte(key);
        ASSERT_TRUE(out.OpenFile(path.c_str(), 0x12));
        // The write has to XOR a copy, because the caller's array is checked unchanged below. The
        // two values cover both extremes: 0x00 is stored as 0x5A and 0xFF as 0xA5.
        EXPECT_EQ(out.Write(source, 2), 2);
        out.CloseFile();
    }
    EXPECT_EQ(source[0], 0x00);
    EXPECT_EQ(source[1], 0xFF);
    uint8_t back[2] = {};
    {
        FileStream in;
        in.SetXorByte(key);
        ASSERT_TRUE(in.OpenFile(path.c_str(), 0x01));
        EXPECT_EQ(in.Read(back, 2), 2);
    }
    EXPECT_EQ(back[0], 0x00);
    EXPECT_EQ(back[1], 0xFF);
    {
        // No key is set on this stream, so it shows the bytes as they lie on disk.
        FileStream raw;
        ASSERT_TRUE(raw.OpenFile(path.c_str(), 0x01));
        EXPECT_EQ(raw.Read(back, 2), 2);
    }
    EXPECT_EQ(back[0], key);
    EXPECT_EQ(back[1], 0xFF ^ key);
}

TEST(FileStream, LongKeyedWritesGoThroughInPieces) {
    TempDir dir;
    const std::string path = dir.File("long.dat");
    std::string text(10000, '\0');
    // The low byte of i * 7 runs through all 256 values before repeating, so a piece that is lost,
    // repeated or keyed wrongly changes the comparison.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7);
    {
        FileStream out(path.c_str(), 0x12, "long");
        out.SetXorByte(0x33);
        out.Open();
        EXPECT_EQ(out.Write(text.data(), uint32_t(text.size())), 10000);
        out.Close();
    }
    FileStream in(path.c_str(), 0x01, "long");
    in.SetXorByte(0x33);
    in.Open();
    std::string back(10000, '\0');
    EXPECT_EQ(in.Read(back.data(), 10000), 10000);
    EXPECT_EQ(back, text);
    in.Close();
}

TEST(FileStream, CountedOpenAndTypedReads) {
    TempDir dir;
    const std::string path = dir.Write("typed.bin", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    FileStream stream(path.c_str(), 0x01, "typed");
    EXPECT_FALSE(stream.IsOpen());
    stream.Open();
    // Opens are counted: after two of them the first Close leaves the stream open and the second
    // one closes it.
    stream.Open();
    ASSERT_TRUE(stream.IsOpen());
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(stream.ReadU8(u8), 1);
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(stream.ReadU16(u16), 2);
    // Bytes 02 03 become 0x0302, so the low byte comes first in the file.
    EXPECT_EQ(u16, 0x0302);
    EXPECT_EQ(stream.ReadU16(u16), 2);
    // The earlier reads took 1 + 2 + 2 of the seven bytes, which leaves two. The value in u32 is
    // incomplete then, so a caller must look at the count.
    EXPECT_EQ(stream.ReadU32(u32), 2); // short at the end of the file
    stream.Close();
    EXPECT_TRUE(stream.IsOpen());
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_STREQ(stream.GetName().c_str(), "typed");
}

TEST(FileStream, GetSizeKeepsThePosition) {
    TempDir dir;
    const std::string path = dir.Write("size.bin", "0123456789");
    FileStream stream;
    ASSERT_TRUE(stream.OpenFile(path.c_str(), 0x01));
    stream.Seek(4);
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.Tell(), 4u);
    stream.Skip(2);
    EXPECT_EQ(stream.Tell(), 6u);
    char c = 0;
    EXPECT_EQ(stream.Read(&c, 1), 1);
    // Position 4 plus a skip of 2 lands on index 6. Had GetSize left the position at the end, this
    // read would return nothing.
    EXPECT_EQ(c, '6');
}

TEST(FileStream, MapReadsIntoABlockAndZeroesPastTheEnd) {
    TempDir dir;
    const std::string path = dir.Write("map.bin", "abcdef");
    FileStream stream;
    ASSERT_TRUE(stream.OpenFile(path.c_str(), 0x01));
    stream.SetXorByte(0x01);
    // With the heap flag: a block of its own, eight bytes for a six-byte file.
    const auto* heap = static_cast<const uint8_t*>(stream.Map(8, true));
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap[0], 'a' ^ 0x01);
    EXPECT_EQ(heap[5], 'f' ^ 0x01);
    // The padding is zero after the key has been applied; XORing it as well would give 0x01.
    EXPECT_EQ(heap[6], 0);
    EXPECT_EQ(heap[7], 0);
    stream.Unmap();
    // Without it: the system's scratch buffer 0, released by Unmap.
    stream.SetXorByte(0);
    stream.Seek(2);
    // The fill pattern proves that the zeros after "cdef" are written by Map and are not just what
    // the buffer held before.
    memset(System::GetScratchBuffer(0, 16), 0xEE, 16);
    const auto* scratch = static_cast<const uint8_t*>(stream.Map(8, false));
    EXPECT_EQ(scratch, System::GetScratchBuffer(0, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(scratch), 4), "cdef");
    for (int i = 4; i < 8; ++i) EXPECT_EQ(scratch[i], 0) << i;
    EXPECT_TRUE(stream.IsMapped());
    stream.Unmap();
    EXPECT_FALSE(stream.IsMapped());
    EXPECT_EQ(System::GetScratchBufferSize(0), 0u);
}
