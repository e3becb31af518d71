/*
 * Answers requests on the spot: a handler fills the result field that belongs to its request type
 * and then calls Complete, so no later answer is needed. The lists and maps are built from the
 * parameters, which makes the expected result of a test predictable. Result containers are cleared
 * before filling, so entries from an earlier use of the request do not remain.
 */
#include "social/networks/TestSNSWrapper.h"

#include "social/front/SNSParams.h"

namespace {
const char* FakeUser = "TesterMan";
const char* FakeAvatar = "TesterMan.png";
const char* FakeAppId = "TestAppID";
constexpr int32_t PlayingFilter = 0;
constexpr int32_t NotPlayingFilter = 1;
constexpr int32_t AllFriendsFilter = 2;

void Answer(SNSRequest* request, const char* text) {
    request->stringResult = text;
    request->Complete();
}
} // namespace

void TestSNSWrapper::getUid(SNSRequest* request) {
    Answer(request, FakeUser);
}

void TestSNSWrapper::getFriends(SNSRequest* request) {
    readParamCount(request);
    readParamTag(request);
    const int32_t filter = readParamInt(request);
    readParamTag(request);
    readParamStringList(request); // the list makes no difference
    // Any filter other than 0 and 1 counts as all friends. Filter 1 gives not_playing_a,
    // not_playing_b, not_playing_c and not_playing_d.
    const char* prefix = filter == PlayingFilter      ? "playing_"
                         : filter == NotPlayingFilter ? "not_playing_"
                                                      : "all_";
    request->stringListResult.clear();
    for (const char* suffix : {"a", "b", "c", "d"})
        request->stringListResult.push_back(std::string(prefix) + suffix);
    request->Complete();
}

void TestSNSWrapper::getPermission(SNSRequest* request) {
    request->boolResult = true;
    request->Complete();
}

void TestSNSWrapper::getUserData(SNSRequest* request) {
    request->userDataResult.clear();
    readParamCount(request);
    readParamTag(request);
    for (const std::string& id : readParamStringList(request)) {
        // Creates the entry on first use, so a repeated id fills the same one again. For id "7"
        // the fields are id "7", first_name "7_first_name", birthday "7_birthday" and so on.
        SNSUserData& user = request->userDataResult[id];
        user.fields["id"] = id;
        for (const char* key : {"first_name", "birthday", "hometown", "picture"})
            user.fields[key] = id + "_" + key;
    }
    request->Complete();
}

void TestSNSWrapper::getUserNames(SNSRequest* request) {
    request->namesResult.clear();
    readParamCount(request);
    readParamTag(request);
    for (const std::string& id : readParamStringList(request))
        request->namesResult[id] = "name_" + id;
    request->Complete();
}

void TestSNSWrapper::getName(SNSRequest* request) {
    Answer(request, FakeUser);
}

void TestSNSWrapper::getAvatar(SNSRequest* request) {
    Answer(request, FakeAvatar);
}

void TestSNSWrapper::getAppId(SNSRequest* request) {
    Answer(request, FakeAppId);
}

void TestSNSWrapper::getPlatformFriends(SNSRequest* request) {
    // Asked as a friends request for all friends, written into the request's own parameters.
    writeParamCount(request, 2);
    // The filter has to be written before the list, because getFriends reads them in that order;
    // the answer is then all_a to all_d.
    writeParamInt(request, AllFriendsFilter);
    writeParamStringList(request, {});
    getFriends(request);
}
