#pragma once
// Letter-case-insensitive hashing and equality of texts, eight bytes at a time. Only the
// letters a..z fold (to A..Z); every other byte, 0x80 and above included, stands for itself.
#include <cstdint>
#include <string_view>

// h = h * 37 + the upper-case form of each byte, in unsigned 32-bit arithmetic.
uint32_t NoCaseHash(std::string_view text);

// Both hashes of a text in one pass: the case-folded one above and one over the exact bytes.
struct TextHashes {
    uint32_t folded;
    uint32_t exact;
};
TextHashes HashText(std::string_view text);

bool EqualNoCase(std::string_view a, std::string_view b);
