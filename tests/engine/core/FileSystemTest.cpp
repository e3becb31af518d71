/*
 * Exercises FileSystem, which asks its mounted sources for a file by name, and DirectorySource,
 * which serves one folder from a listing it keeps. The tests pin down the rules callers depend on:
 * names match in any case, the first mount wins, the listing changes on a rescan, and names
 * leading out of the folder are refused. A stream obtained from Open is opened and closed for
 * reading, then handed back through Close or CloseStream. FileSystem is a singleton, so the
 * fixture destroys it after each test.
 */
#include "engine/core/FileSystem.h"
#include "engine/core/DirectorySource.h"
#include "engine/core/FilePath.h"
#include "engine/core/MappedFileStream.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Balances its own Open and Close, so the stream's open count is the same afterwards. The text is
// cut to the number of bytes read, and a negative result counts as zero, since converting it to
// size_t would ask for an enormous string.
std::string ReadAll(Stream* stream) {
    stream->Open();
    stream->Seek(0);
    std::string text(stream->GetSize(), '\0');
    text.resize(size_t(std::max(0, stream->Read(text.data(), uint32_t(text.size())))));
    stream->Close();
    return text;
}

// Sorting lets the tests compare listings without depending on the order in which the folder is
// read.
std::vector<std::string> Sorted(const std::vector<PooledString>& names) {
    std::vector<std::string> texts;
    for (const PooledString& name : names) texts.emplace_back(name.c_str());
    std::sort(texts.begin(), texts.end());
    return texts;
}

class FileSystemTest : public ::testing::Test {
protected:
    // Runs before the TempDir members are destroyed, and gives the next test an instance without
    // mounts.
    void TearDown() override { FileSystem::DestroyInstance(); }
    FileSystem& fs = *FileSystem::GetInstance();
    TempDir first;
    TempDir second;
};

} // namespace

TEST_F(FileSystemTest, TheFirstMountServesANameInAnyCase) {
    first.Write("a.zor", "first");
    second.Write("a.zor", "second");
    second.Write("b.zor", "only second");
    ASSERT_NE(fs.MountDirectory(first.Path().c_str(), "zor"), nullptr);
    ASSERT_NE(fs.MountDirectory(second.Path().c_str(), "zor"), nullptr);

    Stream* a = fs.Open("A.ZOR");
    ASSERT_NE(a, nullptr);
    // The stream carries the name as it was requested, not as it is spelled on disk.
    EXPECT_STREQ(a->GetName().c_str(), "A.ZOR");
    EXPECT_EQ(ReadAll(a), "first");
    Stream* b = fs.Open("b.ZOR");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ReadAll(b), "only second");
    EXPECT_EQ(fs.Open("c.zor"), nullptr);
    // One file from the first folder and two from the second: a.zor counts twice although only one
    // of them can be reached by name.
    EXPECT_EQ(fs.GetFileCount(), 3);

    // The stream of the second source goes back to it and is destroyed; the first says no.
    FileSource* secondSource = fs.FindSource(second.Path().c_str(), "zor");
    ASSERT_NE(secondSource, nullptr);
    // A source is identified by folder and pattern together, so the same folder with another
    // pattern is not found.
    EXPECT_FALSE(fs.FindSource(first.Path().c_str(), "*"));
    FileSource* firstSource = fs.FindSource(first.Path().c_str(), "zor");
    EXPECT_FALSE(firstSource->CloseStream(b));
    fs.Close(b);
    fs.Close(a);
    fs.Close(nullptr);
}

TEST_F(FileSystemTest, PatternDoesNotRestrictTheFilesServed) {
    first.Write("music.ogg", "ogg");
    first.Write("model.zor", "zor");
    FileSource* source = fs.MountDirectory(first.Path().c_str(), "zor");
    ASSERT_NE(source, nullptr);
    Stream* stream = fs.Open("music.ogg");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadAll(stream), "ogg");
    fs.Close(stream);
    EXPECT_STREQ(source->GetPattern().c_str(), "zor");
    // An empty pattern is stored as "*".
    EXPECT_STREQ(fs.MountDirectory(first.Path().c_str(), "")->GetPattern().c_str(), "*");
}

TEST_F(FileSystemTest, NewFilesAppearOnlyAfterRescan) {
    first.Write("old.bin", "old");
    fs.MountDirectory(first.Path().c_str(), "*");
    Stream* old = fs.Open("old.bin");
    ASSERT_NE(old, nullptr);
    // Held open across the rescan so that the change count of a live stream can be checked.
    old->Open();

    first.Write("new.bin", "new");
    // The file is already on disk, but Open goes by the listing made at mount time.
    EXPECT_EQ(fs.Open("new.bin"), nullptr);
    fs.RescanAll();
    Stream* fresh = fs.Open("NEW.BIN");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ReadAll(fresh), "new");
    fs.Close(fresh);
    // The rescan found the open stream's file again.
    EXPECT_EQ(old->GetChangeCount(), 1);
    old->Close();
    fs.Close(old);
}

TEST_F(FileSystemTest, DeletedFilesKeepTheirEntryWithoutData) {
    const std::string path = first.Write("gone.bin", "data");
    fs.MountDirectory(first.Path().c_str(), "*");
    std::filesystem::remove(path);
    fs.RescanAll();
    Stream* stream = fs.Open("gone.bin");
    // A stream is returned although the file is gone, so a non-null result does not prove that
    // there is data; reads give 0 bytes and the size is 0.
    ASSERT_NE(stream, nullptr);
    stream->Open();
    char byte;
    EXPECT_EQ(stream->Read(&byte, 1), 0);
    EXPECT_EQ(stream->GetSize(), 0u);
    stream->Close();
    fs.Close(stream);
}

TEST_F(FileSystemTest, FilesOnDiskAreLowerCase) {
    first.Write("tex.png", "lower");
    first.Write("Sub/x.bin", "in a sub-folder");
    auto source = CreateDirectorySource(first.Path().c_str(), "*");
    ASSERT_TRUE(source);
    // Sub-folders are not entries; the requested spelling is kept as the stream's name.
    EXPECT_EQ(Sorted(source->ListFiles("")), std::vector<std::string>{"tex.png"});
    Stream* stream = source->Open("TEX.PNG");
    ASSERT_NE(stream, nullptr);
    // The cast is unchecked and holds only while this source hands out MappedFileStream objects.
    EXPECT_EQ(std::string(static_cast<MappedFileStream*>(stream)->GetPath().c_str()),
              first.File("tex.png"));
    EXPECT_EQ(ReadAll(stream), "lower");
    EXPECT_TRUE(source->CloseStream(stream));
    EXPECT_FALSE(source->CloseStream(nullptr));
}

TEST_F(FileSystemTest, ListFilesFiltersByExtensionInAnyCase) {
    for (const char* name : {"a.zor", "b.ZOR", "c.png", "zor", "d.", "e.zor.bak"})
        first.Write(name, "x");
    DirectorySource source(first.Path().c_str(), "");
    // What follows the last dot counts, so e.zor.bak is left out, while a name without a dot, zor,
    // is compared as a whole. Listed names keep their spelling on disk, as b.ZOR shows.
    EXPECT_EQ(Sorted(source.ListFiles("ZOR")), (std::vector<std::string>{"a.zor", "b.ZOR", "zor"}));
    EXPECT_EQ(source.ListFiles("*").size(), 6u);
    EXPECT_EQ(source.ListFiles(PooledString::Empty).size(), 6u);
    EXPECT_EQ(source.GetFileCount(), 6);
    EXPECT_EQ(std::string(source.GetPrefix().c_str()), first.Path() + "/");

    // A folder given with a trailing slash must not end up with two.
    DirectorySource slash((first.Path() + "/").c_str(), "");
    EXPECT_EQ(std::string(slash.GetPrefix().c_str()), first.Path() + "/");

    fs.MountDirectory(first.Path().c_str(), "*");
    fs.MountDirectory(first.Path().c_str(), "*");
    // The folder holds one png but is mounted twice, and the combined listing does not remove
    // duplicates.
    EXPECT_EQ(fs.ListFiles("png").size(), 2u);
}

TEST_F(FileSystemTest, MountUnmountAndDestroy) {
    first.Write("f.bin", "x");
    EXPECT_EQ(fs.MountDirectory(first.File("f.bin").c_str(), "*"), nullptr);
    EXPECT_EQ(fs.MountDirectory(first.File("none").c_str(), "*"), nullptr);
    EXPECT_EQ(fs.GetFileCount(), 0);

    FileSource* one = fs.MountDirectory(first.Path().c_str(), "a");
    FileSource* two = fs.MountDirectory(first.Path().c_str(), "b");
    EXPECT_NE(one, two);
    // Unmounting by folder takes away one source, the earlier of the two, and leaves the second in
    // place.
    fs.Unmount(first.Path().c_str());
    EXPECT_EQ(fs.FindSource(first.Path().c_str(), "a"), nullptr);
    EXPECT_EQ(fs.FindSource(first.Path().c_str(), "b"), two);
    fs.UnmountAll();
    EXPECT_EQ(fs.Open("f.bin"), nullptr);

    fs.MountDirectory(first.Path().c_str(), "*");
    FileSystem::DestroyInstance();
    // The fixture's fs reference refers to the destroyed instance from here on, so the rest of the
    // test uses the new pointer. TearDown destroys this one.
    FileSystem* fresh = FileSystem::GetInstance();
    EXPECT_EQ(fresh->GetFileCount(), 0);
    EXPECT_EQ(fresh->Open("f.bin"), nullptr);
}

TEST_F(FileSystemTest, NamesThatLeaveTheFolderAreRefused) {
    first.Write("inside/secret.bin", "secret");
    fs.MountDirectory(first.File("inside").c_str(), "*");
    AndroidLogClearCapture();
    const std::string absolute = first.File("inside/secret.bin");
    // The first two names lead to a file that exists in the mounted folder, so they must be
    // refused for their form and not because nothing was found.
    for (const std::string& name : {std::string("../inside/secret.bin"), absolute,
                                    std::string("..\\x"), std::string("\\abs")}) {
        EXPECT_EQ(fs.Open(name.c_str()), nullptr) << name;
        EXPECT_FALSE(IsSafeResourceName(name.c_str())) << name;
    }
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name ../inside/secret.bin"));

    // Used without FileSystem, the source must refuse such names itself, in Exists as well as in
    // Open.
    DirectorySource source(first.Path().c_str(), "*");
    AndroidLogClearCapture();
    EXPECT_EQ(source.Open("../x"), nullptr);
    EXPECT_FALSE(source.Exists("/etc/passwd"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "DirectorySource: refused resource name ../x"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "refused resource name /etc/passwd"));
    EXPECT_TRUE(IsSafeResourceName("secret.bin"));
}
