// What the user component keeps from its replies, and how it is read back.
#include "online/platform/ZnApi.h"
#include "online/platform/ZnFieldList.h"
#include "online/platform/ZoltPlayerUser.h"

#include <limits>
#include <memory>

namespace {
constexpr char FieldDelimiter = '|';
constexpr char SubFieldDelimiter = '^';
constexpr char ReputationDelimiter = ',';
// A field taken whole.
constexpr int Whole = std::numeric_limits<int>::max();
// A reply about another account starts with this key and the account's user name.
constexpr const char* OtherAccountKey = "n";
constexpr const char* OtherAccountNameKey = "un";
constexpr size_t OtherPayloadStart = 2;
// The first-played-game reply holds its keys among its first four tokens.
constexpr size_t FirstPlayedTokens = 4;

using Fields = std::vector<std::string>;

int Number(const Fields& fields, size_t index) {
    return ZN_API_ATOI(ZnFieldAt(fields, index, ZoltPlayerUser::NumberLength).c_str());
}

bool HasOtherAccountForm(int functionId) {
    switch (functionId) {
    case ZoltPlayerUser::GetUserGameListFunction:
    case ZoltPlayerUser::GetUserStateFunction:
    case ZoltPlayerUser::GetUserStoreDataFunction:
    case ZoltPlayerUser::GetReputationFunction:
    case ZoltPlayerUser::GetUserBestScoreFunction:
    case ZoltPlayerUser::GetUserAvatarFunction:
    case ZoltPlayerUser::GetUserInfoFunction:
    case ZoltPlayerUser::DownloadUserAvatarFunction:
        return true;
    default:
        return false;
    }
}
} // namespace

int ZoltPlayerUser::OnUpdateSuccess(int functionId) {
    if (functionId == GetGeneralConditionsFunction) {
        ReadGeneralConditions();
    } else if (functionId == GetOnlineUserCountFunction) {
        onlineUserCount = GetNextResponseIntToken();
    } else {
        std::string payload(cursor ? cursor : "", GetRemainingLength());
        ReadPayload(functionId, payload);
    }
    return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
}

void ZoltPlayerUser::ReadPayload(int functionId, const std::string& payload) {
    const Fields fields = ZnSplitFields(payload, FieldDelimiter);
    bool other = false;
    size_t at = 0;
    if (HasOtherAccountForm(functionId)) {
        other = fields[0] == OtherAccountKey ||
                (functionId == GetUserStateFunction && fields[0] == OtherAccountNameKey);
        if (other) at = OtherPayloadStart;
        if (functionId != DownloadUserAvatarFunction) otherUserName.reset();
    }
    switch (functionId) {
    case GetCountryFunction:
        country = ZnFieldAt(fields, 1, TextLength);
        break;
    case GetUserUidFunction:
        uidAnswer = payload;
        break;
    case GetUserGameListFunction:
        clearUserGameList();
        for (size_t index = at; index < fields.size(); ++index) {
            Fields parts =
                ZnSplitFields(ZnFieldAt(fields, index, GameTokenLength), SubFieldDelimiter);
            games.push_back({ZnFieldAt(parts, 0, TextLength), ZnFieldAt(parts, 1, TextLength),
                             Number(parts, 2)});
        }
        break;
    case GetUserStateFunction:
        clearUserState();
        if (ZnFieldAt(fields, at, Whole) == "t") currentUserState = Number(fields, at + 1);
        break;
    case GetUserStoreDataFunction:
        userData = ZnFieldAt(fields, at, Whole);
        break;
    case GetReputationFunction: {
        Fields parts =
            ZnSplitFields(ZnFieldAt(fields, at, ReputationTokenLength), ReputationDelimiter);
        reputation = ZN_API_ATOF(ZnFieldAt(parts, 0, TextLength).c_str());
        badReputationCount = ZN_API_ATOI(ZnFieldAt(parts, 1, TextLength).c_str());
        goodReputationCount = ZN_API_ATOI(ZnFieldAt(parts, 2, TextLength).c_str());
        break;
    }
    case GetUserBestScoreFunction:
        bestScore = Number(fields, at);
        break;
    case GetUserAvatarFunction:
        ReadAvatar(fields, at, !other);
        break;
    case GetUserInfoFunction:
        clearUserInformation();
        ReadUserInformation(fields, at);
        break;
    case GetTrophyIconFunction:
        ReadTrophyIcons(fields, payload);
        break;
    case GetAdvAttachmentFunction:
        advAttachment.reset();
        if (!payload.empty()) advAttachment = payload;
        break;
    case GetGameIconFunction:
        gameIcon = ZnFieldAt(fields, 1, Whole);
        gameIconTag = ZnFieldAt(fields, 3, IconTagLength);
        gameIconNumber = Number(fields, 5);
        break;
    case GetChatWarningFunction:
        chatWarning = payload;
        break;
    case DownloadUserAvatarFunction:
        // The owner decodes the data; about another account only the name is kept.
        if (!other) avatarData = ZnFieldAt(fields, 0, Whole);
        break;
    case GetUserAvatarListFunction:
        clearAvatarList();
        for (size_t index = 0; index < fields.size(); ++index) {
            Fields parts =
                ZnSplitFields(ZnFieldAt(fields, index, AvatarTokenLength), SubFieldDelimiter);
            avatars.push_back({ZnFieldAt(parts, 0, ShortTextLength),
                               ZnFieldAt(parts, 1, ShortTextLength), Number(parts, 2)});
        }
        break;
    case GetPromoAttachmentFunction:
        promoAttachment.reset();
        if (!payload.empty()) promoAttachment = payload;
        break;
    case GetFirstPlayedGameFunction:
        for (size_t index = 0; index < FirstPlayedTokens && index < fields.size(); ++index) {
            if (fields[index] == "pgi") firstPlayedPgi = Number(fields, index + 1);
            if (fields[index] == "cd") firstPlayedCd = ZnFieldAt(fields, index + 1, TextLength);
        }
        break;
    case GetNotifySettingFunction:
        notifySetting = payload;
        break;
    default:
        break;
    }
    if (other) otherUserName = ZnFieldAt(fields, 1, UserNameLength);
}

void ZoltPlayerUser::ReadAvatar(const Fields& fields, size_t at, bool own) {
    OptionalText& key = own ? avatarKey : otherAvatarKey;
    OptionalText& lastUpdate = own ? avatarLastUpdate : otherAvatarLastUpdate;
    OptionalText& url = own ? avatarUrl : otherAvatarUrl;
    // Each pair is optional; a token that is not its key is passed over.
    if (ZnFieldAt(fields, at, Whole) == "d") {
        key = ZnFieldAt(fields, at + 1, ShortTextLength);
        at += 2;
    } else {
        at += 1;
    }
    if (ZnFieldAt(fields, at, Whole) == "t") {
        lastUpdate = ZnFieldAt(fields, at + 1, ShortTextLength);
        at += 2;
    } else {
        at += 1;
    }
    if (ZnFieldAt(fields, at, Whole) == "url") url = ZnFieldAt(fields, at + 1, UrlLength);
}

void ZoltPlayerUser::ReadUserInformation(const Fields& fields, size_t at) {
    // Key and value pairs read by position: value k is the token after the k-th key.
    auto value = [&](size_t k, int length) { return ZnFieldAt(fields, at + 2 * k - 1, length); };
    auto number = [&](size_t k) { return ZN_API_ATOI(value(k, NumberLength).c_str()); };
    userName = value(2, UserNameLength);
    email = value(3, TextLength);
    emailFlag = number(4) != 0;
    country = value(5, TextLength);
    avatarKey = value(6, TextLength);
    avatarLastUpdate = value(7, TextLength);
    reputation = number(8);
    firstName = value(9, TextLength);
    lastName = value(10, TextLength);
    sex = number(11) != 0;
    birthday = value(12, TextLength);
    onlineTime = number(13);
    totalTrophy = number(14);
}

void ZoltPlayerUser::ReadTrophyIcons(const Fields& fields, const std::string& payload) {
    if (payload.empty()) return;
    switch (trophyIconKind) {
    case FirstIconKind:
        firstTrophyIcon = payload;
        break;
    case SecondIconKind:
        secondTrophyIcon = payload;
        break;
    case BothIconsKind:
        secondTrophyIcon = ZnFieldAt(fields, 1, Whole);
        firstTrophyIcon = ZnFieldAt(fields, 3, Whole);
        break;
    default:
        break;
    }
}

void ZoltPlayerUser::ReadGeneralConditions() {
    auto token = std::make_unique<char[]>(DispatchTokenCapacity);
    if (IsNextResponseStringToken("d"))
        conditionsD = GetNextResponseToken(token.get(), DispatchTokenCapacity);
    if (IsNextResponseStringToken("t"))
        conditionsT = GetNextResponseToken(token.get(), DispatchTokenCapacity);
}

void ZoltPlayerUser::setPassword(const char* text) {
    if (text)
        password = text;
    else
        password.reset();
}

void ZoltPlayerUser::clearUserInformation() {
    for (OptionalText* text : {&userName, &email, &country, &firstName, &lastName, &birthday,
                               &otherUserName, &avatarKey, &avatarLastUpdate})
        text->reset();
    emailFlag = false;
    sex = false;
    onlineTime = 0;
    totalTrophy = 0;
}

void ZoltPlayerUser::clearUserState() {
    otherUserName.reset();
    currentUserState = NoNumber;
}

void ZoltPlayerUser::clearUserGameList() {
    games.clear();
    otherUserName.reset();
}

void ZoltPlayerUser::clearAvatarList() {
    avatars.clear();
}

const char* ZoltPlayerUser::getUserGamePID(int index) const {
    return index >= 0 && index < getNumberUserGameList() ? games[index].pid.c_str() : nullptr;
}
const char* ZoltPlayerUser::getUserGameName(int index) const {
    return index >= 0 && index < getNumberUserGameList() ? games[index].name.c_str() : nullptr;
}
int ZoltPlayerUser::getUserGameTrophy(int index) const {
    return index >= 0 && index < getNumberUserGameList() ? games[index].trophies : NoNumber;
}
const char* ZoltPlayerUser::getAvatarKey(int index) const {
    return index >= 0 && index < getNumberAvatarList() ? avatars[index].key.c_str() : nullptr;
}
const char* ZoltPlayerUser::getAvatarLastUpdate(int index) const {
    return index >= 0 && index < getNumberAvatarList() ? avatars[index].lastUpdate.c_str()
                                                       : nullptr;
}
int ZoltPlayerUser::getAvatarStatus(int index) const {
    return index >= 0 && index < getNumberAvatarList() ? avatars[index].status : 0;
}
