// The tagged index trailer: writing it, finding the index data again, refusing bad trailers.
#include "audio/SonraIndexCacheFile.h"
#include "audio/SonraFileSystem.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A file that cannot be opened gives an empty vector, so check the size before indexing into the
// result.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Appends the tag and the length as four bytes, lowest first: 108 becomes 6C 00 00 00. The length
// is passed in rather than computed, so a case can state a wrong one.
std::string WithTrailer(const std::string& content, uint32_t length) {
    std::string bytes = content + "ZET_";
    for (int i = 0; i < 4; ++i) bytes += char((length >> (8 * i)) & 0xFF);
    return bytes;
}
} // namespace

TEST(SonraIndexCacheFile, WrittenIndexEndsInItsTrailerAndReopensAtItsData) {
    TempDir dir;
    SonraFileSystemStdio fs;
    const std::string path = dir.File("cache.bin");
    {
        // The writer lives in a block of its own because the file is complete, trailer included,
        // only once the writer has been destroyed.
        SonraIndexCacheFile cache(fs, path.c_str(), SonraIndexCacheFile::WriteMode);
        ASSERT_EQ(cache.GetState(), SonraIndexCacheFile::Writable);
        EXPECT_EQ(cache.WriteU8(7), 1u);
        EXPECT_EQ(cache.WriteU16(0x0201), 1u);
        EXPECT_EQ(cache.WriteU32(0x06050403), 1u);
        // 1 + 2 + 4 bytes are already written, and 93 more bring the data to 100.
        const std::vector<uint8_t> rest(93, 0xAB);
        EXPECT_EQ(cache.WriteBytes(rest.data(), rest.size()), 93u);
        uint8_t byte = 0;
        EXPECT_EQ(cache.ReadU8(&byte), 0u); // a writer does not read
    }
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 108u);
    EXPECT_EQ(std::string(bytes.begin() + 100, bytes.begin() + 104), "ZET_");
    // The stored length counts the trailer too: 100 bytes of data, 4 of tag and 4 of length. A
    // reader takes the 8 off again and reports 100.
    EXPECT_EQ(U32At(bytes, 104), 108u);

    SonraIndexCacheFile cache(fs, path.c_str(), SonraIndexCacheFile::ReadMode);
    ASSERT_EQ(cache.GetState(), SonraIndexCacheFile::Readable);
    EXPECT_EQ(cache.GetDataLength(), 100);
    uint8_t first = 0;
    uint16_t second = 0;
    uint32_t third = 0;
    EXPECT_EQ(cache.ReadU8(&first), 1u);
    EXPECT_EQ(cache.ReadU16(&second), 1u);
    EXPECT_EQ(cache.ReadU32(&third), 1u);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(second, 0x0201u);
    EXPECT_EQ(third, 0x06050403u);
    EXPECT_EQ(cache.WriteU8(1), 0u); // a reader does not write
}

TEST(SonraIndexCacheFile, TrailersThatAreNoIndex) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t state;
    };
    // "data" with its trailer is 12 bytes, so 12 is the one length that fits. Lengths 8 and 0
    // leave no room for data and close the cache. A length past the end of the file, or no
    // complete trailer, counts as no index at all, and the cache turns writable although it was
    // opened to read.
    const Case cases[] = {
        {"L of 8", WithTrailer("data", 8), SonraIndexCacheFile::Closed},
        {"L of 0", WithTrailer("data", 0), SonraIndexCacheFile::Closed},
        {"L beyond the file", WithTrailer("data", 1000), SonraIndexCacheFile::Writable},
        {"no tag", std::string(20, 'x'), SonraIndexCacheFile::Writable},
        {"shorter than a trailer", "ZET_", SonraIndexCacheFile::Writable},
        {"empty", "", SonraIndexCacheFile::Writable},
        {"L of 12", WithTrailer("data", 12), SonraIndexCacheFile::Readable},
    };
    TempDir dir;
    SonraFileSystemStdio fs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, since a cache that turned writable may add to it
        // when it is destroyed.
        const std::string path = dir.Write("cache.bin", c.bytes);
        SonraIndexCacheFile cache(fs, path.c_str(), SonraIndexCacheFile::ReadMode);
        EXPECT_EQ(cache.GetState(), c.state);
    }
    // A missing file does not turn writable in read mode, unlike an empty one.
    SonraIndexCacheFile missing(fs, dir.File("missing").c_str(), SonraIndexCacheFile::ReadMode);
    EXPECT_EQ(missing.GetState(), SonraIndexCacheFile::Closed);
    SonraIndexCacheFile unknownMode(fs, dir.File("x").c_str(), 3);
    EXPECT_EQ(unknownMode.GetState(), SonraIndexCacheFile::Closed);
}
