// Memory and file streams and their cursors: ownership, the engine's seek rule, and where each
// cursor reports the end.
#include "audio/SonraFileSystem.h"
#include "audio/SonraMemory.h"
#include "audio/StreamCFile.h"
#include "audio/StreamMemoryBuffer.h"
#include "platform/AndroidLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t Hundred = 100;

// Byte i has the value i, so whatever a test reads tells the position it was read from: a byte of
// 15 came from offset 15.
std::string HundredBytes() {
    std::string bytes;
    for (int i = 0; i < Hundred; ++i) bytes += char(i);
    return bytes;
}

// A cursor given back to its stream when the test ends.
struct CursorOf {
    // Holds a reference, so the stream must outlive it: the tests declare the stream first, and
    // locals are destroyed in reverse order.
    explicit CursorOf(StreamInterface& stream) : stream(stream), cursor(stream.CreateCursor()) {}
    ~CursorOf() { stream.DestroyCursor(cursor); }
    StreamCursorInterface* operator->() const { return cursor; }
    StreamInterface& stream;
    StreamCursorInterface* cursor;
};

class StreamCursorTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so dir and bytes exist before path writes
    // the file. params points into bytes, which must therefore stay unchanged while a stream uses
    // it.
    StreamCursorTest() : bytes(HundredBytes()), path(dir.Write("hundred.bin", bytes)) {
        params.data = reinterpret_cast<const uint8_t*>(bytes.data());
        params.size = Hundred;
    }
    // Streams and cursors are locals of the test bodies, so they are gone by the time this runs.
    ~StreamCursorTest() override { DestroySonraFileSystem(); }

    TempDir dir;
    std::string bytes;
    std::string path;
    StreamMemoryBufferParams params;
};
} // namespace

TEST_F(StreamCursorTest, BothCursorsFollowTheEngineSeekRule) {
    StreamMemoryBuffer memory(&params);
    StreamCFile file(path.c_str());
    ASSERT_EQ(file.GetSize(), Hundred);
    for (StreamInterface* stream :
         {static_cast<StreamInterface*>(&memory), static_cast<StreamInterface*>(&file)}) {
        SCOPED_TRACE(stream->GetStreamType());
        CursorOf cursor(*stream);
        ASSERT_NE(cursor.cursor, nullptr);
        // SeekEnd counts from the last byte, not from the size: 100 - 1 + 0 = 99, so one byte can
        // still be read there.
        EXPECT_EQ(cursor->Seek(0, SeekEnd), 0);
        EXPECT_EQ(cursor->Tell(), 99);
        char byte = 0;
        EXPECT_EQ(cursor->Read(&byte, 1), 1);
        EXPECT_EQ(byte, 99);
        // Offset 100, just behind the last byte, is an accepted target although a read there gives
        // 0. 101 and -1 below are refused.
        EXPECT_EQ(cursor->Seek(100, SeekStart), 0);
        EXPECT_EQ(cursor->Read(&byte, 1), 0);
        EXPECT_EQ(cursor->Seek(10, SeekStart), 0);
        EXPECT_EQ(cursor->Seek(5, SeekCurrent), 0);
        EXPECT_EQ(cursor->Read(&byte, 1), 1);
        EXPECT_EQ(byte, 15);
        EXPECT_EQ(cursor->Seek(101, SeekStart), -1);
        EXPECT_EQ(cursor->Seek(-1, SeekStart), -1);
        // A count of zero or less reads nothing and is no error: the result is 0, not -1.
        EXPECT_EQ(cursor->Read(&byte, 0), 0);
        EXPECT_EQ(cursor->Read(&byte, -4), 0);
    }
}

TEST_F(StreamCursorTest, FailedSeekKeepsOrForgetsThePosition) {
    StreamMemoryBuffer memory(&params);
    CursorOf inMemory(memory);
    inMemory->Seek(40, SeekStart);
    EXPECT_EQ(inMemory->Seek(101, SeekStart), -1);
    EXPECT_EQ(inMemory->Tell(), 40);

    StreamCFile file(path.c_str());
    CursorOf onDisk(file);
    onDisk->Seek(40, SeekStart);
    EXPECT_EQ(onDisk->Seek(101, SeekStart), -1);
    // Unset, so fetched again from the file, which stayed at 40.
    EXPECT_EQ(onDisk->Tell(), 40);
    EXPECT_EQ(onDisk->Seek(101, SeekStart), -1);
    // A relative seek also has to recover the position after a failed one: 40 + 2 = 42.
    EXPECT_EQ(onDisk->Seek(2, SeekCurrent), 0);
    EXPECT_EQ(onDisk->Tell(), 42);
}

TEST_F(StreamCursorTest, FileCursorEndsOnTheLastByteMemoryCursorPastIt) {
    StreamMemoryBuffer memory(&params);
    StreamCFile file(path.c_str());
    CursorOf inMemory(memory);
    CursorOf onDisk(file);
    inMemory->Seek(99, SeekStart);
    onDisk->Seek(99, SeekStart);
    // At 99 one byte is still unread. The memory cursor says so, while the file cursor already
    // reports the end, so a true EndOfStream there does not mean that a read would give nothing.
    EXPECT_FALSE(inMemory->EndOfStream());
    EXPECT_TRUE(onDisk->EndOfStream());
    inMemory->Seek(100, SeekStart);
    EXPECT_TRUE(inMemory->EndOfStream());
}

TEST_F(StreamCursorTest, CursorsOfOneFileAreIndependent) {
    StreamCFile file(path.c_str());
    CursorOf first(file);
    CursorOf second(file);
    first->Seek(50, SeekStart);
    char a = 0, b = 0;
    // This read falls between the other cursor's seek and its read: with one shared position b
    // would be 50 and a 51.
    EXPECT_EQ(second->Read(&b, 1), 1);
    EXPECT_EQ(first->Read(&a, 1), 1);
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 0);
}

// A cursor made after another closed takes over its handle, yet starts at the first byte as a
// fresh one does; cursors alive together still have handles of their own.
TEST_F(StreamCursorTest, ACursorAfterAClosedOneStartsAtTheFirstByte) {
    StreamCFile file(path.c_str());
    char byte = 0;
    {
        CursorOf first(file);
        first->Seek(60, SeekStart);
        ASSERT_EQ(first->Read(&byte, 1), 1);
    }
    // The first cursor closed at offset 61, so a handle passed on with its old position would show
    // here.
    CursorOf second(file);
    EXPECT_EQ(second->Tell(), 0);
    CursorOf third(file);
    third->Seek(30, SeekStart);
    // third has moved to 30 in the meantime; on a common handle this read would give 30 instead of
    // 0.
    EXPECT_EQ(second->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(third->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 30);
}

TEST_F(StreamCursorTest, MemoryCursorHandsOutPointersIntoItsData) {
    StreamMemoryBuffer memory(&params);
    CursorOf cursor(memory);
    ASSERT_TRUE(cursor->SupportsNoCopy());
    cursor->Seek(90, SeekStart);
    void* at = nullptr;
    // 64 bytes are asked for, but from 90 to 100 there are 10. The pointer lies in the fixture's
    // own buffer, so this stream made no copy of it.
    EXPECT_EQ(cursor->ReadNoCopy(&at, 64), 10);
    EXPECT_EQ(at, bytes.data() + 90);
    EXPECT_TRUE(cursor->EndOfStream());
}

TEST_F(StreamCursorTest, MemoryOwnershipFollowsTheFlags) {
    // Adopted without copying, freed by the stream (a leak would fail under the sanitizer).
    auto* block = static_cast<uint8_t*>(SonraAlloc(Hundred));
    std::memset(block, 7, Hundred);
    // The stream owns the block from here on, so the test neither frees it nor reads it once the
    // scope has closed.
    StreamMemoryBufferParams adopt{block, Hundred, true, true};
    {
        StreamMemoryBuffer adopted(&adopt);
        EXPECT_EQ(adopted.GetData(), block);
    }
    // Borrowed: never freed, so the caller's buffer stays usable.
    std::vector<uint8_t> mine(Hundred, 3);
    StreamMemoryBufferParams borrow{mine.data(), Hundred, false, false};
    { StreamMemoryBuffer borrowed(&borrow); }
    EXPECT_EQ(mine[0], 3);
    // Copied: a block of its own.
    StreamMemoryBufferParams copy{mine.data(), Hundred, true, false};
    StreamMemoryBuffer copied(&copy);
    EXPECT_NE(copied.GetData(), mine.data());
    EXPECT_EQ(copied.GetData()[99], 3);
    // Nothing at all.
    StreamMemoryBuffer empty(nullptr);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.CreateCursor(), nullptr);
}

TEST_F(StreamCursorTest, MissingFilesGiveNoCursor) {
    AndroidLogClearCapture();
    const std::string missing = dir.File("missing.wav");
    StreamCFile absent(missing.c_str());
    EXPECT_EQ(absent.GetSize(), 0);
    EXPECT_EQ(absent.CreateCursor(), nullptr);
    EXPECT_TRUE(AndroidLogContains("SONRA", ("Init could not access " + missing).c_str()));
    StreamCFile unnamed(nullptr);
    StreamCFile empty("");
    EXPECT_EQ(unnamed.CreateCursor(), nullptr);
    EXPECT_EQ(empty.CreateCursor(), nullptr);
    // This file exists but holds no bytes, and it gets no cursor either, just like a missing one.
    const std::string emptyFile = dir.Write("empty.bin", "");
    StreamCFile zero(emptyFile.c_str());
    EXPECT_EQ(zero.CreateCursor(), nullptr);
}

TEST_F(StreamCursorTest, CursorWhoseFileVanishedIsEmpty) {
    StreamCFile file(path.c_str());
    // The file goes after the stream was built but before the cursor is made: CreateCursor still
    // returns one, and the failed open appears in the log.
    std::remove(path.c_str());
    AndroidLogClearCapture();
    CursorOf cursor(file);
    ASSERT_NE(cursor.cursor, nullptr);
    EXPECT_TRUE(AndroidLogContains("SONRA", "Could not load file"));
    char byte;
    // Read gives 0 and EndOfStream is true, so a loop built on either one ends, while Seek and
    // Tell report -1, even for offset 0.
    EXPECT_EQ(cursor->Read(&byte, 1), 0);
    EXPECT_EQ(cursor->Seek(0, SeekStart), -1);
    EXPECT_EQ(cursor->Tell(), -1);
    EXPECT_TRUE(cursor->EndOfStream());
}
