/*
 * Parses into a wider type first, so that the int32_t range can be tested before the value is
 * narrowed.
 */
#include "engine/core/IntegerText.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

std::optional<int32_t> ParseInt32(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    // strtoll does not clear errno on success, so an old ERANGE would reject a good number.
    errno = 0;
    const long long value = strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}
