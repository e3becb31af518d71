// Archives of stored entries: name normalisation, entry handles, descriptors, the appended
// index, and hostile directories.
#include "audio/SonraArchive.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraIndexCacheFile.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"
#include "tools/lib/SonraArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Built from the iterator range, so zero bytes in the archive are kept; going through a C string
// would cut it at the first one.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Gives each test its own directory and file system. Archives are written with SonraArchiveWriter,
// then either mounted in fs or opened directly as a SonraArchive.
class SonraArchiveTest : public ::testing::Test {
protected:
    // The file name is fixed, so a second call within one test writes to the same path; finish
    // with the earlier archive first.
    std::string Save(const SonraArchiveWriter& writer, bool withIndex = false) {
        return dir.Write("a.zip", AsText(writer.Build(withIndex)));
    }

    std::string EntryText(const std::string& name) {
        SonraFileHandle* handle = fs.Open(name.c_str(), 6);
        if (!handle) return "<none>";
        std::string text(64, '\0');
        // With an item size of 1 the count returned by Read is a byte count, and the text shrinks
        // to what was really read.
        text.resize(handle->Read(text.data(), 1, text.size()));
        fs.Close(handle);
        return text;
    }

    // Declared before fs and therefore destroyed after it, so the file system with the mounted
    // archive goes before the directory.
    TempDir dir;
    SonraFileSystemStdio fs;
};
} // namespace

// Both the stored name and the name asked for are brought to lower case, so the spelling does not
// matter on either side.
TEST_F(SonraArchiveTest, LowerCaseFindsAnySpelling) {
    SonraArchiveWriter writer;
    writer.Add("Music/Theme.OGG", "theme");
    const std::string path = Save(writer);
    SonraArchive archive(fs, path.c_str(), true, false);
    ASSERT_TRUE(archive.IsOk());
    EXPECT_FALSE(archive.IsFromIndex());
    uint32_t offset = 0, size = 0;
    EXPECT_TRUE(archive.Find("music/theme.ogg", &offset, &size));
    EXPECT_TRUE(archive.Find("MUSIC/THEME.OGG", &offset, &size));
    EXPECT_EQ(size, 5u);
    // A ZIP local header has 30 fixed bytes, followed by the 15 of "Music/Theme.OGG"; the data
    // starts right behind, at 45.
    EXPECT_EQ(offset, 30u + 15u);
    // Directories are not stripped in this archive, so the bare file name is a different key.
    EXPECT_FALSE(archive.Find("theme.ogg", &offset, &size));
}

// Stripping reduces both gun.wav entries to one key and the later one replaces the earlier, which
// leaves two entries of the three added. The directory in the requested name is dropped too,
// whether it is written with slashes or backslashes.
TEST_F(SonraArchiveTest, StripDirectoriesMatchesFileNamesAndTheLaterWins) {
    SonraArchiveWriter writer;
    writer.Add("sfx/gun.wav", "first");
    writer.Add("other/gun.wav", "second");
    // This entry carries the engine's own signature and must be accepted beside the ordinary ones.
    writer.Add("hit.wav", "hit").engineSignature = true;
    const std::string path = Save(writer);
    ASSERT_EQ(fs.SetArchive(path.c_str(), false, true, true), 0);
    EXPECT_EQ(EntryText("other/dir/gun.wav"), "second");
    EXPECT_EQ(EntryText("other\\dir\\gun.wav"), "second");
    EXPECT_EQ(EntryText("x/hit.wav"), "hit");
    EXPECT_EQ(fs.GetArchive()->GetEntries().size(), 2u);
}

// A handle behaves like a small file of its own. Its positions count from the start of the entry,
// and its end is the end of the entry, not of the archive.
TEST_F(SonraArchiveTest, EntryHandleIsPinnedToTheEntry) {
    SonraArchiveWriter writer;
    writer.Add("one.bin", "0123456789");
    writer.Add("two.bin", "ABCDEFGHIJ");
    ASSERT_EQ(fs.SetArchive(Save(writer).c_str(), false, false, true), 0);
    SonraFileHandle* handle = fs.Open("one.bin", 6);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->IsArchiveEntry());
    char buffer[32] = {};
    // Asks for 32 bytes where the entry has 10. Without the limit the read would run on into what
    // is stored for two.bin.
    EXPECT_EQ(handle->Read(buffer, 1, sizeof buffer), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(handle->Read(buffer, 1, 1), 0u);
    EXPECT_EQ(handle->Seek(4, 0), 0);
    EXPECT_EQ(handle->Read(buffer, 4, 2), 1u); // two items of 4 do not fit the 6 left
    EXPECT_EQ(std::string(buffer, 4), "4567");
    // Three back from the end of a 10-byte entry gives position 7.
    EXPECT_EQ(handle->Seek(-3, 2), 0);
    EXPECT_EQ(handle->Tell(), 7);
    // A seek past the end fails but still moves: the position is held at the end, 10, and reads
    // return nothing.
    EXPECT_EQ(handle->Seek(11, 0), -1);
    EXPECT_EQ(handle->Tell(), 10);
    EXPECT_EQ(handle->Read(buffer, 1, 1), 0u);
    // A seek before the start fails as well, and leaves the handle without a valid position: Tell
    // gives -1 and reads return 0 items.
    EXPECT_EQ(handle->Seek(-1, 0), -1);
    EXPECT_EQ(handle->Tell(), -1);
    EXPECT_EQ(handle->Read(buffer, 1, 1), 0u);
    // 5 is none of the three standard seek origins, so the call is refused.
    EXPECT_EQ(handle->Seek(0, 5), -1);
    EXPECT_EQ(handle->Write("x", 1, 1), 0u);
    fs.Close(handle);
}

// The unsupported entry stands between two readable ones, so finding extra.wav also shows that the
// scan went on past it.
TEST_F(SonraArchiveTest, DescriptorSizesAndUnsupportedMethods) {
    SonraArchiveWriter writer;
    writer.Add("described.wav", "described").descriptor = true;
    writer.Add("deflated.wav", "xxxx").method = 8;
    // Extra bytes lie between the name and the data. If they were not counted in, the text would
    // start with them and lose its last three characters.
    writer.Add("extra.wav", "after extra").extra = {1, 2, 3};
    ASSERT_EQ(fs.SetArchive(Save(writer).c_str(), false, false, true), 0);
    EXPECT_EQ(EntryText("described.wav"), "described");
    EXPECT_EQ(EntryText("extra.wav"), "after extra");
    // Cleared after mounting, so the line checked below must come from opening the entry.
    AndroidLogClearCapture();
    EXPECT_EQ(EntryText("deflated.wav"), "<none>");
    EXPECT_TRUE(AndroidLogContains(
        "SONRA", "Archive file deflated.wav has unsupported compression method."));
}

// The archive ends with an index, and the entries are taken from there. Lookups and contents have
// to work just as they do after a scan, including for the entry with a descriptor.
TEST_F(SonraArchiveTest, AppendedIndexIsReadInsteadOfTheHeaders) {
    SonraArchiveWriter writer;
    writer.Add("Music/Theme.ogg", "theme");
    writer.Add("sfx/gun.wav", "bang").descriptor = true;
    const std::string path = Save(writer, true);
    ASSERT_EQ(fs.SetArchive(path.c_str(), true, false, true), 0);
    EXPECT_TRUE(fs.GetArchive()->IsFromIndex());
    EXPECT_EQ(EntryText("music/theme.ogg"), "theme");
    EXPECT_EQ(EntryText("sfx/gun.wav"), "bang");
    // An entry from the index has a filled-in header: the index signature, all bits set as the
    // checksum, and the real name length, 11 for "sfx/gun.wav". Code that reads these headers must
    // not take that checksum for a computed one.
    const SonraLocalHeader& header = fs.GetArchive()->GetEntries().at("sfx/gun.wav").localHeader;
    EXPECT_EQ(header.signature, SonraArchive::IndexSignature);
    EXPECT_EQ(header.crc, 0xFFFFFFFFu);
    EXPECT_EQ(header.nameLength, 11u);
}

// Scans a plain archive, appends its index to the same file, and opens the file again to see that
// the index is now used.
TEST_F(SonraArchiveTest, ScannedDirectoryIsWrittenAsAnIndexAndReadBack) {
    SonraArchiveWriter writer;
    writer.Add("b.wav", "bee");
    writer.Add("a.wav", "ay");
    const std::string path = Save(writer);
    {
        // Both objects end with this block, so the cache file has been closed before the archive
        // is opened again below.
        SonraArchive scanned(fs, path.c_str(), false, false);
        SonraIndexCacheFile cache(fs, path.c_str(), SonraIndexCacheFile::UpdateMode);
        ASSERT_EQ(cache.GetState(), SonraIndexCacheFile::Writable);
        EXPECT_TRUE(scanned.WriteIndex(cache));
    }
    const std::vector<uint8_t> expected = [&] {
        SonraArchiveWriter sorted; // the index is written in key order
        sorted.Add("a.wav", "ay");
        sorted.Add("b.wav", "bee");
        return sorted.BuildIndex();
    }();
    SonraArchive indexed(fs, path.c_str(), false, false);
    ASSERT_TRUE(indexed.IsOk());
    EXPECT_TRUE(indexed.IsFromIndex());
    ASSERT_EQ(indexed.GetEntries().size(), 2u);
    uint32_t offset = 0, size = 0;
    ASSERT_TRUE(indexed.Find("b.wav", &offset, &size));
    // b.wav was added first, so its data follows the first header: 30 fixed bytes and 5 of name.
    // The index is sorted by key, but the offsets still point to where the data was stored.
    EXPECT_EQ(offset, 35u);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(expected.size(), 4u + 2 * (4 + 5 + 16 + 2));
    // An indexed file is not indexed twice.
    SonraIndexCacheFile again(fs, path.c_str(), SonraIndexCacheFile::UpdateMode);
    EXPECT_EQ(again.GetState(), SonraIndexCacheFile::Closed);
}

// The middle one of three entries is spoiled, so the count tells whether reading stopped there. A
// scan that meets a bad entry loses it and what follows, leaving 1. In an index an oversized entry
// costs just itself, leaving 2, while an overlong name ends the reading there too. The name limit
// is exact: 1023 bytes pass, 1024 do not.
TEST_F(SonraArchiveTest, HostileDirectoriesKeepWhatCameBefore) {
    struct Case {
        const char* what;
        bool withIndex;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(SonraArchiveWriter::Entry&);
        size_t entriesLeft;
    };
    const Case cases[] = {
        {"scanned name of 1024 bytes", false,
         [](SonraArchiveWriter::Entry& e) { e.name = std::string(1024, 'n'); }, 1},
        {"scanned name of 1023 bytes", false,
         [](SonraArchiveWriter::Entry& e) { e.name = std::string(1023, 'n'); }, 3},
        {"scanned size past the file", false,
         [](SonraArchiveWriter::Entry& e) { e.statedSize = 1u << 30; }, 1},
        {"indexed name of 1024 bytes", true,
         [](SonraArchiveWriter::Entry& e) { e.name = std::string(1024, 'n'); }, 1},
        {"indexed size past the file", true,
         [](SonraArchiveWriter::Entry& e) { e.statedSize = 1u << 30; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SonraArchiveWriter writer;
        writer.Add("first.wav", "1");
        c.spoil(writer.Add("second.wav", "22"));
        writer.Add("third.wav", "333");
        SonraArchive archive(fs, Save(writer, c.withIndex).c_str(), false, false);
        // A bad entry does not make the archive unusable; it stays open with what was accepted.
        ASSERT_TRUE(archive.IsOk());
        EXPECT_EQ(archive.GetEntries().size(), c.entriesLeft);
        // Null is accepted for both results when just the presence of a name matters.
        EXPECT_TRUE(archive.Find("first.wav", nullptr, nullptr));
    }
}

// Cuts the file at each length from 0 to one byte short of the whole, once without and once with
// an index. How many entries survive is left open; what counts is that none of them reaches past
// the end of the cut file.
TEST_F(SonraArchiveTest, EveryCutOfAnArchiveMountsSafely) {
    SonraArchiveWriter writer;
    writer.Add("Music/Theme.ogg", "theme");
    writer.Add("sfx/gun.wav", "bang").descriptor = true;
    for (bool withIndex : {false, true}) {
        const std::vector<uint8_t> whole = writer.Build(withIndex);
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::string path =
                dir.Write("cut.zip", std::string(whole.begin(), whole.begin() + long(length)));
            SonraArchive archive(fs, path.c_str(), true, true);
            for (const auto& [key, entry] : archive.GetEntries())
                EXPECT_LE(entry.dataOffset + entry.localHeader.uncompressedSize, length);
        }
    }
}
