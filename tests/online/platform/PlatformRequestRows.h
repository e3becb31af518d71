#pragma once
// The components' request tables: one row per operation form, with what it sends for UID 123 and
// game 7. The component tests check them against a loopback server, and the stand-in test as
// handed over before encoding and as the stand-in decoded them.
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"

#include <functional>
#include <vector>

template <typename Component>
struct RequestRow {
    std::function<int(Component&)> send;
    const char* text;
};

using UserRequestRow = RequestRow<ZoltPlayerUser>;
using MessageRequestRow = RequestRow<ZoltPlayerMessage>;

std::vector<UserRequestRow> UserRequestRows();
std::vector<MessageRequestRow> MessageRequestRows();
