/*
 * Compares the bytes that ProfileBuffer writes with dumps put together by hand through
 * StreamWriter. A dump is the column header, then the records, then a closing tag. Dump reads a
 * buffer out through a memory stream, and doing so empties the buffer, so a test can take its
 * records only once. The expected times are passed in as literals instead of being worked out,
 * which keeps them independent of the code under test.
 */
#include "engine/core/ProfileBuffer.h"

#include "engine/core/MemoryStream.h"
#include "tools/lib/StreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The dump's header, written from the table layout: column count, eight typed columns, 0.
void WriteHeader(StreamWriter& out) {
    out.U32(8);
    const std::pair<uint8_t, const char*> columns[] = {
        {12, "Name"},   {37, "id"},  {21, "parent"}, {53, "proc"},
        {53, "thread"}, {8, "time"}, {55, "start"},  {55, "end"},
    };
    for (const auto& [type, name] : columns) {
        out.U8(type);
        out.String(name);
    }
    out.U8(0);
}

// The fields follow the column order of the header, with the time ahead of the two stamps it is
// made from.
void WriteRecord(StreamWriter& out, uint8_t tag, const ProfileSample& s, float time) {
    out.U8(tag);
    out.String(s.name.c_str());
    out.S32(s.id);
    out.S32(s.parent);
    out.S32(s.proc);
    out.S32(s.thread);
    out.F32(time);
    // Each 64-bit stamp goes out low word first: 0x123456789A0 becomes 0x456789A0 and then 0x123.
    out.U32(uint32_t(uint64_t(s.start)));
    out.U32(uint32_t(uint64_t(s.start) >> 32));
    out.U32(uint32_t(uint64_t(s.end)));
    out.U32(uint32_t(uint64_t(s.end) >> 32));
}

ProfileSample Sample(const char* name, int32_t id, int32_t parent, int64_t start, int64_t end) {
    ProfileSample s;
    s.name = name;
    s.id = id;
    s.parent = parent;
    s.proc = 1;
    s.thread = 3;
    s.start = start;
    s.end = end;
    return s;
}

std::vector<uint8_t> Dump(ProfileBuffer& buffer) {
    MemoryStream stream;
    buffer.Write(stream);
    // The buffer belongs to the local stream, so the result is built as a copy of its bytes.
    const ByteBuffer& bytes = stream.GetBuffer();
    return {bytes.Data(), bytes.Data() + bytes.Size()};
}

} // namespace

TEST(ProfileBuffer, FewerThanTwoSamplesGiveTheHeaderAndTheEndOnly) {
    StreamWriter expected;
    WriteHeader(expected);
    expected.U8(3);

    ProfileBuffer empty;
    EXPECT_EQ(Dump(empty), expected.Data());

    ProfileBuffer single;
    // One sample alone is dropped: no record is written for it.
    single.AddSample(Sample("Frame", 1, 0, 1000, 5000));
    EXPECT_EQ(Dump(single), expected.Data());
    EXPECT_EQ(single.GetCount(), 0u); // emptied by the dump
}

TEST(ProfileBuffer, RecordsFollowTheBufferOrderFirstTaggedOneThenTwo) {
    const ProfileSample frame = Sample("Frame", 1, 0, 1000, 41000);
    const ProfileSample update = Sample("World::Update", 2, 1, 2000, 4500);
    // Start and end beyond 32 bits keep all eight bytes; the time is (end - start) * 0.001.
    const ProfileSample draw = Sample("Draw", 3, 1, 0x123456789A0LL, 0x123456789A0LL + 250);
    ProfileBuffer buffer;
    buffer.AddSample(frame);
    buffer.AddSample(update);
    buffer.AddSample(draw);

    StreamWriter expected;
    WriteHeader(expected);
    WriteRecord(expected, 1, frame, 40.0f);
    WriteRecord(expected, 2, update, 2.5f);
    WriteRecord(expected, 2, draw, 0.25f);
    expected.U8(3);
    EXPECT_EQ(Dump(buffer), expected.Data());
    EXPECT_EQ(buffer.GetCount(), 0u);

    // Emptied: a second dump has no records.
    StreamWriter empty;
    WriteHeader(empty);
    empty.U8(3);
    EXPECT_EQ(Dump(buffer), empty.Data());
}

TEST(ProfileBuffer, AnEndBeforeTheStartWrapsAsAnUnsignedDifference) {
    ProfileBuffer buffer;
    buffer.AddSample(Sample("a", 1, 0, 0, 0));
    buffer.AddSample(Sample("b", 2, 0, 1, 0)); // end - start = 2^64 - 1
    const std::vector<uint8_t> bytes = Dump(buffer);
    // The time of the second record sits 4 x 4 bytes after its name ("b": 2 + 1 bytes).
    StreamWriter header;
    WriteHeader(header);
    // Tag, name, four integers, time and two stamps make 40 bytes, so the second time starts 60
    // bytes after the header.
    const size_t firstRecord = 1 + 3 + 16 + 4 + 16;
    const size_t time = header.Size() + firstRecord + 1 + 3 + 16;
    ASSERT_GT(bytes.size(), time + 4);
    float value = 0;
    memcpy(&value, &bytes[time], 4);
    // As a signed difference this would be -0.001; unsigned, it is about 1.8e16.
    EXPECT_FLOAT_EQ(value, 18446744073709551615.0f * 0.001f);
}
