/*
 * Checks the 32-bit MurmurHash3 against known results, both through the function that writes the
 * hash to a pointer and through the one that returns it. The inputs cover whole four-byte blocks
 * and leftover tails of one to three bytes. Further tests fold 256 hashes into a single value and
 * hash text from a shifted start address.
 */
#include "engine/core/MurmurHash3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Vector {
    std::vector<uint8_t> bytes;
    uint32_t seed;
    uint32_t hash;
};

std::vector<uint8_t> Text(const char* s) {
    return {s, s + std::strlen(s)};
}

} // namespace

// Published test vectors of the x86 32-bit variant: every tail length, seeds 0, 1, all ones.
TEST(MurmurHash3, PublishedVectors) {
    const Vector vectors[] = {
        {{}, 0, 0},
        {{}, 1, 0x514E28B7},
        {{}, 0xffffffff, 0x81F16F39},
        {{0, 0, 0, 0}, 0, 0x2362F9DE},
        {{0, 0, 0}, 0, 0x85F0B427},
        {{0, 0}, 0, 0x30F4C306},
        {{0}, 0, 0x514E28B7},
        {{0xff, 0xff, 0xff, 0xff}, 0, 0x76293B50},
        {{0x21, 0x43, 0x65, 0x87}, 0, 0xF55B516B},
        {{0x21, 0x43, 0x65, 0x87}, 0x5082EDEE, 0x2362F9DE},
        {{0x21, 0x43, 0x65}, 0, 0x7E4A8634},
        {{0x21, 0x43}, 0, 0xA0F7B07A},
        {{0x21}, 0, 0x72661CF4},
        {Text("aaaa"), 0x9747b28c, 0x5A97808A},
        {Text("aaa"), 0x9747b28c, 0x283E0130},
        {Text("aa"), 0x9747b28c, 0x5D211726},
        {Text("a"), 0x9747b28c, 0x7FA09EA6},
        {Text("abcd"), 0x9747b28c, 0xF0478627},
        {Text("abc"), 0x9747b28c, 0xC84A62DD},
        {Text("ab"), 0x9747b28c, 0x74875592},
        {Text("Hello, world!"), 0x9747b28c, 0x24884CBA},
        {Text("The quick brown fox jumps over the lazy dog"), 0x9747b28c, 0x2FA826CD},
    };
    for (const Vector& v : vectors) {
        uint32_t out = 0;
        // An empty vector may give a null data pointer, so a length of 0 must not lead to a read.
        MurmurHash3_x86_32(v.bytes.data(), int(v.bytes.size()), v.seed, &out);
        EXPECT_EQ(out, v.hash) << "length " << v.bytes.size() << " seed " << v.seed;
        EXPECT_EQ(MurmurHash3(v.bytes.data(), int(v.bytes.size()), v.seed), v.hash);
    }
}

// The reference suite's verification value: keys {0}, {0,1}, ... of lengths 0..255, each
// hashed with seed 256 - length, the 256 results hashed again with seed 0.
TEST(MurmurHash3, VerificationValue) {
    uint8_t key[256];
    uint8_t hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        key[i] = uint8_t(i);
        // Only the first i bytes are hashed, not the one just stored: i = 3 hashes {0, 1, 2} with
        // seed 253 and writes its result to bytes 12 to 15.
        MurmurHash3_x86_32(key, i, uint32_t(256 - i), &hashes[i * 4]);
    }
    uint32_t final = 0;
    MurmurHash3_x86_32(hashes, int(sizeof hashes), 0, &final);
    EXPECT_EQ(final, 0xB0F57EE3u);
}

// Blocks are read without alignment requirements.
TEST(MurmurHash3, UnalignedInput) {
    const char* text = "xThe quick brown fox jumps over the lazy dog";
    // Skipping the x shifts the start by one byte; the result must equal that of the same sentence
    // in PublishedVectors.
    EXPECT_EQ(MurmurHash3(text + 1, int(std::strlen(text + 1)), 0x9747b28c), 0x2FA826CDu);
}
