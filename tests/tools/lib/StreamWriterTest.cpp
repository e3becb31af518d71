/*
 * Checks the bytes that the writer produces in memory, the patching of a field already written,
 * and saving to a file.
 */
#include "tools/lib/StreamWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

TEST(StreamWriter, WritesLittleEndianFieldsAndStrings) {
    StreamWriter writer;
    writer.U8(0x01);
    writer.U16(0x0302);
    writer.U32(0x07060504);
    writer.S16(-2);
    writer.S32(-1);
    writer.F32(1.0f);
    writer.String("ab");
    writer.String("");
    // The length is given because the text holds zero bytes. "ab" starts a new literal, as its
    // letters would otherwise be read as hex digits of the escape before it.
    const std::string expected("\x01\x02\x03\x04\x05\x06\x07\xFE\xFF\xFF\xFF\xFF\xFF"
                               "\x00\x00\x80\x3F\x02\x00"
                               "ab\x00\x00",
                               23);
    EXPECT_EQ(std::string(writer.Data().begin(), writer.Data().end()), expected);

    writer.PatchU32(1, 0xA1B2C3D4);
    EXPECT_EQ(writer.Data()[1], 0xD4);
    EXPECT_EQ(writer.Data()[4], 0xA1);
    // Only three bytes are left at this offset, one too few for the field.
    EXPECT_THROW(writer.PatchU32(writer.Size() - 3, 0), std::out_of_range);
    // One character more than a 16-bit length can express.
    EXPECT_THROW(writer.String(std::string(65536, 'a')), std::length_error);
}

TEST(StreamWriter, SavesToAFile) {
    TempDir dir;
    StreamWriter writer;
    writer.String("file");
    ASSERT_TRUE(writer.SaveFile(dir.File("out.bin")));
    FILE* file = fopen(dir.File("out.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[16];
    EXPECT_EQ(fread(bytes, 1, sizeof bytes, file), 6u);
    fclose(file);
    EXPECT_FALSE(writer.SaveFile(dir.File("missing/out.bin")));
}
