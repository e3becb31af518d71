#pragma once
// Decimal integers in text (attributes, keys, settings), read as atoi reads them but checked:
// text without digits or a value outside the type's range gives no number instead of atoi's
// undefined result.
#include <cstdint>
#include <optional>

// Leading white space, an optional sign, then the digits up to the first other byte.
std::optional<int32_t> ParseInt32(const char* text);
