/*
 * Reads and writes length-prefixed strings. The readers take the length through ReadLength and
 * then trim the text to the bytes that came; the string writers share WriteBytes, which checks the
 * length before it writes anything.
 */
#include "engine/core/StreamStrings.h"

#include "engine/core/Log.h"
#include "engine/core/Memory.h"

#include <cstring>

namespace {

constexpr uint32_t ScratchSize = 16384;
constexpr uint32_t MaxStringLength = 0xFFFF;

// Strings are read on the game thread and by the worker thread's loads: one area per thread.
thread_local char readScratch[ScratchSize];

// A length cut short counts as 0, so callers treat it as an empty string.
uint16_t ReadLength(Stream& stream) {
    uint16_t length = 0;
    if (stream.ReadU16(length) != 2) return 0;
    return length;
}

bool WriteBytes(WritableStream& stream, const char* bytes, size_t length) {
    if (length > MaxStringLength) {
        LogPrintf("String of %zu bytes is too long for a stream and was not written", length);
        return false;
    }
    WriteU16(stream, uint16_t(length));
    if (length > 0) stream.Write(bytes, uint32_t(length));
    return true;
}

} // namespace

PooledString ReadPooledString(Stream& stream) {
    const uint16_t length = ReadLength(stream);
    if (length == 0) return PooledString::Empty;
    // Texts up to 16382 bytes use the thread's scratch area, which leaves room for the terminator;
    // longer ones get a temporary block.
    const bool onHeap = length > ScratchSize - 2;
    char* text = onHeap ? static_cast<char*>(MemAllocRaw(length + 1u)) : readScratch;
    const int32_t got = stream.Read(text, length);
    // Terminates after the bytes that arrived, since the rest of the buffer may hold an earlier
    // string.
    text[got > 0 ? got : 0] = 0;
    PooledString result(text);
    if (onHeap) MemFree(text);
    return result;
}

void ReadStdString(Stream& stream, std::string& string) {
    const uint16_t length = ReadLength(stream);
    if (length == 0) return;
    string.resize(length);
    const int32_t got = stream.Read(string.data(), length);
    string.resize(got > 0 ? size_t(got) : 0);
}

void SkipString(Stream& stream) {
    const uint16_t length = ReadLength(stream);
    if (length != 0) stream.Skip(length);
}

bool WriteCString(WritableStream& stream, const char* text) {
    // A null text is written as an empty string, two zero bytes.
    return WriteBytes(stream, text, text ? strlen(text) : 0);
}

bool WritePooledString(WritableStream& stream, const PooledString& name) {
    return WriteBytes(stream, name.c_str(), name.Length());
}

bool WriteStdString(WritableStream& stream, const std::string& string) {
    return WriteBytes(stream, string.data(), string.size());
}

void WriteU16(WritableStream& stream, uint16_t value) {
    // 0x1234 goes out as 0x34, 0x12 whatever the machine's byte order.
    const uint8_t bytes[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    stream.Write(bytes, 2);
}
