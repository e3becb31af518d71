/*
 * Decides by substring search whether a node belongs to a part but to another variant of it:
 * Removes builds the numbered name and ContainsNoCase looks for it.
 */
#include "gui/menus/PartVariant.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace part_variant {
namespace {

bool ContainsNoCase(std::string_view text, std::string_view part) {
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

} // namespace

bool Removes(const char* nodeName, const char* prefix, int32_t variant) {
    if (nodeName == nullptr || prefix == nullptr || variant < 0) return false;
    if (!ContainsNoCase(nodeName, prefix)) return false;
    char fullName[64];
    // Prefix "_HAT" with variant 1 gives "_HAT2", so a node "man_hat1" is removed and "man_hat2"
    // stays.
    int length = std::snprintf(fullName, sizeof fullName, "%s%d", prefix, variant + 1);
    // A name cut short could match the wrong nodes, so it removes nothing.
    if (length < 0 || length >= static_cast<int>(sizeof fullName)) return false;
    return !ContainsNoCase(nodeName, fullName);
}

} // namespace part_variant
