#pragma once
// Conversions to int32 that saturate at its ends instead of wrapping or being undefined.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t ClampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Truncation toward zero; not a number gives 0.
inline int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= float(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= float(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
