#include "online/platform/ZoltPlayerUserFriend.h"

#include "online/platform/ZnApi.h"
#include "online/platform/ZnFieldList.h"
#include "online/platform/ZnRequestText.h"

#include <algorithm>
#include <string>

namespace {
constexpr char FieldDelimiter = '|';
constexpr char RecordDelimiter = '^';
constexpr char ReputationDelimiter = ',';
// Fields 0 and 2 of a list are not read; records start at field 3.
constexpr int CountField = 1;
constexpr int FirstRecordField = 3;

void AddUser(ZnRequestText& request, const char* user, bool byName) {
    request.Add(byName ? "un" : "n", user);
}
} // namespace

ZoltPlayerUserFriend::ZoltPlayerUserFriend() {
    ZoltPlayerWebComponent::LoadConfig();
    CreateHttpClient(protocolVersion.c_str());
}

ZoltPlayerUserFriend::~ZoltPlayerUserFriend() {
    clearFriendsList();
}

int ZoltPlayerUserFriend::sendGetUserFriendsCount() {
    ZnRequestText request(GetFriendsCountFunction, GetPGI());
    request.Add("u", GetUID());
    return SendRequest(
        request, "ZoltPlayerUser::sendGetUserFriendsCount before String2Blob -> buffer = %s\n");
}

int ZoltPlayerUserFriend::sendGetUserFriends(int a, int c) {
    ZnRequestText request(GetFriendsFunction, GetPGI());
    request.Add("u", GetUID()).Add("a", a).Add("c", c);
    return SendRequest(request,
                       "ZoltPlayerUser::sendGetUserFriends before String2Blob -> buffer = %s\n");
}

int ZoltPlayerUserFriend::sendDelUserFriend(const char* user, bool byName) {
    ZnRequestText request(DeleteFriendFunction, GetPGI());
    request.Add("u", GetUID());
    AddUser(request, user, byName);
    return SendRequest(request,
                       "ZoltPlayerUser::sendDelUserFriend before String2Blob -> buffer = %s\n");
}

int ZoltPlayerUserFriend::sendConfirmUserFriend(const char* user, bool accept, bool byName) {
    ZnRequestText request(ConfirmFriendFunction, GetPGI());
    request.Add("u", GetUID());
    AddUser(request, user, byName);
    request.Add("c", accept ? 1 : 0);
    return SendRequest(request,
                       "ZoltPlayerUser::sendConfirmUserFriend before String2Blob -> buffer = %s\n");
}

int ZoltPlayerUserFriend::sendAddUserFriend(const char* user, const char* message, bool byName) {
    ZnRequestText request(AddFriendFunction, GetPGI());
    request.Add("u", GetUID());
    AddUser(request, user, byName);
    if (message) request.Add("m", message);
    return SendRequest(request,
                       "ZoltPlayerUser::sendAddUserFriend before String2Blob -> buffer = %s\n");
}

int ZoltPlayerUserFriend::OnUpdateSuccess(int functionId) {
    if (functionId == GetFriendsFunction) processFriendsList(cursor, GetRemainingLength());
    if (functionId == GetFriendsCountFunction) {
        clearFriendsList();
        std::string payload(cursor ? cursor : "", GetRemainingLength());
        count = std::max(
            0,
            ZN_API_ATOI(ZnSplitFields(payload, FieldDelimiter)[0].substr(0, CountLength).c_str()));
    }
    return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
}

void ZoltPlayerUserFriend::processFriendsList(const char* payload, int length) {
    clearFriendsList();
    if (!payload || length <= 0) return;
    std::vector<std::string> fields = ZnSplitFields(std::string(payload, length), FieldDelimiter);
    int announced = ZN_API_ATOI(ZnFieldAt(fields, CountField, CountLength).c_str());
    // The server's count sizes nothing beyond what the payload holds.
    count = std::clamp(announced, 0, static_cast<int>(fields.size()));
    friends.resize(count);
    for (int index = 0; index < count; ++index) {
        std::vector<std::string> record = ZnSplitFields(
            ZnFieldAt(fields, FirstRecordField + index, RecordLength), RecordDelimiter);
        Friend& entry = friends[index];
        entry.userNumber = ZnFieldAt(record, 0, TextLength);
        entry.name = ZnFieldAt(record, 1, TextLength);
        entry.country = ZnFieldAt(record, 2, TextLength);
        std::vector<std::string> reputation =
            ZnSplitFields(ZnFieldAt(record, 3, RecordLength), ReputationDelimiter);
        entry.reputation = ZN_API_ATOF(ZnFieldAt(reputation, 0, RecordLength).c_str());
        entry.badReputationCount = ZN_API_ATOI(ZnFieldAt(reputation, 1, RecordLength).c_str());
        entry.goodReputationCount = ZN_API_ATOI(ZnFieldAt(reputation, 2, RecordLength).c_str());
        entry.totalTrophyScore = ZN_API_ATOI(ZnFieldAt(record, 4, RecordLength).c_str());
        entry.state = ZN_API_ATOI(ZnFieldAt(record, 5, RecordLength).c_str());
        entry.currentGame = ZnFieldAt(record, 6, TextLength);
        entry.trophy = ZN_API_ATOI(ZnFieldAt(record, 7, RecordLength).c_str());
        entry.language = ZnFieldAt(record, 8, LanguageLength);
        entry.avatarKey = ZnFieldAt(record, 9, AvatarTextLength);
        entry.avatarLastUpdate = ZnFieldAt(record, 10, AvatarTextLength);
    }
}

void ZoltPlayerUserFriend::clearFriendsList() {
    friends.clear();
    count = 0;
}

const ZoltPlayerUserFriend::Friend* ZoltPlayerUserFriend::At(int index) const {
    return index >= 0 && index < static_cast<int>(friends.size()) ? &friends[index] : nullptr;
}

const char* ZoltPlayerUserFriend::GetUserNumber(int index) const {
    return At(index) ? At(index)->userNumber.c_str() : nullptr;
}
const char* ZoltPlayerUserFriend::GetName(int index) const {
    return At(index) ? At(index)->name.c_str() : nullptr;
}
const char* ZoltPlayerUserFriend::GetCountry(int index) const {
    return At(index) ? At(index)->country.c_str() : nullptr;
}
double ZoltPlayerUserFriend::GetReputation(int index) const {
    return At(index) ? At(index)->reputation : NoReputation;
}
int ZoltPlayerUserFriend::GetBadReputationCount(int index) const {
    return At(index) ? At(index)->badReputationCount : NoNumber;
}
int ZoltPlayerUserFriend::GetGoodReputationCount(int index) const {
    return At(index) ? At(index)->goodReputationCount : NoNumber;
}
int ZoltPlayerUserFriend::GetState(int index) const {
    return At(index) ? At(index)->state : NoNumber;
}
const char* ZoltPlayerUserFriend::GetCurrentGame(int index) const {
    return At(index) ? At(index)->currentGame.c_str() : nullptr;
}
int ZoltPlayerUserFriend::GetTrophy(int index) const {
    return At(index) ? At(index)->trophy : NoNumber;
}
int ZoltPlayerUserFriend::GetTotalTrophyScore(int index) const {
    return At(index) ? At(index)->totalTrophyScore : NoNumber;
}
const char* ZoltPlayerUserFriend::GetLanguage(int index) const {
    return At(index) ? At(index)->language.c_str() : nullptr;
}
const char* ZoltPlayerUserFriend::GetAvatarKey(int index) const {
    return At(index) ? At(index)->avatarKey.c_str() : nullptr;
}
const char* ZoltPlayerUserFriend::GetAvatarLastUpdate(int index) const {
    return At(index) ? At(index)->avatarLastUpdate.c_str() : nullptr;
}
