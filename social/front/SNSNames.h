#pragma once
// The names that messages print for network ids and request types; a number outside the
// tables, like a table entry without a name, prints as an empty text.
#include <cstdint>

const char* SNSNetworkName(int32_t network);
const char* SNSRequestTypeName(int32_t type);
