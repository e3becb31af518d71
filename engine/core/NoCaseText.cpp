/*
 * Processes texts one 64-bit word at a time, with a zero-padded word for the remainder. HashText
 * feeds each word to two running hashes, folded for one and unchanged for the other, and
 * NoCaseHash keeps the folded one. EqualNoCase folds in the same way, so texts it finds equal also
 * have equal folded hashes.
 */
#include "engine/core/NoCaseText.h"

#include <cstring>

namespace {

constexpr uint64_t Ones = 0x0101010101010101ull;
constexpr uint64_t HighBits = 0x8080808080808080ull;
constexpr uint64_t CaseBit = 0x20;
constexpr uint32_t Multiplier = 37;
constexpr uint64_t Mix = 0x9E3779B97F4A7C15ull;
constexpr size_t Word = sizeof(uint64_t);

// Powers of the hash multiplier: Powers[i] = 37^i.
struct Powers {
    uint32_t value[Word + 1];
    constexpr Powers() : value{} {
        value[0] = 1;
        for (size_t i = 1; i <= Word; ++i) value[i] = value[i - 1] * Multiplier;
    }
};
constexpr Powers Powers;

uint64_t Load(const char* bytes) {
    uint64_t word;
    memcpy(&word, bytes, Word);
    return word;
}

// The last count (< 8) bytes, zero-padded.
uint64_t LoadTail(const char* bytes, size_t count) {
    uint64_t word = 0;
    if (count) memcpy(&word, bytes, count);
    return word;
}

// Each byte in a..z of the word made upper case, the others unchanged.
uint64_t FoldWord(uint64_t word) {
    // With the high bits cleared, a byte's sum is at most 0x7F + 0x1F = 0x9E, so nothing carries
    // into the next byte.
    const uint64_t low = word & ~HighBits;
    const uint64_t atLeastA = low + (0x80 - 'a') * Ones;
    const uint64_t aboveZ = low + (0x80 - 'z' - 1) * Ones;
    // Only a..z make the two sums differ in the high bit: 'a' gives 0x80 and 0x66, while '{' gives
    // 0x9A and 0x80. The ~word term rules out bytes from 0x80 up.
    const uint64_t lower = (atLeastA ^ aboveZ) & ~word & HighBits;
    return word - ((lower >> 7) * CaseBit);
}

// h * 37^count + the folded bytes' share, with the bytes' products independent of h.
uint32_t HashFoldedBytes(uint32_t h, uint64_t folded, size_t count) {
    // For "ab" from h = 0 the folded bytes are 65 and 66, and part is 65 * 37 + 66 = 2471, just as
    // the byte-by-byte recurrence gives.
    uint32_t part = 0;
    for (size_t i = 0; i < count; ++i)
        part += uint32_t((folded >> (8 * i)) & 0xFF) * Powers.value[count - 1 - i];
    return h * Powers.value[count] + part;
}

uint64_t MixExact(uint64_t h, uint64_t word) {
    h = (h ^ word) * Mix;
    return h ^ (h >> 29);
}

} // namespace

uint32_t NoCaseHash(std::string_view text) {
    return HashText(text).folded;
}

TextHashes HashText(std::string_view text) {
    const char* bytes = text.data();
    const size_t size = text.size();
    uint32_t folded = 0;
    // The size sets the starting value because zero padding alone would make a text and the same
    // text plus a zero byte load as the same word.
    uint64_t exact = size * Mix;
    size_t i = 0;
    for (; i + Word <= size; i += Word) {
        const uint64_t word = Load(bytes + i);
        folded = HashFoldedBytes(folded, FoldWord(word), Word);
        exact = MixExact(exact, word);
    }
    const size_t rest = size - i;
    if (rest) {
        const uint64_t word = LoadTail(bytes + i, rest);
        folded = HashFoldedBytes(folded, FoldWord(word), rest);
        exact = MixExact(exact, word);
    }
    return {folded, uint32_t(exact >> 32)};
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    if (size != b.size()) return false;
    size_t i = 0;
    for (; i + Word <= size; i += Word) {
        const uint64_t x = Load(a.data() + i), y = Load(b.data() + i);
        if (x != y && FoldWord(x) != FoldWord(y)) return false;
    }
    const size_t rest = size - i;
    if (!rest) return true;
    // The sizes are equal here, so both tails carry the same padding.
    return FoldWord(LoadTail(a.data() + i, rest)) == FoldWord(LoadTail(b.data() + i, rest));
}
