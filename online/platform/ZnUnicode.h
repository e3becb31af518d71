#pragma once
// UTF-8 and UTF-16 converters of the online client. UTF-16 units are not paired: a surrogate is
// encoded on its own as three bytes, and decoding yields at most 16-bit values.
#include <cstdint>

// Encodes count units; the destination needs 3 * count + 1 bytes. Returns the bytes written,
// terminator excluded.
int ConvertUnicodeToUTF8(uint8_t* destination, const uint16_t* units, int count);
// Decodes length bytes (no validation of continuation bytes; a sequence cut by the end stops
// the walk); the destination needs length + 1 units. Returns the units written, terminator
// excluded.
int ConvertUTF8ToUnicode(uint16_t* destination, const uint8_t* bytes, int length);
// With allocate set, stores a new zero-filled buffer (delete[]) of 3 * count + 1 bytes first.
int TranslateUnicode2Utf8(uint8_t** destination, const uint16_t* units, int count, bool allocate);
// With allocate set, stores a new zero-filled buffer (delete[]) of length + 1 units first.
int TranslateUtf82Unicode(uint16_t** destination, const uint8_t* bytes, int length, bool allocate);
// Legacy decoder of one- to six-byte sequences of a NUL-terminated text; stops at the NUL even
// inside a sequence; writes no terminator. The destination needs strlen + 1 units.
uint16_t* UTF8ToUnicode_Old(uint16_t* destination, const uint8_t* bytes);
// Legacy encoder of NUL-terminated units. With a null destination returns the bytes needed,
// terminator included; else the bytes written, terminator excluded.
int ConvertUnicodeToUTF8_Old(uint8_t* destination, const uint16_t* units);
