#pragma once
// Cutting localised UTF-8 text to a byte limit without splitting a character.
#include <cstddef>
#include <string>

// At most maxBytes bytes of text, never ending inside a UTF-8 sequence (a cut at a continuation
// byte backs off to the start of its character).
inline std::string CutUtf8(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}
