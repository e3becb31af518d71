/*
 * Cuts a string into tokens by skipping delimiters and then taking characters up to the next one.
 */
#include "render/driver/SplitString.h"

#include <cctype>

static bool IsDelimiter(char c, const std::string& delimiters) {
    // The cast keeps negative char values out of toupper, which is undefined for them.
    const int upper = std::toupper(static_cast<unsigned char>(c));
    for (char d : delimiters) {
        if (std::toupper(static_cast<unsigned char>(d)) == upper) return true;
    }
    return false;
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> tokens;
    tokens.reserve(10);
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && IsDelimiter(text[i], delimiters)) ++i;
        const size_t start = i;
        while (i < n && !IsDelimiter(text[i], delimiters)) ++i;
        // For "a,,b," split at "," the last pass ends with start equal to i, so nothing follows b.
        if (i > start) tokens.emplace_back(text, start, i - start);
    }
    return tokens;
}
