#pragma once
// The MD4 message digest (RFC 1320), for the NT hash of proxy authentication.
#include <cstdint>

struct MD4_CTX {
    uint32_t state[4];
    uint32_t count[2];
    uint8_t buffer[64];
};

constexpr int MD4DigestSize = 16;

void MD4Init(MD4_CTX* context);
void MD4Update(MD4_CTX* context, const uint8_t* input, unsigned int length);
void MD4Final(uint8_t digest[MD4DigestSize], MD4_CTX* context);
// A whole digest in one call.
void MD4Encode(uint8_t digest[MD4DigestSize], const uint8_t* data, unsigned int length);
