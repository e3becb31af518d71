/*
 * Checks a byte buffer that either owns its block or borrows one handed in through SetData. Size
 * and capacity are separate: shrinking, erasing and inserting a gap change the size and shuffle
 * bytes inside the block, so some tests read past Size() on purpose. Reserve and MakeOwned turn a
 * borrowed block into an owned copy. Reserve and InsertGap must leave the block as it was when a
 * count near 2^32 would wrap.
 */
#include "engine/core/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
std::string Bytes(const uint8_t* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}
} // namespace

// A request of 17 rounds to 32 while the exact flag keeps 17; 16 is already a multiple and stays.
// Reserving leaves the size at 0, and the new bytes must read as zero.
TEST(ByteBuffer, ReserveRoundsToSixteenUnlessExact) {
    struct Case {
        uint32_t request;
        bool exact;
        uint32_t capacity;
    } cases[] = {{1, false, 16}, {16, false, 16}, {17, false, 32}, {17, true, 17}};
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.Reserve(c.request, c.exact);
        EXPECT_EQ(buffer.Capacity(), c.capacity) << c.request;
        EXPECT_EQ(buffer.Size(), 0u);
        for (uint32_t i = 0; i < buffer.Capacity(); ++i) EXPECT_EQ(buffer.Data()[i], 0);
    }
}

TEST(ByteBuffer, ShrinkKeepsBytesAndCapacity) {
    ByteBuffer buffer("ABCDEFGH", 8);
    // The size drops to 3 but D to H stay in the block, so growing back to 8 within the capacity
    // uncovers them unchanged.
    buffer.Resize(3, false);
    EXPECT_EQ(buffer.Capacity(), 8u);
    buffer.Resize(8, false);
    EXPECT_EQ(Bytes(buffer.Data(), 8), "ABCDEFGH");
}

TEST(ByteBuffer, ReserveInBorrowingBufferCopiesAndOwns) {
    char borrowed[4] = {'w', 'x', 'y', 'z'};
    ByteBuffer buffer;
    buffer.SetData(borrowed, 4);
    EXPECT_FALSE(buffer.Owns());
    // 10 rounds up to 16: the four borrowed bytes are copied over and bytes 4 to 15 must be zero.
    buffer.Reserve(10, false);
    EXPECT_TRUE(buffer.Owns());
    EXPECT_NE(static_cast<void*>(buffer.Data()), static_cast<void*>(borrowed));
    EXPECT_EQ(buffer.Capacity(), 16u);
    EXPECT_EQ(Bytes(buffer.Data(), 4), "wxyz");
    for (uint32_t i = 4; i < 16; ++i) EXPECT_EQ(buffer.Data()[i], 0);
    buffer.Data()[0] = 'W';
    EXPECT_EQ(borrowed[0], 'w');
}

TEST(ByteBuffer, ClearOfBorrowingBufferFreesNothing) {
    char borrowed[3] = {1, 2, 3};
    ByteBuffer buffer;
    buffer.SetData(borrowed, 3);
    // The array lives on the stack, so freeing it here would be an invalid free; the buffer just
    // lets go of the pointer.
    buffer.Clear();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(borrowed[2], 3);
}

TEST(ByteBuffer, EraseRotatesRemovedBytesBeyondSize) {
    ByteBuffer buffer("ABCDEFGH", 8);
    // The erased bytes are rotated behind the kept ones, not overwritten: size 4 covers EFGH, and
    // ABCD follows up to the capacity.
    uint8_t* at = buffer.Erase(buffer.Data(), 4);
    EXPECT_EQ(at, buffer.Data());
    EXPECT_EQ(buffer.Size(), 4u);
    EXPECT_EQ(Bytes(buffer.Data(), 8), "EFGHABCD");
}

TEST(ByteBuffer, InsertGapRotatesTailBytesIntoGap) {
    ByteBuffer buffer;
    // Reserving 16 first leaves room for the direct write at offset 3, behind the assigned bytes.
    buffer.Reserve(16, false);
    buffer.Assign("ABC", 3);
    memcpy(buffer.Data() + 3, "xy", 2); // bytes beyond the size
    // The gap is not cleared. The two bytes past the old size rotate into it while BC moves up by
    // two, so its contents are leftovers until the caller fills it.
    uint8_t* gap = buffer.InsertGap(buffer.Data() + 1, 2);
    EXPECT_EQ(buffer.Size(), 5u);
    EXPECT_EQ(gap, buffer.Data() + 1);
    EXPECT_EQ(Bytes(buffer.Data(), 5), "AxyBC");
}

TEST(ByteBuffer, AssignOfNullSetsSizeAndCopiesNothing) {
    ByteBuffer buffer;
    // The capacity becomes exactly 5, not 16 as a rounded Reserve would give.
    buffer.Assign(nullptr, 5);
    EXPECT_EQ(buffer.Size(), 5u);
    EXPECT_EQ(buffer.Capacity(), 5u);
}

TEST(ByteBuffer, CopiesAreDeepAndMakeOwnedCopiesBorrowedBytes) {
    ByteBuffer a("data", 4);
    ByteBuffer b(a);
    EXPECT_NE(a.Data(), b.Data());
    EXPECT_TRUE(ByteBuffer::Equals(a, b));
    char borrowed[2] = {'o', 'k'};
    ByteBuffer c;
    c.SetData(borrowed, 2);
    c.MakeOwned();
    EXPECT_TRUE(c.Owns());
    EXPECT_EQ(Bytes(c.Data(), 2), "ok");
    a.Swap(c);
    EXPECT_EQ(Bytes(a.Data(), 2), "ok");
    EXPECT_EQ(Bytes(c.Data(), 4), "data");
}

TEST(ByteBuffer, FillFunctions) {
    uint8_t out[12] = {};
    const uint8_t element[3] = {1, 2, 3};
    // Element size 3 times count 4 fills all 12 bytes; the fourth element starts at offset 9.
    FillElements(out, element, 3, 4);
    EXPECT_EQ(out[9], 1);
    EXPECT_EQ(out[11], 3);
    FillElements(out, element, 0, 4); // writes nothing
    EXPECT_EQ(out[0], 1);
    uint16_t halves[3];
    FillU16(halves, 3, 0xBEEF);
    EXPECT_EQ(halves[2], 0xBEEF);
    uint32_t words[2];
    FillU32(words, 2, 0xDEADBEEF);
    EXPECT_EQ(words[1], 0xDEADBEEFu);
    FillBytes(out, 12, 7);
    EXPECT_EQ(out[11], 7);
}

TEST(ByteBuffer, ReserveBeyondThirtyTwoBitsKeepsTheBlock) {
    // Rounding these up to 16 passes 2^32; the block must not be resized to the wrapped size.
    for (uint32_t request : {0xFFFFFFF1u, 0xFFFFFFFFu}) {
        ByteBuffer buffer("ABCD", 4);
        const uint8_t* before = buffer.Data();
        // 0xFFFFFFF1 is the smallest request that wraps: adding 15 gives 2^32, which is 0 in 32
        // bits.
        buffer.Reserve(request, false);
        EXPECT_EQ(buffer.Data(), before);
        EXPECT_EQ(buffer.Capacity(), 4u);
        EXPECT_EQ(Bytes(buffer.Data(), buffer.Size()), "ABCD");
    }
}

TEST(ByteBuffer, InsertGapAndEraseStayInsideTheBlock) {
    // 3 + 0xFFFFFFFF wraps to 2, which would pass for a size that fits, and offset 4 lies beyond
    // the end position 3.
    ByteBuffer buffer("ABC", 3);
    // A count that takes the size past 32 bits, or a position beyond the used bytes.
    EXPECT_EQ(buffer.InsertGap(buffer.Data() + 1, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(buffer.InsertGap(buffer.Data() + 4, 1), nullptr);
    EXPECT_EQ(Bytes(buffer.Data(), buffer.Size()), "ABC");
    // Erasing past the end removes only what is there.
    uint8_t* at = buffer.Erase(buffer.Data() + 1, 10);
    EXPECT_EQ(at, buffer.Data() + 1);
    EXPECT_EQ(Bytes(buffer.Data(), buffer.Size()), "A");
    EXPECT_EQ(buffer.Capacity(), 3u);
}

TEST(ByteBuffer, SmallReserveInBorrowingBufferKeepsEveryByte) {
    char borrowed[40];
    for (int i = 0; i < 40; ++i) borrowed[i] = char('a' + i % 26);
    ByteBuffer buffer;
    buffer.SetData(borrowed, 40);
    // Rounding 4 gives 16, fewer than the 40 bytes in use, so the owned copy has to be sized by
    // the contents and not by the request.
    buffer.Reserve(4, false);
    EXPECT_EQ(buffer.Size(), 40u);
    ASSERT_GE(buffer.Capacity(), buffer.Size());
    EXPECT_EQ(Bytes(buffer.Data(), buffer.Size()), std::string(borrowed, 40));
    EXPECT_NE(static_cast<void*>(buffer.Data()), static_cast<void*>(borrowed));
}
