#pragma once
// Fills the templates of the offer-wall and upload requests.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The longest request text the requests are built into.
inline constexpr size_t MaxRequestChars = 4095;

// The text with the first occurrence of the placeholder replaced by the value, percent-encoded
// so that it cannot add parameters of its own; the text as it is when the placeholder does not
// occur. None when the result would exceed MaxRequestChars.
std::optional<std::string> ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                                              std::string_view value);

// Each placeholder in turn replaced by its value, as above; none when any step is too long.
std::optional<std::string> ReplacePlaceholders(
    std::string_view text,
    std::initializer_list<std::pair<std::string_view, std::string_view>> replacements);
