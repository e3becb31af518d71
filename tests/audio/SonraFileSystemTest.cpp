// The engine's file layer: prefixes, mode codes, and the order of disk and archive.
#include "audio/SonraFileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/lib/SonraArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The whole content behind a handle, which is then closed.
std::string ReadAll(SonraFileSystem& fs, SonraFileHandle* handle) {
    std::string text;
    char c;
    while (handle->Read(&c, 1, 1) == 1) text += c;
    fs.Close(handle);
    return text;
}

class SonraFileSystemTest : public ::testing::Test {
protected:
    std::string OpenText(const std::string& name) {
        SonraFileHandle* handle = fs.Open(name.c_str(), 6);
        return handle ? ReadAll(fs, handle) : "<none>";
    }

    TempDir dir;
    SonraFileSystemStdio fs;
};
} // namespace

// Prefixes form a stack. With /a/ and then /b/ pushed, x.wav opens as b/x.wav, and one pop
// uncovers /a/ again. A pop on the empty stack returns -1.
TEST_F(SonraFileSystemTest, OpensBehindTheLastPushedPrefix) {
    dir.Write("a/x.wav", "in a");
    dir.Write("b/x.wav", "in b");
    ASSERT_EQ(fs.PushPath((dir.Path() + "/a/").c_str()), 0);
    ASSERT_EQ(fs.PushPath((dir.Path() + "/b/").c_str()), 0);
    EXPECT_EQ(OpenText("x.wav"), "in b");
    EXPECT_EQ(fs.PopPath(), 0);
    EXPECT_EQ(OpenText("x.wav"), "in a");
    EXPECT_EQ(fs.PopPath(), 0);
    EXPECT_EQ(fs.PopPath(), -1);
    EXPECT_EQ(fs.PushPath(nullptr), -1);
    EXPECT_EQ(fs.Close(nullptr), -1);
}

TEST_F(SonraFileSystemTest, ModeCodesBeyondElevenOpenNothing) {
    const std::string path = dir.Write("x.bin", "bytes");
    // 12 is the first code past the accepted range, and -1 tests the low side.
    EXPECT_EQ(fs.Open(path.c_str(), 12), nullptr);
    EXPECT_EQ(fs.Open(path.c_str(), -1), nullptr);
    SonraFileHandle* handle = fs.Open(path.c_str(), 6);
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->IsArchiveEntry());
    EXPECT_EQ(handle->GetName(), path);
    EXPECT_EQ(handle->Write("z", 1, 1), 0u); // "rb" does not write
    EXPECT_EQ(ReadAll(fs, handle), "bytes");
}

TEST_F(SonraFileSystemTest, ArchiveIsConsultedBeforeOrAfterTheDisk) {
    SonraArchiveWriter writer;
    writer.Add("x.wav", "from archive");
    writer.Add("only.wav", "only archived");
    const std::string archive = dir.Write("sounds.zip", AsText(writer.Build()));
    dir.Write("x.wav", "from disk");
    // The archive is asked for the prefixed path, so its entries are matched by file name.
    ASSERT_EQ(fs.PushPath((dir.Path() + "/").c_str()), 0);

    // The archive lies in the temporary directory and is named without a path, so the prefix has
    // to be pushed first. The last argument picks the order: false asks the disk first, true the
    // archive. In both orders the other place is still tried when the first has no such file.
    ASSERT_EQ(fs.SetArchive("sounds.zip", false, true, false), 0);
    EXPECT_EQ(OpenText("x.wav"), "from disk");
    EXPECT_EQ(OpenText("only.wav"), "only archived");
    EXPECT_EQ(OpenText("missing.wav"), "<none>");

    ASSERT_EQ(fs.SetArchive("sounds.zip", false, true, true), 0);
    EXPECT_EQ(OpenText("x.wav"), "from archive");
    EXPECT_EQ(OpenText("only.wav"), "only archived");

    // A failed SetArchive also drops the archive set before it, so only.wav can no longer be
    // opened while the disk file still can.
    EXPECT_EQ(fs.SetArchive("missing.zip", false, false, true), -1);
    EXPECT_EQ(fs.GetArchive(), nullptr);
    EXPECT_EQ(OpenText("only.wav"), "<none>");
    EXPECT_EQ(OpenText("x.wav"), "from disk");
}

TEST_F(SonraFileSystemTest, SingletonIsMadeOnFirstUseAndForgotten) {
    SonraFileSystem* first = GetSonraFileSystem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetSonraFileSystem(), first);
    DestroySonraFileSystem();
    // The old pointer is dead here. The new one is tested only for null, because an allocator may
    // hand out the same address again.
    EXPECT_NE(GetSonraFileSystem(), nullptr);
    DestroySonraFileSystem();
}
