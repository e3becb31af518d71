#pragma once
// The engine's one pseudo-random sequence for game play (a 64-bit xorshift over four words).
// Seeding with the same number repeats the sequence. Game thread only: the state has no lock.
#include <cstdint>

void RandomSeed(int32_t seed);
// Seeds with the low 32 bits of the system time in milliseconds and returns that seed.
int64_t RandomSeedFromClock();
// 0 .. 0x7FFFFFFE.
int32_t RandomNext();
// One step of the same sequence without the redraw: 0 .. 0x7FFFFFFF, and always one draw.
int32_t RandomNextOnce();
// [lower, upper) with the bounds in either order; the bound itself when both are equal. Every
// call consumes one draw.
int32_t RandomInt(int32_t a, int32_t b);
// [-32767/32768, 1].
float RandomSigned();
// [0, 65535/65536].
float RandomUnit();
// [lower, upper) with the bounds in either order.
float RandomFloat(float a, float b);
