/*
 * Writes the samples as a binary table: the column count, a type and name per column, a marker,
 * the records with a marker byte before each, and a closing marker. Numbers in the records go
 * through WriteLittleEndian, names through the stream-string helpers. The samples are dropped
 * afterwards, so the next dump starts afresh.
 */
#include "engine/core/ProfileBuffer.h"

#include "engine/core/StreamStrings.h"
#include "engine/core/WritableStream.h"

#include <cstring>

namespace {

// Column type codes of the dump's header.
struct Column {
    uint8_t type;
    const char* name;
};
// Must stay in the order in which Write puts out a record's fields, since the records themselves
// name no columns.
constexpr Column Columns[] = {
    {12, "Name"},   {37, "id"},  {21, "parent"}, {53, "proc"},
    {53, "thread"}, {8, "time"}, {55, "start"},  {55, "end"},
};
constexpr uint8_t HeaderEnd = 0;
constexpr uint8_t FirstRecord = 1;
constexpr uint8_t NextRecord = 2;
constexpr uint8_t DumpEnd = 3;

void WriteU8(WritableStream& stream, uint8_t value) {
    stream.Write(&value, 1);
}

// The bytes of an integer, low byte first.
void WriteLittleEndian(WritableStream& stream, uint64_t value, uint32_t width) {
    // The width must not exceed 8, the size of this array; 0x1234 with width 4 goes out as 34 12
    // 00 00.
    uint8_t bytes[8];
    for (uint32_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    stream.Write(bytes, width);
}

void WriteF32(WritableStream& stream, float value) {
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    WriteLittleEndian(stream, bits, 4);
}

} // namespace

void ProfileBuffer::Write(WritableStream& stream) {
    WriteLittleEndian(stream, sizeof Columns / sizeof Columns[0], 4);
    for (const Column& column : Columns) {
        WriteU8(stream, column.type);
        WriteCString(stream, column.name);
    }
    WriteU8(stream, HeaderEnd);
    // With fewer than two samples the closing marker directly follows the header, and a lone
    // sample is still discarded below.
    if (samples.size() >= 2) {
        for (size_t i = 0; i < samples.size(); ++i) {
            const ProfileSample& s = samples[i];
            WriteU8(stream, i == 0 ? FirstRecord : NextRecord);
            // A name too long for a stream string is written empty, to keep the table whole.
            if (!WritePooledString(stream, s.name)) WriteU16(stream, 0);
            WriteLittleEndian(stream, static_cast<uint32_t>(s.id), 4);
            WriteLittleEndian(stream, static_cast<uint32_t>(s.parent), 4);
            WriteLittleEndian(stream, static_cast<uint32_t>(s.proc), 4);
            WriteLittleEndian(stream, static_cast<uint32_t>(s.thread), 4);
            // Stamps 1000 and 3500 give elapsed = 2500, which the time column holds as 2.5; the
            // raw stamps follow in full.
            const uint64_t elapsed = static_cast<uint64_t>(s.end) - static_cast<uint64_t>(s.start);
            WriteF32(stream,
                     static_cast<float>(static_cast<double>(static_cast<float>(elapsed)) * 0.001));
            WriteLittleEndian(stream, static_cast<uint64_t>(s.start), 8);
            WriteLittleEndian(stream, static_cast<uint64_t>(s.end), 8);
        }
    }
    WriteU8(stream, DumpEnd);
    samples.clear();
}
