// The byte buffer and the tagged parameter encoding of social-network requests.
#include "social/front/SNSBuffer.h"
#include "social/front/SNSParams.h"
#include "social/front/SNSRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// Exercises the byte buffer that holds a request's parameters, then the tagged encoding built on
// it. A buffer keeps a block with a capacity, a written length and one position that reads, writes
// and seeks share, so tests rewind before reading back what they wrote. The parameter writers
// append a tag and a value to the request's buffer, and the readers must take them in the same
// order, starting with the count, which rewinds. Expected sizes are exact, so a change to growth
// or layout shows here.
std::vector<uint8_t> Bytes(const SNSBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}
} // namespace

// The expected capacities follow from rounding the needed length up to a power of two and doubling
// it. Four bytes give 4, doubled to 8; the next three bring the length to 7 and still fit; the
// last two need 9, which rounds to 16 and doubles to 32.
TEST(SNSBuffer, GrowthDoublesPastTheNeedAndKeepsTheBytes) {
    SNSGrowableBuffer buffer;
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(buffer.Write(bytes, 4), 4u);
    EXPECT_EQ(buffer.GetCapacity(), 8u);
    EXPECT_EQ(buffer.Write(bytes + 4, 3), 3u);
    EXPECT_EQ(buffer.GetCapacity(), 8u);
    EXPECT_EQ(buffer.Write(bytes + 7, 2), 2u);
    EXPECT_EQ(buffer.GetCapacity(), 32u);
    EXPECT_EQ(Bytes(buffer), std::vector<uint8_t>(bytes, bytes + 9));
}

// Exact powers map to themselves and zero stays zero. The last pair is the highest power 32 bits
// can hold, where one more doubling would overflow.
TEST(SNSBuffer, NextPowerOfTwo) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {5, 8}, {8, 8}, {9, 16}, {0x80000000u, 0x80000000u}};
    for (const auto& [n, power] : cases) EXPECT_EQ(NextPowerOfTwo(n), power) << n;
}

TEST(SNSBuffer, PlainBufferWritesNothingThatDoesNotFit) {
    SNSBuffer buffer(nullptr, 4);
    const uint8_t bytes[] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(buffer.Write(bytes, 3), 3u);
    // One byte of the four is still free, but a write is all or nothing: two bytes are refused
    // whole, and length and position stay at 3.
    EXPECT_EQ(buffer.Write(bytes, 2), 0u);
    EXPECT_EQ(buffer.GetLength(), 3u);
    EXPECT_EQ(buffer.GetPosition(), 3u);
    // A position moved past the block writes nothing, on a plain and on a growable buffer.
    buffer.Seek(SNSBuffer::FromPosition, 100);
    EXPECT_EQ(buffer.Write(bytes, 1), 0u);
    SNSGrowableBuffer growable;
    growable.Seek(SNSBuffer::FromStart, 1 << 20);
    EXPECT_EQ(growable.Write(bytes, 6), 0u);
    EXPECT_EQ(growable.GetLength(), 0u);
}

TEST(SNSBuffer, ReadsStopAtTheBlockAndSeeksFollowTheirOrigin) {
    const uint8_t bytes[] = {1, 2, 3};
    SNSGrowableBuffer buffer;
    buffer.Write(bytes, 3); // capacity 8: bytes 3 to 7 were never written
    buffer.Seek(SNSBuffer::FromStart, 0);
    uint8_t out[16];
    std::memset(out, 0xEE, sizeof out);
    // A read is bounded by the capacity of 8, not by the written length of 3, so it also returns
    // five unwritten bytes, which must be zero. The 0xEE fill shows that the output past those
    // eight bytes is left alone.
    EXPECT_EQ(buffer.Read(out, sizeof out), 8u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[8], 0xEE);
    EXPECT_EQ(buffer.Read(out, 1), 0u);
    // The position is now 8 and the length 3; the unsigned difference must come out as zero
    // instead of wrapping round.
    EXPECT_EQ(buffer.GetRemaining(), 0u);

    buffer.Seek(SNSBuffer::FromLength, 0);
    EXPECT_EQ(buffer.GetPosition(), 3u);
    buffer.Seek(3, 5); // an unknown origin changes nothing
    EXPECT_EQ(buffer.GetPosition(), 3u);
    buffer.Seek(SNSBuffer::FromPosition, -2);
    EXPECT_EQ(buffer.GetPosition(), 1u);
    // Remaining bytes are counted to the length, not to the capacity: 3 - 1 = 2.
    EXPECT_EQ(buffer.GetRemaining(), 2u);
}

TEST(SNSBuffer, CopiesAreDeepAndAnEmptySourceEmpties) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    SNSGrowableBuffer source;
    source.Write(bytes, 5);
    SNSGrowableBuffer copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(Bytes(copy), Bytes(source));
    EXPECT_EQ(copy.GetCapacity(), source.GetCapacity());
    // The source stands at 5 after its write, but a copy starts at the beginning, ready to be
    // read.
    EXPECT_EQ(copy.GetPosition(), 0u);
    source.Clear();
    EXPECT_EQ(copy.GetLength(), 5u);

    // A length set past the block copies only the block.
    SNSGrowableBuffer stretched(bytes, 5);
    stretched.SetLength(1000);
    SNSGrowableBuffer stretchedCopy(stretched);
    // The block is 5 bytes long, so trusting the length of 1000 would read far outside it.
    EXPECT_EQ(stretchedCopy.GetCapacity(), 5u);
    EXPECT_EQ(stretchedCopy.GetData()[4], 5);

    // Through a reference, as a self-assignment happens in real code.
    const SNSGrowableBuffer& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetLength(), 5u);
    copy = SNSGrowableBuffer();
    // Assigning from a buffer without a block must drop the old one too, not just reset the
    // length.
    EXPECT_EQ(copy.GetData(), nullptr);
    EXPECT_EQ(copy.GetCapacity(), 0u);
    EXPECT_EQ(copy.GetLength(), 0u);
}

TEST(SNSParams, FriendsParametersAreTheTwentyBytes) {
    SNSRequest request;
    writeParamCount(&request, 2);
    writeParamInt(&request, 2);
    writeParamStringList(&request, {});
    // Five little-endian 32-bit values: the count 2, the integer tag 3 with its value 2, then the
    // list tag 2 with zero entries. An empty list thus still takes eight bytes.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 3, 0, 0, 0, 2, 0,
                                           0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(request.params), expected);
}

TEST(SNSParams, ReadBackInOrderAndRestartAtAnyTime) {
    SNSRequest request;
    writeParamCount(&request, 4);
    writeParamString(&request, "subject");
    writeParamStringList(&request, {"a", "", "c"});
    writeParamInt(&request, -7);
    writeParamBool(&request, true);

    // The second pass works because reading the count goes back to the start of the parameters.
    // Each value reader expects its tag to have been read already, so skipping a tag read would
    // shift everything after it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(readParamCount(&request), 4);
        EXPECT_EQ(readParamTag(&request), SNS_PARAM_STRING);
        EXPECT_EQ(readParamString(&request), "subject");
        EXPECT_EQ(readParamTag(&request), SNS_PARAM_STRING_LIST);
        EXPECT_EQ(readParamStringList(&request), (std::list<std::string>{"a", "", "c"}));
        EXPECT_EQ(readParamTag(&request), SNS_PARAM_INT);
        EXPECT_EQ(readParamInt(&request), -7);
        EXPECT_EQ(readParamTag(&request), SNS_PARAM_BOOL);
        EXPECT_TRUE(readParamBool(&request));
    }
    // Past the parameters everything reads as zero or empty.
    EXPECT_EQ(readParamTag(&request), 0);
    EXPECT_EQ(readParamInt(&request), 0);
    EXPECT_FALSE(readParamBool(&request));
    EXPECT_EQ(readParamString(&request), "");
    EXPECT_TRUE(readParamStringList(&request).empty());

    SNSRequest empty;
    EXPECT_EQ(readParamCount(&empty), 0);
    EXPECT_EQ(readParamString(&empty), "");
}

TEST(SNSParams, HostileCountsReadNothingOutsideTheBlock) {
    SNSRequest request;
    writeParamCount(&request, 1);
    // A list that claims a million entries, and a string that claims more bytes than follow.
    const int32_t tag = SNS_PARAM_STRING_LIST, entries = 1000000;
    request.params.Write(&tag, 4);
    request.params.Write(&entries, 4);
    const uint8_t shortString[] = {0xFF, 0xFF, 'x'};
    request.params.Write(shortString, 3);
    // The raw writes left the position at the end, so the count is read first to rewind, then the
    // tag to reach the list's entry count.
    readParamCount(&request);
    readParamTag(&request);
    const std::list<std::string> list = readParamStringList(&request);
    ASSERT_FALSE(list.empty());
    // Each entry needs at least its two-byte count, so a block cannot hold more entries than half
    // its capacity, whatever number the list claims.
    EXPECT_LE(list.size(), request.params.GetCapacity() / 2);
    EXPECT_EQ(list.front().size(), 0xFFFFu); // padded with zeros to its stated count
    EXPECT_EQ(list.front()[0], 'x');
}

TEST(SNSParams, StringsOverTheirCountAreNotWritten) {
    SNSGrowableBuffer buffer;
    // The count in front of a string is two bytes, so 65535 is the longest length it can state.
    // One byte more is refused whole, with no truncated text left behind; the longest string
    // returns 2 + 65535 = 0x10001.
    EXPECT_EQ(buffer.WriteString(std::string(SNSBuffer::MaxStringBytes + 1, 's')), 0u);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.WriteString(std::string(SNSBuffer::MaxStringBytes, 's')), 0x10001u);
    std::string back;
    buffer.Seek(SNSBuffer::FromStart, 0);
    EXPECT_EQ(buffer.ReadString(back), 0x10001u);
    EXPECT_EQ(back.size(), SNSBuffer::MaxStringBytes);
}
