#include "engine/core/CheckedFormat.h"

#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Integer conversions are interchangeable with each other; every other letter stands alone.
bool Matches(char used, char supplied) {
    auto isInteger = [](char c) { return c == 'd' || c == 'i'; };
    if (isInteger(supplied)) return isInteger(used);
    return used == supplied;
}

// Steps over a width or a precision; false when it has more digits than MaxFieldDigits, so a
// format from data cannot ask for a text of hundreds of megabytes.
constexpr int MaxFieldDigits = 3;

bool SkipNumber(const char*& p) {
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        if (++digits > MaxFieldDigits) return false;
    }
    return true;
}

} // namespace

bool IsFormatAccepted(const char* format, const char* conversions) {
    if (!format) return false;
    const char* next = conversions ? conversions : "";
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0", *p)) ++p;
        if (!SkipNumber(p)) return false;
        if (*p == '.') {
            ++p;
            if (!SkipNumber(p)) return false;
        }
        if (!*p || !*next || !Matches(*p, *next)) return false;
        ++next;
    }
    return true;
}

bool CheckedFormat(std::string& out, const char* format, const char* conversions, ...) {
    out.clear();
    if (!IsFormatAccepted(format, conversions)) {
        LogErrorPrintf("CheckedFormat: refused the format \"%s\"", format ? format : "(null)");
        return false;
    }
    va_list args;
    va_start(args, conversions);
    va_list again;
    va_copy(again, args);
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        vsnprintf(buffer.data(), buffer.size(), format, again);
        out.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return length >= 0;
}
