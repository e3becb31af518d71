/*
 * Checks the string form that streams carry: a 16-bit byte count, low byte first, then that many
 * bytes without a terminator. The reading tests wrap hand-built bytes through Over and compare
 * both the text and the read position, including data that stops inside a length or a text. The
 * writing tests fill a named stream and compare its raw bytes through Written, so a mistake shared
 * by writer and reader would still show.
 */
#include "engine/core/StreamStrings.h"
#include "engine/core/MemoryStream.h"
#include "platform/AndroidLog.h"
#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {
MemoryStream Over(const std::string& bytes) {
    return MemoryStream(bytes.data(), uint32_t(bytes.size()), "strings");
}
std::string Written(const MemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer().Data()),
                       stream.GetBuffer().Size());
}
} // namespace

TEST(StreamStrings, ReadPooledString) {
    // The literal is split after \x00 because a, b and c are hex digits and would be drawn into
    // the escape. The explicit 7 keeps the zero bytes: 2 + 3 for the first string, 2 for the empty
    // one.
    MemoryStream stream = Over(std::string("\x03\x00"
                                           "abc\x00\x00",
                                           7));
    PooledString abc = ReadPooledString(stream);
    EXPECT_STREQ(abc.c_str(), "abc");
    EXPECT_EQ(stream.Tell(), 5u);
    PooledString empty = ReadPooledString(stream);
    EXPECT_TRUE(empty.IsEmpty());
    // A zero length gives a value that is empty yet differs from the pooled string made from "".
    EXPECT_NE(empty, PooledString(""));
    // At the end of the data the length itself is missing.
    EXPECT_TRUE(ReadPooledString(stream).IsEmpty());
}

TEST(StreamStrings, TruncatedStringsKeepOnlyWhatWasThere) {
    MemoryStream stream = Over(std::string("\x08\x00"
                                           "abc",
                                           5));
    PooledString cut = ReadPooledString(stream);
    EXPECT_STREQ(cut.c_str(), "abc");
    // The length counts the 3 bytes found, not the 8 announced.
    EXPECT_EQ(cut.Length(), 3u);
    EXPECT_EQ(stream.Tell(), 5u);

    MemoryStream again = Over(std::string("\x08\x00"
                                          "xy",
                                          4));
    std::string text = "before";
    ReadStdString(again, text);
    EXPECT_EQ(text, "xy");

    // A lone length byte is no length at all.
    MemoryStream half = Over(std::string("\x05", 1));
    EXPECT_TRUE(ReadPooledString(half).IsEmpty());
}

TEST(StreamStrings, LongStringsUseTheHeap) {
    // 65535 is the largest length the 16-bit count can hold.
    for (size_t length : {16382u, 16383u, 65535u}) {
        StreamWriter writer;
        writer.String(std::string(length, 'q'));
        MemoryStream stream(writer.Data().data(), uint32_t(writer.Size()), "");
        PooledString read = ReadPooledString(stream);
        EXPECT_EQ(read.Length(), length);
        EXPECT_EQ(stream.Tell(), length + 2);
    }
}

TEST(StreamStrings, ReadStdStringAndSkip) {
    MemoryStream stream = Over(std::string("\x00\x00\x02\x00"
                                           "AB\x02\x00"
                                           "CD",
                                           10));
    std::string text = "kept";
    ReadStdString(stream, text);
    // A zero length leaves the target as it was instead of clearing it.
    EXPECT_EQ(text, "kept");
    SkipString(stream);
    EXPECT_EQ(stream.Tell(), 6u);
    ReadStdString(stream, text);
    EXPECT_EQ(text, "CD");
}

TEST(StreamStrings, WritersUseTheSixteenBitForm) {
    MemoryStream stream("out");
    EXPECT_TRUE(WriteCString(stream, ""));
    EXPECT_TRUE(WritePooledString(stream, PooledString::Empty));
    EXPECT_EQ(Written(stream), std::string(4, '\0'));

    MemoryStream named("out");
    PooledString first("Door");
    PooledString second("DOOR"); // same entry, own spelling
    EXPECT_TRUE(WritePooledString(named, second));
    EXPECT_TRUE(WriteStdString(named, std::string("hi")));
    EXPECT_TRUE(WriteCString(named, "x"));
    WriteU16(named, 0x1234);
    EXPECT_EQ(Written(named), std::string("\x04\x00"
                                          "DOOR\x02\x00"
                                          "hi\x01\x00"
                                          "x\x34\x12",
                                          15));

    // What the writers put down, the readers take back.
    named.Seek(0);
    // The bytes spell DOOR, yet the result equals first, made from Door, because equality ignores
    // case.
    EXPECT_EQ(ReadPooledString(named), first);
}

TEST(StreamStrings, TooLongStringsAreRefusedWithALogLine) {
    AndroidLogClearCapture();
    MemoryStream stream("out");
    EXPECT_FALSE(WriteStdString(stream, std::string(65536, 'z')));
    // Nothing of a refused string is written, not even its count, so the next one starts at 0 and
    // ends at 65535 + 2.
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "too long"));
    EXPECT_TRUE(WriteStdString(stream, std::string(65535, 'z')));
    EXPECT_EQ(stream.GetSize(), 65537u);
}
