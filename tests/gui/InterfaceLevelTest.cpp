/*
 * Builds layout files in memory, parses them and checks the records, including files that are
 * empty, cut short or carry a wrong word count. A level holds its 16-bit words twice, as a working
 * copy that can be changed and as a pristine copy that RestoreAll returns to. Reads outside a
 * record give 0 and writes there do nothing.
 */
#include "gui/InterfaceLevel.h"
#include "engine/core/MemoryStream.h"
#include "platform/AndroidLog.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

namespace {

bool ParseBytes(InterfaceLevel& level, const std::vector<uint8_t>& bytes) {
    // The stream's name turns up in the log when parsing fails, and the test of malformed records
    // searches for it.
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("test.level"));
    stream.Open();
    return level.Parse(stream);
}

// Less than one 16-bit word counts as an empty file, not as a damaged one.
TEST(InterfaceLevelTest, EmptyAndOneByteFilesHaveNoRecords) {
    for (size_t size : {0u, 1u}) {
        InterfaceLevel level;
        EXPECT_TRUE(ParseBytes(level, std::vector<uint8_t>(size, 7))) << size;
        EXPECT_EQ(level.GetRecordCount(), 0) << size;
        EXPECT_EQ(level.GetWord(0, 0), 0);
    }
}

TEST(InterfaceLevelTest, ATrailingByteIsIgnored) {
    LayoutWriter writer;
    const size_t record = writer.Add(InterfaceLevel::SkippedRecord, 20, -40);
    writer.SetWord(record, 9, -32768);
    writer.SetTrailingByte(true);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_EQ(bytes.size(), 21u); // one record of n = 5 and the odd byte
    InterfaceLevel level;
    EXPECT_TRUE(ParseBytes(level, bytes));
    ASSERT_EQ(level.GetRecordCount(), 1);
    EXPECT_EQ(level.GetRecordSize(0), 10);
    EXPECT_EQ(level.GetType(0), InterfaceLevel::SkippedRecord);
    // Positions are stored doubled: 20 becomes 10.0 and -40 becomes -20.0.
    EXPECT_EQ(level.GetX(0), 10.0f);
    EXPECT_EQ(level.GetY(0), -20.0f);
    EXPECT_EQ(level.GetWord(0, 9), -32768); // 0x8000 is signed
    EXPECT_EQ(level.GetWord(0, 10), 0);     // past the record
    EXPECT_EQ(level.GetWord(0, -1), 0);
    EXPECT_EQ(level.GetWord(1, 0), 0);
}

TEST(InterfaceLevelTest, ASpriteWithAnAnimationStartsAtFrame0) {
    // An anim of -1 means no animation and keeps frame 12, while 0 is already a real animation and
    // sets the frame to 0.
    const struct {
        int16_t anim;
        int16_t frame;
    } cases[] = {{-1, 12}, {0, 0}, {3, 0}};
    for (const auto& c : cases) {
        LayoutWriter writer;
        const size_t record = writer.Add(0, 0, 0);
        writer.SetWord(record, "frame", 12);
        writer.SetWord(record, "anim", c.anim);
        InterfaceLevel level;
        ASSERT_TRUE(ParseBytes(level, writer.Build()));
        EXPECT_EQ(level.GetWord(0, InterfaceLevel::SpriteFrameWord), c.frame) << c.anim;
        // The pristine copy has the changed frame as well, so restoring the level doesn't bring 12
        // back.
        EXPECT_EQ(level.GetPristineWord(0, InterfaceLevel::SpriteFrameWord), c.frame) << c.anim;
    }
}

TEST(InterfaceLevelTest, RestoreAllBringsBackTheLoadedWords) {
    LayoutWriter writer;
    writer.Add(7, 1, 2);
    writer.Add(3, 3, 4);
    InterfaceLevel level;
    ASSERT_TRUE(ParseBytes(level, writer.Build()));
    level.SetWord(0, 6, 99);
    level.SetWord(1, 2, -5);
    level.SetWord(1, 40, 1); // outside the record: nothing
    EXPECT_EQ(level.GetWord(0, 6), 99);
    level.RestoreAll();
    for (int32_t r = 0; r < level.GetRecordCount(); ++r)
        for (int32_t w = 0; w < level.GetRecordSize(r); ++w)
            EXPECT_EQ(level.GetWord(r, w), level.GetPristineWord(r, w)) << r << " " << w;
}

TEST(InterfaceLevelTest, MalformedRecordsStopAtTheLastWholeRecord) {
    const struct {
        const char* name;
        // The size in words is twice the count, as 5 gives 10. The count -32768 doubles to 0 in 16
        // bits, so a check made on such a product would miss it.
        int16_t count;
    } cases[] = {{"negative", -3}, {"overlong", 200}, {"most negative", -32768}};
    for (const auto& c : cases) {
        LayoutWriter writer;
        writer.Add(0, 1, 1);
        const size_t bad = writer.Add(3, 2, 2);
        // This record is sound but is lost too, because parsing can't find its start without the
        // size of the one before.
        writer.Add(7, 3, 3);
        writer.LieAboutCount(bad, c.count);
        // Without this, the message of an earlier case would satisfy the log check.
        AndroidLogClearCapture();
        InterfaceLevel level;
        EXPECT_FALSE(ParseBytes(level, writer.Build())) << c.name;
        EXPECT_EQ(level.GetRecordCount(), 1) << c.name;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "test.level")) << c.name;
    }
    // A header cut short.
    std::vector<uint8_t> bytes = LayoutWriter().Build();
    // Six bytes are too many for an empty file and too few for a record, so parsing fails with
    // nothing kept.
    bytes.resize(6, 0);
    InterfaceLevel level;
    EXPECT_FALSE(ParseBytes(level, bytes));
    EXPECT_EQ(level.GetRecordCount(), 0);
}

// Names belong to a record type, so "text" is word 9 in type 3 and unknown in type 0. The form
// "w12" gives the number directly, but a low number such as 4 or trailing characters are refused.
TEST(LayoutWriterTest, WordsByNameAndNumber) {
    EXPECT_EQ(LayoutWriter::WordIndex(3, "text"), 9);
    EXPECT_EQ(LayoutWriter::WordIndex(7, "rows"), 8);
    EXPECT_EQ(LayoutWriter::WordIndex(0, "w12"), 12);
    EXPECT_EQ(LayoutWriter::WordIndex(0, "w4"), LayoutWriter::NoWord);
    EXPECT_EQ(LayoutWriter::WordIndex(0, "text"), LayoutWriter::NoWord);
    EXPECT_EQ(LayoutWriter::WordIndex(0, "w1x"), LayoutWriter::NoWord);
}

} // namespace
