/*
 * Checks the random functions mainly against a second implementation that is stepped beside them.
 * Both start from the same seed and must then advance draw for draw, so a function that used up
 * one draw more or less would throw off the comparisons after it. The functions share one hidden
 * state that seeding resets, and each test therefore seeds it before drawing.
 */
#include "engine/core/Random.h"

#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// A second, plainly written model of the generator: unsigned words, with the sign bit copied
// into the vacated bits of every right shift by hand, and the same three fixed seed words.
struct Model {
    uint64_t s[4];

    static uint64_t ShiftRight(uint64_t v, int n) {
        uint64_t r = v >> n;
        // The mask has the top n bits set: with n = 8, 0x8000000000000000 becomes
        // 0xFF80000000000000.
        if (v >> 63) r |= ~(~0ull >> n);
        return r;
    }

    explicit Model(int32_t seed) {
        // Widening through int64_t copies the sign, so a seed of -1 fills all 64 bits.
        s[0] = static_cast<uint64_t>(static_cast<int64_t>(seed));
        s[1] = 0x159A55E5;
        s[2] = 0x1F123BB5;
        s[3] = 0x05491333;
    }

    uint32_t Step() {
        // t has to be taken before the words move down, since s[0] is overwritten next. The new
        // last word still uses the old s[3], which by then is also in s[2].
        const uint64_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ ShiftRight(s[3], 19) ^ t ^ ShiftRight(t, 8);
        return static_cast<uint32_t>(s[3] & 0x7FFFFFFF);
    }

    // The largest 31-bit value is drawn again, so results end at 0x7FFFFFFE and one call can take
    // more than one step.
    uint32_t Next() {
        for (;;) {
            const uint32_t out = Step();
            if (out != 0x7FFFFFFF) return out;
        }
    }
};

} // namespace

TEST(Random, SequenceMatchesTheModelForEverySeed) {
    const int32_t seeds[] = {0, 1, -1, INT32_MIN, INT32_MAX, 12345, -987654};
    for (int32_t seed : seeds) {
        RandomSeed(seed);
        Model model(seed);
        for (int i = 0; i < 5000; i++) {
            const int32_t got = RandomNext();
            ASSERT_EQ(static_cast<uint32_t>(got), model.Next()) << "seed " << seed << " draw " << i;
            ASSERT_GE(got, 0);
            ASSERT_LE(got, 0x7FFFFFFE);
        }
    }
}

TEST(Random, TheSingleStepDrawFollowsTheSameSequenceOneStepAtATime) {
    const int32_t seeds[] = {0, 1, -1, INT32_MIN, INT32_MAX, 12345};
    for (int32_t seed : seeds) {
        RandomSeed(seed);
        Model model(seed);
        for (int i = 0; i < 5000; i++) {
            // Interleaved with the redrawing draw: both advance the one state.
            if (i % 3 == 0) {
                ASSERT_EQ(static_cast<uint32_t>(RandomNext()), model.Next());
            } else {
                ASSERT_EQ(static_cast<uint32_t>(RandomNextOnce()), model.Step())
                    << "seed " << seed << " draw " << i;
            }
        }
    }
}

TEST(Random, ReseedingRepeatsTheSequence) {
    auto run = [] {
        // Large draws lose low bits as floats, but equal draws still give equal floats.
        std::vector<float> values;
        for (int i = 0; i < 200; i++) {
            values.push_back(static_cast<float>(RandomNext()));
            values.push_back(static_cast<float>(RandomInt(-50, 50)));
            values.push_back(RandomSigned());
            values.push_back(RandomUnit());
            values.push_back(RandomFloat(-3.0f, 8.0f));
        }
        return values;
    };
    RandomSeed(777);
    const std::vector<float> first = run();
    RandomSeed(777);
    EXPECT_EQ(run(), first);
    RandomSeed(778);
    EXPECT_NE(run(), first);
}

TEST(Random, DerivedResultsFollowTheDraw) {
    const int32_t seed = -424242;
    RandomSeed(seed);
    Model model(seed);
    // Each end of the signed range comes from one 16-bit value in 65536, and only 50000 draws go
    // to that case. The fixed seed makes the outcome repeatable; another seed or a lower count may
    // miss an end.
    bool sawTop = false, sawBottom = false;
    for (int i = 0; i < 200000; i++) {
        const uint32_t o = model.Next();
        switch (i % 4) {
        case 0: {
            const float v = RandomSigned();
            // Low bits of 0 give -32767 / 32768 and 0xFFFF gives exactly 1, so the range is not
            // symmetric.
            ASSERT_EQ(v, static_cast<float>(static_cast<int32_t>(o & 0xFFFF) - 0x7FFF) / 32768.0f);
            ASSERT_GE(v, -32767.0f / 32768.0f);
            ASSERT_LE(v, 1.0f);
            sawTop |= v == 1.0f;
            sawBottom |= v == -32767.0f / 32768.0f;
            break;
        }
        case 1: {
            const float v = RandomUnit();
            ASSERT_EQ(v, static_cast<float>(o & 0xFFFF) / 65536.0f);
            ASSERT_LE(v, 65535.0f / 65536.0f);
            break;
        }
        case 2:
            // The upper bound is left out: 2000 possible results, from -1000 to 999.
            ASSERT_EQ(RandomInt(-1000, 1000), -1000 + static_cast<int32_t>((o >> 2) % 2000));
            break;
        case 3:
            // Reversed bounds are put in order first, which leaves 3 to 6.
            ASSERT_EQ(RandomInt(7, 3), 3 + static_cast<int32_t>((o >> 2) % 4));
            break;
        }
    }
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawBottom);
}

TEST(Random, EqualBoundsStillConsumeADraw) {
    RandomSeed(99);
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
    const int32_t third = RandomNext();
    Model model(99);
    model.Next();
    model.Next();
    EXPECT_EQ(static_cast<uint32_t>(third), model.Next());
}

TEST(Random, BoundsInEitherOrder) {
    RandomSeed(5);
    std::vector<int32_t> forward;
    for (int i = 0; i < 1000; i++) forward.push_back(RandomInt(0, 10));
    RandomSeed(5);
    bool sawZero = false, sawNine = false;
    for (int i = 0; i < 1000; i++) {
        const int32_t v = RandomInt(10, 0);
        ASSERT_EQ(v, forward[i]);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        sawZero |= v == 0;
        sawNine |= v == 9;
    }
    EXPECT_TRUE(sawZero && sawNine);

    for (int i = 0; i < 10000; i++) {
        const float v = RandomFloat(3.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST(Random, WideRangesStayInRange) {
    // Spans of 2^31 and more do not fit a 32-bit integer.
    struct Case {
        int32_t a, b;
    } cases[] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {-2, INT32_MAX}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        const int32_t seed = c.a ^ c.b;
        RandomSeed(seed);
        Model model(seed);
        const int64_t lower = c.a < c.b ? c.a : c.b;
        const int64_t upper = c.a < c.b ? c.b : c.a;
        for (int i = 0; i < 2000; i++) {
            const int32_t v = RandomInt(c.a, c.b);
            // The shifted draw is at most 2^29 - 1, below each of these spans, so the modulo
            // leaves it unchanged. 64-bit arithmetic keeps the span positive: INT32_MIN to
            // INT32_MAX is 2^32 - 1.
            const int64_t span = upper - lower;
            ASSERT_EQ(v, lower + static_cast<int64_t>(model.Next() >> 2) % span);
            ASSERT_GE(v, lower);
            ASSERT_LT(v, upper);
        }
    }
}

TEST(Random, SeedFromClockTakesTheLowBitsOfTheTime) {
    // 6442450 seconds and 949000 microseconds make 6442450949 ms.
    TestClock clock(6442450, 949000); // 0x180000005 ms: the low 32 bits are negative as int32
    const int64_t seed = RandomSeedFromClock();
    EXPECT_EQ(seed, static_cast<int64_t>(static_cast<int32_t>(0x80000005u)));
    const int32_t first = RandomNext();
    // The returned seed, -2147483643, already fits 32 bits, so the cast loses nothing and the
    // sequence repeats.
    RandomSeed(static_cast<int32_t>(seed));
    EXPECT_EQ(RandomNext(), first);
}
