#pragma once
// MurmurHash3, x86 32-bit variant: little-endian 32-bit blocks, then the 1 to 3 tail bytes,
// then the final mix. The text table hashes its id names with it.
#include <cstdint>

void MurmurHash3_x86_32(const void* key, int length, uint32_t seed, void* out);

// The same hash returned by value.
uint32_t MurmurHash3(const void* key, int length, uint32_t seed);
