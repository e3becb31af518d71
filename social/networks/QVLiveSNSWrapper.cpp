/*
 * Turns requests into calls of the single CQVLive instance. init comes first, since it sends the
 * configuration request and the checks refuse requests while the library is not configured. A
 * handler that uses a check calls the library only when it passes; a check that does not pass has
 * already failed the request with its message. Parameters are read front to back, the count once
 * and then a tag before each value, so the reads must keep the order in which the request was
 * filled.
 */
#include "social/networks/QVLiveSNSWrapper.h"

#include "online/ZoltPlayerSereverConfig.h"
#include "social/front/SNSParams.h"
#include "social/networks/CQVLive.h"

#include <climits>
#include <cstdlib>
#include <list>

namespace {
constexpr int32_t PlatformFriendsParams = 2;
constexpr int32_t AllFriends = 2;
// Counted from 0: the wall message is the last of the five strings that postToWall reads.
constexpr int PostMessageIndex = 4;
constexpr int PostStringCount = 5;

std::list<std::string> ReadUids(SNSRequest* request) {
    readParamCount(request);
    readParamTag(request);
    return readParamStringList(request);
}
} // namespace

int32_t QVLiveSNSWrapper::init() {
    CQVLive* library = CQVLive::GetInstance();
    // Loaded earlier in this process, or on its way: nothing more is sent.
    if (ZoltPlayerSereverConfig::s_isLoadConfig || library->IsConfigurationPending()) return 1;
    library->SetAction(CQVLive::ActionConfigure, CQVLive::ActionNone);
    return library->SendServerConfig();
}

bool QVLiveSNSWrapper::CheckConfigured(SNSRequest* request) {
    if (CQVLive::GetInstance()->IsConfigured()) return true;
    request->Fail(NotConfiguredMessage);
    return false;
}

// The configuration is checked first, so a request made before it is ready fails with
// NotConfiguredMessage even though nobody is logged in either.
bool QVLiveSNSWrapper::CheckLoggedIn(SNSRequest* request) {
    if (!CheckConfigured(request)) return false;
    if (isLoggedIn()) return true;
    request->Fail(NoUserMessage);
    return false;
}

// strtol gives 0 for text without a leading number, so 0 alone cannot tell a real zero from a bad
// text: "12" gives 12, "0" is accepted as 0, and "abc" also gives 0 but is refused. A value
// outside the int range is refused before id is written.
bool QVLiveSNSWrapper::ConvertLeaderboardId(const std::string& text, int32_t& id) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX || value < INT_MIN) return false;
    id = static_cast<int32_t>(value);
    return id != 0 || text == "0";
}

// Reads the count and the first tagged value, leaving the request at the second parameter for the
// caller to go on from. On false the request has already been reported, so the caller just
// returns.
bool QVLiveSNSWrapper::ReadLeaderboardId(SNSRequest* request, int32_t& id) {
    readParamCount(request);
    readParamTag(request);
    if (ConvertLeaderboardId(readParamString(request), id)) return true;
    reportParamConversionFailed(request);
    return false;
}

// getName comes here too, so the uid and the name of the player are the same answer on this
// network.
void QVLiveSNSWrapper::getUid(SNSRequest* request) {
    if (CheckLoggedIn(request)) CQVLive::GetInstance()->FillNameRequest();
}

void QVLiveSNSWrapper::getFriends(SNSRequest* request) {
    if (CheckLoggedIn(request)) CQVLive::GetInstance()->GetFriends();
}

void QVLiveSNSWrapper::getUserData(SNSRequest* request) {
    std::list<std::string> uids = ReadUids(request);
    // An empty list is refused like one with several users; past this point front() has an element
    // to return.
    if (uids.size() != 1) {
        request->Fail(OneUserOnlyMessage);
        return;
    }
    CQVLive* library = CQVLive::GetInstance();
    // Asks for the user alone, without the configured check, so a missing user is reported as
    // NoUserMessage whatever the state of the configuration.
    if (!library->HasUser()) {
        request->Fail(NoUserMessage);
        return;
    }
    library->GetUserAvatar(uids.front());
}

// Each uid serves as its own name, so "ann" maps to "ann". No library call is made, which is why
// neither check is needed, and a uid given twice yields one entry.
void QVLiveSNSWrapper::getUserNames(SNSRequest* request) {
    request->namesResult.clear();
    for (const std::string& uid : ReadUids(request)) request->namesResult[uid] = uid;
    request->Complete();
}

void QVLiveSNSWrapper::getAvatar(SNSRequest* request) {
    if (CheckLoggedIn(request)) CQVLive::GetInstance()->GetMyAvatar();
}

void QVLiveSNSWrapper::getPlatformFriends(SNSRequest* request) {
    if (!CheckLoggedIn(request)) return;
    // Rewrites the request as a friends request for all friends with an empty list. This follows
    // the login check, so a refused request keeps the parameters it came with.
    writeParamCount(request, PlatformFriendsParams);
    writeParamInt(request, AllFriends);
    writeParamStringList(request, {});
    CQVLive::GetInstance()->GetFriends();
}

void QVLiveSNSWrapper::postToWall(SNSRequest* request) {
    if (!CheckLoggedIn(request)) return;
    readParamCount(request);
    std::string message;
    // All five strings are read to reach the last one, which is the only one the library is given.
    for (int index = 0; index < PostStringCount; ++index) {
        readParamTag(request);
        std::string text = readParamString(request);
        if (index == PostMessageIndex) message = text;
    }
    CQVLive::GetInstance()->PostToWall(message.c_str());
}

void QVLiveSNSWrapper::login(SNSRequest* request) {
    if (!CheckConfigured(request)) return;
    CQVLive* library = CQVLive::GetInstance();
    library->SetAction(CQVLive::ActionLogin, CQVLive::ActionNone);
    library->Login();
}

void QVLiveSNSWrapper::logout(SNSRequest* request) {
    if (CheckConfigured(request)) CQVLive::GetInstance()->Logout();
}

void QVLiveSNSWrapper::sendIntCommand(SNSRequest* request) {
    readParamCount(request);
    readParamTag(request);
    int32_t trophy = readParamInt(request);
    if (CheckConfigured(request)) CQVLive::GetInstance()->AwardTrophy(trophy);
}

void QVLiveSNSWrapper::getLeaderboard(SNSRequest* request) {
    int32_t id = 0;
    if (!ReadLeaderboardId(request, id)) return;
    // The four integers lie ahead of the country flag, so each has to be read before the flag can
    // be.
    int32_t values[4] = {};
    for (int32_t& value : values) {
        readParamTag(request);
        value = readParamInt(request);
    }
    readParamTag(request);
    bool withCountry = readParamBool(request);
    if (CheckConfigured(request))
        CQVLive::GetInstance()->GetLeaderboard(id, values[0], values[1], values[2], withCountry);
}

void QVLiveSNSWrapper::postScore(SNSRequest* request) {
    int32_t id = 0;
    if (!ReadLeaderboardId(request, id)) return;
    readParamTag(request);
    int32_t score = readParamInt(request);
    if (CheckConfigured(request)) CQVLive::GetInstance()->PostScore(id, score);
}

void QVLiveSNSWrapper::getPlayerRank(SNSRequest* request) {
    if (CheckConfigured(request)) CQVLive::GetInstance()->GetPlayerRank();
}

void QVLiveSNSWrapper::getPlayerScore(SNSRequest* request) {
    if (CheckConfigured(request)) CQVLive::GetInstance()->GetPlayerScore();
}

bool QVLiveSNSWrapper::isLoggedIn() {
    return CQVLive::GetInstance()->IsLoggedIn();
}

void QVLiveSNSWrapper::update() {
    CQVLive::GetInstance()->Update();
}
