#pragma once
// Which meshes of a character or horse model show one variant of a part: every variant is a
// set of nodes named with the part's prefix and the variant number counted from 1 (the coat
// prefix and 1 for the first coat).
#include <cstdint>

namespace part_variant {
// The node-name prefixes of the clothing parts 0 to 4 and of the horse coats.
constexpr const char* ClothesPrefixes[] = {"_BOOTS", "_COAT", "_HAT", "_PANTS", "_HEAD"};
constexpr int32_t ClothesParts = 5;
constexpr const char* HorseCoatPrefix = "_BODY";

// Whether showing the variant (0-based) removes the meshes of the node: its name holds the
// prefix but not the prefix with the variant's number, both without regard to case. Numbers
// match as substrings, so variant 0 keeps "_COAT10" too. A variant below 0 (a template with no
// coat enabled) removes nothing: the model keeps every mesh rather than lose the whole part.
bool Removes(const char* nodeName, const char* prefix, int32_t variant);
} // namespace part_variant
