#pragma once
// The components' request tables: one row per operation form, with what it sends for UID 123 and
// game 7, and the reply its component test answers with. The component tests check them against
// a loopback server, and the stand-in test as handed over before encoding and as the stand-in
// decoded them.
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"

#include <functional>
#include <vector>

template <typename Component>
struct RequestRow {
    std::function<int(Component&)> send;
    const char* text;
    const char* reply = "f|1|r|s|";
};

using UserRequestRow = RequestRow<ZoltPlayerUser>;
using MessageRequestRow = RequestRow<ZoltPlayerMessage>;

std::vector<UserRequestRow> UserRequestRows();
std::vector<MessageRequestRow> MessageRequestRows();
std::vector<RequestRow<ZoltPlayerUserFriend>> FriendRequestRows();
// Sent by a logged-in component.
std::vector<RequestRow<ZoltPlayerLogin>> LoginRequestRows();
std::vector<RequestRow<ZoltPlayerLeaderboard>> LeaderboardRequestRows();
