/*
 * Fills request templates, percent-encoding each value so that it cannot end its parameter or
 * start another. ReplacePlaceholders runs ReplacePlaceholder once per pair on the text filled so
 * far and stops at the first result that is too long.
 */
#include "online/offerwall/ReplacePlaceholder.h"

namespace {

constexpr const char* HexDigits = "0123456789ABCDEF";
constexpr unsigned HighNibble = 4;
constexpr unsigned NibbleMask = 0x0F;

// Letters, digits, "-._~" and ":" (the separator of id lists and of "udid:") pass as they are.
bool PassesUnencoded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == ':';
}

std::string PercentEncode(std::string_view value) {
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Unsigned, since a negative char would index outside HexDigits. For "&", 0x26, the
        // nibbles 2 and 6 give "%26".
        const auto byte = static_cast<unsigned char>(c);
        if (PassesUnencoded(byte)) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += HexDigits[byte >> HighNibble];
        encoded += HexDigits[byte & NibbleMask];
    }
    return encoded;
}

} // namespace

std::optional<std::string> ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                                              std::string_view value) {
    std::string result(text);
    const size_t at = result.find(placeholder);
    if (at != std::string::npos) result.replace(at, placeholder.size(), PercentEncode(value));
    // Measured after encoding, where one byte can take three characters: 4095 characters still
    // pass, 4096 do not.
    if (result.size() > MaxRequestChars) return std::nullopt;
    return result;
}

std::optional<std::string> ReplacePlaceholders(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> replacements) {
    std::optional<std::string> result{std::string(text)};
    for (const auto& [placeholder, value] : replacements) {
        if (!result) break;
        // The view of the old text stays valid throughout the call, as the new string is complete
        // before it is assigned.
        result = ReplacePlaceholder(*result, placeholder, value);
    }
    return result;
}
