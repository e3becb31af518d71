#include "online/net/MD4.h"

#include <cstring>

namespace {

constexpr int BlockSize = 64;
constexpr uint32_t Round2 = 0x5A827999;
constexpr uint32_t Round3 = 0x6ED9EBA1;

uint32_t Rotate(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (x & z) | (y & z);
}
uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}

void Transform(uint32_t state[4], const uint8_t block[BlockSize]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 |
               uint32_t{block[4 * i + 2]} << 16 | uint32_t{block[4 * i + 3]} << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    static constexpr int Shift1[4] = {3, 7, 11, 19};
    for (int i = 0; i < 16; ++i) {
        uint32_t t = Rotate(a + F(b, c, d) + x[i], Shift1[i % 4]);
        a = d, d = c, c = b, b = t;
    }
    static constexpr int Shift2[4] = {3, 5, 9, 13};
    for (int i = 0; i < 16; ++i) {
        int k = (i % 4) * 4 + i / 4;
        uint32_t t = Rotate(a + G(b, c, d) + x[k] + Round2, Shift2[i % 4]);
        a = d, d = c, c = b, b = t;
    }
    static constexpr int Shift3[4] = {3, 9, 11, 15};
    static constexpr int Order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; ++i) {
        uint32_t t = Rotate(a + H(b, c, d) + x[Order3[i]] + Round3, Shift3[i % 4]);
        a = d, d = c, c = b, b = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD4Init(MD4_CTX* context) {
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    memset(context->buffer, 0, sizeof(context->buffer));
}

void MD4Update(MD4_CTX* context, const uint8_t* input, unsigned int length) {
    unsigned int index = (context->count[0] >> 3) & (BlockSize - 1);
    uint32_t bits = length << 3;
    context->count[0] += bits;
    if (context->count[0] < bits) ++context->count[1];
    context->count[1] += length >> 29;
    unsigned int part = BlockSize - index;
    unsigned int i = 0;
    if (length >= part) {
        memcpy(context->buffer + index, input, part);
        Transform(context->state, context->buffer);
        for (i = part; i + BlockSize - 1 < length; i += BlockSize)
            Transform(context->state, input + i);
        index = 0;
    }
    if (length > i) memcpy(context->buffer + index, input + i, length - i);
}

void MD4Final(uint8_t digest[MD4DigestSize], MD4_CTX* context) {
    uint8_t bits[8];
    for (int i = 0; i < 8; ++i)
        bits[i] = static_cast<uint8_t>(context->count[i / 4] >> (8 * (i % 4)));
    unsigned int index = (context->count[0] >> 3) & (BlockSize - 1);
    unsigned int padding = index < 56 ? 56 - index : 120 - index;
    static constexpr uint8_t Padding[BlockSize] = {0x80};
    MD4Update(context, Padding, padding);
    MD4Update(context, bits, 8);
    for (int i = 0; i < MD4DigestSize; ++i)
        digest[i] = static_cast<uint8_t>(context->state[i / 4] >> (8 * (i % 4)));
    memset(context, 0, sizeof(*context));
}

void MD4Encode(uint8_t digest[MD4DigestSize], const uint8_t* data, unsigned int length) {
    MD4_CTX context;
    MD4Init(&context);
    MD4Update(&context, data, length);
    MD4Final(digest, &context);
}
