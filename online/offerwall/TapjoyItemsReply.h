#pragma once
// The offer-wall script's answer to a retrieve query: a JSON object whose array member "items"
// holds objects with the string members "type", "id" and "amount".
#include "online/offerwall/TapjoyItem.h"

#include <optional>
#include <string_view>
#include <vector>

// The items of a known type, in reply order; a member that is no string is not read (an id or
// amount as a number reads 0). None, logged, when the text is no JSON.
std::optional<std::vector<TapjoyItem>> ReadTapjoyItems(std::string_view text);

// The clear reply's OK mark: the member "msg" with the value "OK", followed by a further member.
bool IsTapjoyClearConfirmed(std::string_view text);
