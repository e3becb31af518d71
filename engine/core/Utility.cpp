/*
 * Splits the wall clock into seconds and microseconds, and writes integers as digits in bases 2 to
 * 36.
 */
#include "engine/core/Utility.h"

#include "platform/Clock.h"

#include <algorithm>

int GetTimeOfDay(int32_t* seconds, int32_t* microseconds) {
    const WallTime now = ReadWallClock();
    *seconds = int32_t(now.seconds);
    *microseconds = now.microseconds;
    return 0;
}

char* IntToStringRadix(int32_t value, char* buffer, int radix) {
    if (radix < 2 || radix > 36) return nullptr;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char* out = buffer;
    uint32_t magnitude = uint32_t(value);
    if (value < 0) {
        *out++ = '-';
        // Unsigned negation also covers INT32_MIN, which has no positive int32_t. For -255 in base
        // 16, "ff" follows the sign.
        magnitude = 0u - magnitude;
    }
    char* digits = out;
    do {
        *out++ = kDigits[magnitude % uint32_t(radix)];
        magnitude /= uint32_t(radix);
    } while (magnitude);
    std::reverse(digits, out);
    return buffer;
}
