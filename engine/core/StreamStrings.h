#pragma once
// Strings on every stream and in every file format: an unsigned 16-bit little-endian length,
// then that many bytes, no terminator. A length of 0 is an empty string.
#include "engine/core/PooledString.h"
#include "engine/core/WritableStream.h"

#include <string>

// Length 0 gives the empty handle (not the interned ""). A string cut short by the end of the
// stream interns the bytes that were there.
PooledString ReadPooledString(Stream& stream);
// Length 0 leaves the string as it was; a string cut short keeps the bytes that were there.
void ReadStdString(Stream& stream, std::string& string);
void SkipString(Stream& stream);

// The writers refuse a text longer than 65535 bytes with a log line and write nothing; they
// return whether the string was written.
bool WriteCString(WritableStream& stream, const char* text);
bool WritePooledString(WritableStream& stream, const PooledString& name);
bool WriteStdString(WritableStream& stream, const std::string& string);
// The two bytes of value, low byte first.
void WriteU16(WritableStream& stream, uint16_t value);
