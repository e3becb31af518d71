#include "engine/core/NoCaseText.h"

#include <cstring>

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kCaseBit = 0x20;
constexpr uint32_t kMultiplier = 37;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
constexpr size_t kWord = sizeof(uint64_t);

// Powers of the hash multiplier: kPowers[i] = 37^i.
struct Powers {
    uint32_t value[kWord + 1];
    constexpr Powers() : value{} {
        value[0] = 1;
        for (size_t i = 1; i <= kWord; ++i) value[i] = value[i - 1] * kMultiplier;
    }
};
constexpr Powers kPowers;

uint64_t Load(const char* bytes) {
    uint64_t word;
    memcpy(&word, bytes, kWord);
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
    const uint64_t low = word & ~kHighBits;
    const uint64_t atLeastA = low + (0x80 - 'a') * kOnes;
    const uint64_t aboveZ = low + (0x80 - 'z' - 1) * kOnes;
    const uint64_t lower = (atLeastA ^ aboveZ) & ~word & kHighBits;
    return word - ((lower >> 7) * kCaseBit);
}

// h * 37^count + the folded bytes' share, with the bytes' products independent of h.
uint32_t HashFoldedBytes(uint32_t h, uint64_t folded, size_t count) {
    uint32_t part = 0;
    for (size_t i = 0; i < count; ++i)
        part += uint32_t((folded >> (8 * i)) & 0xFF) * kPowers.value[count - 1 - i];
    return h * kPowers.value[count] + part;
}

uint64_t MixExact(uint64_t h, uint64_t word) {
    h = (h ^ word) * kMix;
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
    uint64_t exact = size * kMix;
    size_t i = 0;
    for (; i + kWord <= size; i += kWord) {
        const uint64_t word = Load(bytes + i);
        folded = HashFoldedBytes(folded, FoldWord(word), kWord);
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
    for (; i + kWord <= size; i += kWord) {
        const uint64_t x = Load(a.data() + i), y = Load(b.data() + i);
        if (x != y && FoldWord(x) != FoldWord(y)) return false;
    }
    const size_t rest = size - i;
    if (!rest) return true;
    return FoldWord(LoadTail(a.data() + i, rest)) == FoldWord(LoadTail(b.data() + i, rest));
}
