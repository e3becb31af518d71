#include "engine/core/MappedFileStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Descriptors open in this process, to see that mapped streams give theirs back.
int OpenDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1) ++count;
    return count;
}
} // namespace

TEST(MappedFileStream, TheFirstOpenSizesTheLowerCasedFile) {
    TempDir dir;
    dir.Write("ten.bin", "0123456789");
    MappedFileStream stream(dir.File("TEN.BIN").c_str());
    EXPECT_EQ(std::string(stream.GetPath().c_str()), dir.File("ten.bin"));
    EXPECT_EQ(stream.GetSize(), 0u);
    stream.Open();
    EXPECT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 10u);
    stream.Seek(4);
    const char* mapped = static_cast<const char*>(stream.Map(0, false));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(*mapped, '4');
    EXPECT_TRUE(stream.IsMapped());
    stream.Unmap();
    EXPECT_FALSE(stream.IsMapped());
    stream.Close();
}

TEST(MappedFileStream, MissingAndEmptyFilesHaveNoData) {
    TempDir dir;
    dir.Write("empty.bin", "");
    for (const char* name : {"missing.bin", "empty.bin", ""}) {
        MappedFileStream stream((dir.Path() + "/" + name).c_str());
        stream.Open();
        char out[4];
        EXPECT_EQ(stream.Read(out, 4), 0) << name;
        EXPECT_EQ(stream.Map(4, true), nullptr) << name;
        EXPECT_EQ(stream.GetSize(), 0u) << name;
        stream.Close();
    }
}

TEST(MappedFileStream, TheMappingLivesUntilTheLastCloseWithoutADescriptor) {
    TempDir dir;
    dir.Write("data.bin", "abcdef");
    const int before = OpenDescriptors();
    auto stream = std::make_unique<MappedFileStream>(dir.File("data.bin").c_str());
    stream->Open();
    EXPECT_EQ(OpenDescriptors(), before + 1);
    const char* bytes = static_cast<const char*>(stream->Map(0, false));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(OpenDescriptors(), before); // mapped: the descriptor is gone
    stream->Open();
    stream->Close();
    EXPECT_EQ(bytes[5], 'f'); // still mapped after one of two closes
    stream->Close();
    EXPECT_FALSE(stream->IsOpened());
    // Reopening maps afresh and sees a changed file.
    dir.Write("data.bin", "xyz");
    stream->Open();
    EXPECT_EQ(stream->GetSize(), 3u);
    EXPECT_EQ(stream->Tell(), 0u);
    char out[8];
    EXPECT_EQ(stream->Read(out, 8), 3);
    EXPECT_EQ(std::string(out, 3), "xyz");
    stream->Close();
    stream->Close(); // an extra close changes nothing
    EXPECT_EQ(stream->GetOpenCount(), 0);
}

TEST(MappedFileStream, DirectoriesAreNoData) {
    TempDir dir;
    MappedFileStream stream(dir.Path().c_str());
    stream.Open();
    EXPECT_FALSE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 0u);
    stream.Close();
}

// A named pipe in a resource folder is listed like a file; opening it must not wait for a writer.
TEST(MappedFileStream, NamedPipesAreNoDataAndDoNotBlock) {
    TempDir dir;
    const std::string path = dir.File("pipe.bin");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    MappedFileStream stream(path.c_str());
    std::atomic<bool> opened{false};
    std::thread opener([&] {
        stream.Open();
        opened = true;
    });
    for (int i = 0; i < 200 && !opened; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool returned = opened;
    if (!returned) {
        // Let the blocked open finish so that the test can end.
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    opener.join();
    EXPECT_TRUE(returned) << "Open waited for a writer";
    EXPECT_FALSE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 0u);
    char out[4];
    EXPECT_EQ(stream.Read(out, 4), 0);
    stream.Close();
}
