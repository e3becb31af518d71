#include "engine/core/Random.h"

#include "engine/core/System.h"

namespace {

// The fixed words that fill y, z and w at every seeding.
constexpr int64_t SeedY = 0x159A55E5;
constexpr int64_t SeedZ = 0x1F123BB5;
constexpr int64_t SeedW = 0x05491333;

struct RandomState {
    int64_t x = 0, y = SeedY, z = SeedZ, w = SeedW;
};
RandomState state;

int64_t ShiftLeft(int64_t v, int n) {
    return static_cast<int64_t>(static_cast<uint64_t>(v) << n);
}

constexpr int32_t OutputMask = 0x7FFFFFFF;
// The one output the sequence redraws.
constexpr int32_t ExcludedOutput = 0x7FFFFFFF;

// One step of the generator, masked to 31 bits; right shifts copy the sign bit.
int32_t Step() {
    const int64_t t = state.x ^ ShiftLeft(state.x, 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return static_cast<int32_t>(state.w & OutputMask);
}

// One output in 0 .. 0x7FFFFFFE.
int32_t Draw() {
    for (;;) {
        const int32_t out = Step();
        if (out != ExcludedOutput) return out;
    }
}

} // namespace

void RandomSeed(int32_t seed) {
    state.x = seed;
    state.y = SeedY;
    state.z = SeedZ;
    state.w = SeedW;
}

int64_t RandomSeedFromClock() {
    const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(System::GetTimeMs()));
    RandomSeed(seed);
    return seed;
}

int32_t RandomNext() {
    return Draw();
}

int32_t RandomNextOnce() {
    return Step();
}

int32_t RandomInt(int32_t a, int32_t b) {
    const int32_t lower = a < b ? a : b;
    const int32_t upper = a < b ? b : a;
    const int32_t out = Draw();
    if (lower == upper) return lower;
    // The span is taken in 64 bits so that ranges wider than 2^31 do not overflow.
    const int64_t span = static_cast<int64_t>(upper) - lower;
    return static_cast<int32_t>(lower + static_cast<int64_t>(out >> 2) % span);
}

float RandomSigned() {
    return static_cast<float>((Draw() & 0xFFFF) - 0x7FFF) * (1.0f / 32768.0f);
}

float RandomUnit() {
    return static_cast<float>(Draw() & 0xFFFF) * (1.0f / 65536.0f);
}

float RandomFloat(float a, float b) {
    const float lower = a < b ? a : b;
    const float upper = a < b ? b : a;
    return lower + ((upper - lower) * (1.0f / 65536.0f)) * static_cast<float>(Draw() & 0xFFFF);
}
