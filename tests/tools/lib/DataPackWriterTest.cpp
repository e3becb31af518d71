/*
 * Checks the pack format byte for byte on a tiny pack, then the packing of a folder and the
 * writer's limit on entries.
 */
#include "tools/lib/DataPackWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(DataPackWriter, WritesOffsetsNameTableAndEntries) {
    DataPackWriter writer;
    writer.Add("a", "xyz");
    writer.Add("bc", "");
    const std::vector<uint8_t> bytes = writer.Build();
    // Offsets count from the end of the offset table. The name table takes 9 bytes, "a" the next
    // 3, and the empty "bc" starts where it ends, at 12. The explicit length of 30 keeps the NUL
    // bytes in the string.
    const std::string expected("\x04\x00"                         // four offsets
                               "\x00\x00\x00\x00\x09\x00\x00\x00" // names at 0, a at 9
                               "\x0C\x00\x00\x00\x0C\x00\x00\x00" // bc at 12, end 12
                               "\x02\x00\x01\x00"
                               "a\x02\x00"
                               "bc" // the name table
                               "xyz",
                               30);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(DataPackWriter, PacksTheFilesOfAFolderByName) {
    TempDir dir;
    dir.Write("b.bin", "bee");
    dir.Write("A.txt", "a");
    dir.Write("sub/ignored.bin", "no");
    const DataPackWriter writer = PackFolder(dir.Path());
    // Files in subfolders are left out, and the name table is not counted here.
    EXPECT_EQ(writer.EntryCount(), 2u);
    EXPECT_THROW(PackFolder(dir.File("missing")), std::runtime_error);

    DataPackWriter full;
    // Filling to exactly the limit is accepted, even with equal empty names; only the next entry
    // throws.
    for (size_t i = 0; i < DataPackWriter::MaxEntries; ++i) full.Add("", "");
    EXPECT_THROW(full.Add("one too many", ""), std::length_error);
}
