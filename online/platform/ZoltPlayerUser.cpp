#include "online/platform/ZoltPlayerUser.h"

#include "online/platform/ZnRequestText.h"
#include "platform/AndroidLog.h"

#include <cstring>
#include <string>

namespace {
const char* LogTag = "KESTRIN";

bool Given(const char* text) {
    return text && *text != '\0';
}

// The other account, by user name or number; without one the request ends on its last value.
void AddTarget(ZnRequestText& request, const char* target, bool byName) {
    if (target)
        request.Add(byName ? "un" : "n", target);
    else
        request.DropClosing();
}

void AddOptional(ZnRequestText& request, const char* key, int value) {
    if (value != ZoltPlayerUser::NotGiven) request.Add(key, value);
}

void AddOptional(ZnRequestText& request, const char* key, const char* value) {
    if (value) request.Add(key, value);
}
} // namespace

ZoltPlayerUser::ZoltPlayerUser() {
    ZoltPlayerWebComponent::LoadConfig();
    CreateHttpClient(protocolVersion.c_str());
}

ZoltPlayerUser::~ZoltPlayerUser() {
    clearUserInformation();
    clearUserGameList();
    clearAvatarList();
}

int ZoltPlayerUser::Send(const ZnRequestText& request, const char* operation, Transport transport) {
    std::string format =
        std::string("ZoltPlayerUser::") + operation + " before String2Blob -> buffer = %s\n";
    return SendRequest(request, format.c_str(), transport);
}

int ZoltPlayerUser::Refused(int functionId, int code) {
    Refuse(functionId, code);
    return 0;
}

int ZoltPlayerUser::sendChangeUserName(const char* user, const char* secret,
                                       const char* newUserName, bool flag) {
    if (!user || !secret || !newUserName) return Refused(ChangeUserNameFunction, RefusedRequest);
    ZnRequestText request(ChangeUserNameFunction, GetPGI());
    request.Add("u", user).AddSecret("p", secret).Add("nu", newUserName).Add("o", flag ? 1 : 0);
    return Send(request, "sendChangeUserName");
}

int ZoltPlayerUser::sendChangePassword(const char* user, const char* secret,
                                       const char* newPassword, const char* newPasswordAgain) {
    if (!user || !secret || !newPassword || !newPasswordAgain ||
        std::strcmp(newPassword, newPasswordAgain) != 0)
        return Refused(ChangePasswordFunction, RefusedRequest);
    ZnRequestText request(ChangePasswordFunction, GetPGI());
    request.Add("u", user)
        .AddSecret("p", secret)
        .AddSecret("np", newPassword)
        .AddSecret("vp", newPasswordAgain);
    return Send(request, "sendChangePassword");
}

int ZoltPlayerUser::sendChangeEmail(const char* user, const char* secret, const char* newEmail) {
    if (!user || !secret || !newEmail) return Refused(ChangeEmailFunction, RefusedRequest);
    ZnRequestText request(ChangeEmailFunction, GetPGI());
    request.Add("u", user).AddSecret("p", secret).Add("ne", newEmail);
    return Send(request, "sendChangeEmail");
}

int ZoltPlayerUser::sendRetrievalPassword(const char* user, int push, const char* deviceId) {
    if (!Given(user)) return Refused(RetrievalPasswordFunction, MissingUser);
    ZnRequestText request(RetrievalPasswordFunction, GetPGI());
    request.Add("u", user);
    // The device id is sent but kept out of the log.
    if (push == 1 && deviceId) request.Add("push", 1).AddSecret("udid", deviceId);
    return Send(request, "sendRetrievalPassword");
}

int ZoltPlayerUser::sendGetCountry(const char* user, const char* name, bool flag) {
    if (!user) return Refused(GetCountryFunction, RefusedRequest);
    ZnRequestText request(GetCountryFunction, GetPGI());
    request.Add("u", user);
    AddOptional(request, "n", name);
    request.Add("nf", flag ? 1 : 0);
    return Send(request, "sendGetCountry");
}

int ZoltPlayerUser::sendChangeCountry(const char* user, const char* secret,
                                      const char* newCountry) {
    if (!user || !secret || !newCountry) return Refused(ChangeCountryFunction, RefusedRequest);
    ZnRequestText request(ChangeCountryFunction, GetPGI());
    request.Add("u", user).AddSecret("p", secret).Add("nc", newCountry);
    return Send(request, "sendChangeCountry");
}

int ZoltPlayerUser::sendGetUsedApp(const char* user) {
    ZnRequestText request(GetUsedAppFunction, GetPGI());
    request.Add("u", user ? user : GetUID());
    return Send(request, "sendGetUsedApp");
}

int ZoltPlayerUser::sendGetUserUID(const char* target, bool byName) {
    if (!target) return Refused(GetUserUidFunction, RefusedRequest);
    ZnRequestText request(GetUserUidFunction, GetPGI());
    request.Add("u", GetUID()).Add(byName ? "un" : "n", target);
    return Send(request, "sendGetUserUID");
}

int ZoltPlayerUser::sendGetUserGameList(const char* target, int d, int l, bool byName) {
    if (d < 0 || l < 0) return Refused(GetUserGameListFunction, RefusedRequest);
    ZnRequestText request(GetUserGameListFunction, GetPGI());
    request.Add("u", GetUID()).Add("d", d).Add("l", l);
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserGameList");
}

int ZoltPlayerUser::sendGetUserState(const char* target, bool byName) {
    ZnRequestText request(GetUserStateFunction, GetPGI());
    request.Add("u", GetUID());
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserState");
}

int ZoltPlayerUser::sendGetUserStoreData(const char* key, const char* target, bool byName) {
    if (!key) return Refused(GetUserStoreDataFunction, RefusedRequest);
    ZnRequestText request(GetUserStoreDataFunction, GetPGI());
    request.Add("u", GetUID()).Add("k", key);
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserStoreData");
}

int ZoltPlayerUser::sendSetUserStoreData(const char* key, const char* data) {
    if (!key || !data) return Refused(SetUserStoreDataFunction, RefusedRequest);
    ZnRequestText request(SetUserStoreDataFunction, GetPGI());
    request.Add("u", GetUID()).Add("k", key).Add("d", data);
    if (request.IsValid())
        __android_log_print(
            ANDROID_LOG_DEBUG, LogTag,
            "ZoltPlayerUser::sendSetUserStoreData before String2Blob -> buffer length= %d\n",
            static_cast<int>(request.Text().size()));
    return SendChecked(request, Transport::Post);
}

int ZoltPlayerUser::sendGetReputation(const char* target, bool byName) {
    ZnRequestText request(GetReputationFunction, GetPGI());
    request.Add("u", GetUID());
    AddTarget(request, target, byName);
    return Send(request, "sendGetReputation");
}

int ZoltPlayerUser::sendPointUserReputation(const char* target, int points, bool byName) {
    if (!target || (points != LowPoints && points != HighPoints))
        return Refused(PointUserReputationFunction, RefusedRequest);
    ZnRequestText request(PointUserReputationFunction, GetPGI());
    request.Add("u", GetUID()).Add(byName ? "un" : "n", target).Add("r", points);
    return Send(request, "sendUpdateReputation");
}

int ZoltPlayerUser::sendGetUserBestScore(const char* target, bool byName) {
    ZnRequestText request(GetUserBestScoreFunction, GetPGI());
    request.Add("u", GetUID());
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserBestScore");
}

int ZoltPlayerUser::sendGetUserAvatar(const char* target, bool byName) {
    ZnRequestText request(GetUserAvatarFunction, GetPGI());
    request.Add("u", GetUID());
    if (target) request.Add(byName ? "un" : "n", target);
    return Send(request, "sendGetUserAvatar");
}

int ZoltPlayerUser::sendUploadUserAvatar(const char* data) {
    if (!data) return Refused(UploadUserAvatarFunction, RefusedRequest);
    ZnRequestText request(UploadUserAvatarFunction, GetPGI());
    request.Add("u", GetUID()).Add("d", data);
    if (request.IsValid())
        __android_log_print(
            ANDROID_LOG_DEBUG, LogTag,
            "ZoltPlayerUser::sendUploadUserAvatar before String2Blob -> buffer length = %d\n",
            static_cast<int>(request.Text().size()));
    return SendChecked(request, Transport::Post);
}

int ZoltPlayerUser::sendDelUserStoreData(const char* key) {
    if (!key) return Refused(DelUserStoreDataFunction, RefusedRequest);
    ZnRequestText request(DelUserStoreDataFunction, GetPGI());
    request.Add("u", GetUID()).Add("k", key);
    return Send(request, "sendDelUserStoreData");
}

int ZoltPlayerUser::sendGetUserInfo(const char* target, bool byName) {
    ZnRequestText request(GetUserInfoFunction, GetPGI());
    request.Add("u", GetUID());
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserInfo");
}

int ZoltPlayerUser::sendUpdateUserInfo(const char* newEmail, int newEmailFlag,
                                       const char* newCountry, const char* newFirstName,
                                       const char* newLastName, int newSex,
                                       const char* newBirthday) {
    if (!newEmail && newEmailFlag == NotGiven && !newCountry && !newFirstName && !newLastName &&
        newSex == NotGiven && !newBirthday)
        return Refused(UpdateUserInfoFunction, RefusedRequest);
    ZnRequestText request(UpdateUserInfoFunction, GetPGI());
    request.Add("u", GetUID());
    AddOptional(request, "email", newEmail);
    AddOptional(request, "email_flag", newEmailFlag);
    AddOptional(request, "country", newCountry);
    AddOptional(request, "firstname", newFirstName);
    AddOptional(request, "lastname", newLastName);
    AddOptional(request, "sex", newSex);
    // Only the birthday's piece closes with "|".
    if (newBirthday)
        request.Add("birthday", newBirthday);
    else
        request.DropClosing();
    return Send(request, "sendUpdateUserInfo");
}

int ZoltPlayerUser::sendGetTrophyIcon(int trophy, int kind) {
    if (kind < FirstIconKind || kind > BothIconsKind) return 0;
    trophyIconKind = kind;
    ZnRequestText request(GetTrophyIconFunction, GetPGI());
    request.Add("u", GetUID()).Add("t", trophy).Add("rt", kind);
    return Send(request, "sendGetTrophyIcon");
}

int ZoltPlayerUser::sendAwardTrophy(const int* trophyIds, int count) {
    if (!trophyIds || count <= 0) return Refused(AwardTrophyFunction, RefusedRequest);
    std::string ids;
    for (int index = 0; index < count; ++index) {
        if (index > 0) ids.push_back(',');
        ids += std::to_string(trophyIds[index]);
    }
    ZnRequestText request(AwardTrophyFunction, GetPGI());
    request.Add("u", GetUID()).Add("t", ids);
    return Send(request, "sendAwardTrophy");
}

int ZoltPlayerUser::sendGetGameTrophyList(int p) {
    ZnRequestText request(GetGameTrophyListFunction, GetPGI());
    request.Add("u", GetUID());
    AddOptional(request, "p", p);
    return Send(request, "sendGetGameTrophyList");
}

int ZoltPlayerUser::sendGetUserGameTrophyList(int p, const char* target, bool byName) {
    ZnRequestText request(GetUserGameTrophyListFunction, GetPGI());
    request.Add("u", GetUID());
    AddOptional(request, "p", p);
    AddTarget(request, target, byName);
    return Send(request, "sendGetUserGameTrophyList");
}

int ZoltPlayerUser::sendGetAdvRSS(int p) {
    ZnRequestText request(GetAdvRssFunction, GetPGI());
    request.Add("u", GetUID());
    AddOptional(request, "p", p);
    return Send(request, "sendGetAdvRSS", Transport::Post);
}

int ZoltPlayerUser::sendGetAdvAttachment(int a) {
    ZnRequestText request(GetAdvAttachmentFunction, GetPGI());
    request.Add("u", GetUID()).Add("a", a);
    return Send(request, "sendGetAdvAttachment");
}

int ZoltPlayerUser::sendGetGameIcon(int p, const char* name) {
    ZnRequestText request(GetGameIconFunction, GetPGI());
    request.Add("u", GetUID());
    AddOptional(request, "p", p);
    AddOptional(request, "pn", name);
    return Send(request, "sendGetAdvAttachment");
}

int ZoltPlayerUser::sendSetUserState(int state) {
    if (state != AwayState && state != BusyState)
        return Refused(SetUserStateFunction, RefusedRequest);
    ZnRequestText request(SetUserStateFunction, GetPGI());
    request.Add("u", GetUID()).Add("a", state);
    return SendRequest(request, "ZoltPlayerUser::sendSetUserState -> buffer = %s\n");
}

int ZoltPlayerUser::sendGetGeneralConditions(const char* language) {
    ZnRequestText request(GetGeneralConditionsFunction, GetPGI());
    request.Add("u", GetUID()).Add("l", language);
    return SendRequest(request, "ZoltPlayerLogin::SendGetGeneralConditions -> buffer = %s\n",
                       Transport::Post);
}

int ZoltPlayerUser::sendGetChatWarning() {
    ZnRequestText request(GetChatWarningFunction, GetPGI());
    request.Add("u", GetUID());
    return SendRequest(request, "[ZoltPlayerChat::SendGetChatWarning] -> buffer = %s\n");
}

int ZoltPlayerUser::sendDownloadUserAvatar(const char* key) {
    ZnRequestText request(DownloadUserAvatarFunction, GetPGI());
    request.Add("u", GetUID()).Add("d", key);
    return Send(request, "sendGetUserAvatar");
}

int ZoltPlayerUser::sendDelUserAvatar(const char* key) {
    if (!key) return Refused(DelUserAvatarFunction, RefusedRequest);
    ZnRequestText request(DelUserAvatarFunction, GetPGI());
    request.Add("u", GetUID()).Add("d", key);
    return SendRequest(request, "ZoltPlayerUser::sendDelUserAvatar-> buffer = %s\n");
}

int ZoltPlayerUser::sendGetUserAvatarList() {
    ZnRequestText request(GetUserAvatarListFunction, GetPGI());
    request.Add("u", GetUID());
    return SendRequest(request, "ZoltPlayerUser::sendGetUserAvatarList-> buffer = %s\n");
}

int ZoltPlayerUser::sendPostOnMyWall(const char* message) {
    ZnRequestText request(PostOnMyWallFunction, GetPGI());
    request.Add("u", GetUID()).Add("m", message);
    return SendRequest(request, "ZoltPlayerUser::sendPostOnMyWall -> buffer = %s\n");
}

int ZoltPlayerUser::sendGetNotifySetting(const char* d) {
    if (!d) return Refused(GetNotifySettingFunction, MissingValue);
    ZnRequestText request(GetNotifySettingFunction, GetPGI());
    request.Add("u", GetUID()).Add("d", d);
    return SendRequest(request, "ZoltPlayerUser::sendGetNotifySetting -> buffer = %s\n");
}

int ZoltPlayerUser::sendAppleUserInfo(const char* deviceId, const char* d, bool free,
                                      const char* l) {
    if (!deviceId || !d || !l) return Refused(AppleUserInfoFunction, MissingValue);
    ZnRequestText request(AppleUserInfoFunction, GetPGI());
    // The push token and the device id are sent but kept out of the log.
    request.Add("u", AnonymousUser)
        .AddSecret("d", d)
        .AddSecret("udid", deviceId)
        .Add("s", free ? "free" : "full")
        .Add("l", l);
    return SendRequest(request, "ZoltPlayerUser::sendAppleUserInfo -> buffer = %s\n");
}

int ZoltPlayerUser::sendGetOnlineUserCount() {
    ZnRequestText request(GetOnlineUserCountFunction, GetPGI());
    request.Add("u", AnonymousUser);
    return SendRequest(request, "ZoltPlayerUser::sendGetOnlineUserCount -> buffer = %s\n");
}

int ZoltPlayerUser::sendDelayedNotification(const char* user, const char* site, int type,
                                            int unused, const std::vector<std::string>& users,
                                            int id, const char* extra) {
    static_cast<void>(unused);
    if (!user || !site || users.empty() || type < FirstDelayedType || type > LastDelayedType)
        return Refused(DelayedNotificationFunction, MissingValue);
    std::string list;
    for (const std::string& entry : users) {
        if (!list.empty()) list.push_back(',');
        list += entry;
    }
    ZnRequestText request(DelayedNotificationFunction, GetPGI());
    request.Add("u", user).Add("site", site).Add("pt", type).Add("id", id).Add("ul", list);
    AddOptional(request, "extra", extra);
    request.DropClosing();
    return SendRequest(request, "ZoltPlayerUser::sendDelayedNotification -> buffer = %s\n");
}

int ZoltPlayerUser::sendGetPromoRss(const char* user, int y, int nid, const char* l) {
    ZnRequestText request(GetPromoRssFunction, GetPGI());
    request.Add("y", y).Add("nid", nid).Add("l", l);
    AddOptional(request, "u", user);
    return Send(request, "sendGetPromoRss", Transport::Post);
}

int ZoltPlayerUser::sendGetPromoAttachment(const char* user, int a) {
    ZnRequestText request(GetPromoAttachmentFunction, GetPGI());
    request.Add("a", a);
    AddOptional(request, "u", user);
    return Send(request, "sendGetPromoAttachment");
}

int ZoltPlayerUser::sendGetFirstPlayedGame(const char* user) {
    if (!user) return Refused(GetFirstPlayedGameFunction, MissingValue);
    ZnRequestText request(GetFirstPlayedGameFunction, GetPGI());
    request.Add("u", user).DropClosing();
    return SendRequest(request, "ZoltPlayerUser::sendGetFirstPlayedGame -> buffer = %s\n");
}

int ZoltPlayerUser::sendSetNotifySetting(const char* user, const char* d, const char* s, int n) {
    if (!user || !d || !s || n <= 0) return Refused(SetNotifySettingFunction, MissingValue);
    ZnRequestText request(SetNotifySettingFunction, GetPGI());
    request.Add("d", d).Add("s", s).Add("n", n).Add("u", user);
    return SendRequest(request, "ZoltPlayerUser::sendSetNotifySetting -> buffer = %s\n");
}
