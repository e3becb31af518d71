#pragma once
// The platform component for a player account beyond login and friends: the account's texts and
// password changes, state, avatars, stored data, reputation, trophies, best score, played games,
// promotion and advertising feeds, notification settings, wall posts and delayed notifications.
// It keeps what the replies carry and reads it back through accessors.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <optional>
#include <string>
#include <vector>

class ZoltPlayerUser : public ZoltPlayerWebComponent {
public:
    static constexpr int ChangeUserNameFunction = 14;
    static constexpr int ChangePasswordFunction = 50;
    static constexpr int ChangeEmailFunction = 51;
    static constexpr int RetrievalPasswordFunction = 52;
    static constexpr int GetCountryFunction = 53;
    static constexpr int ChangeCountryFunction = 54;
    static constexpr int GetUsedAppFunction = 57;
    static constexpr int GetUserUidFunction = 58;
    static constexpr int GetUserGameListFunction = 63;
    static constexpr int GetUserStateFunction = 64;
    static constexpr int GetUserStoreDataFunction = 65;
    static constexpr int SetUserStoreDataFunction = 66;
    static constexpr int GetReputationFunction = 67;
    static constexpr int PointUserReputationFunction = 68;
    static constexpr int GetUserBestScoreFunction = 69;
    static constexpr int GetUserAvatarFunction = 70;
    static constexpr int UploadUserAvatarFunction = 71;
    static constexpr int DelUserStoreDataFunction = 72;
    static constexpr int GetUserInfoFunction = 81;
    static constexpr int UpdateUserInfoFunction = 82;
    static constexpr int GetTrophyIconFunction = 84;
    static constexpr int AwardTrophyFunction = 85;
    static constexpr int GetGameTrophyListFunction = 86;
    static constexpr int GetUserGameTrophyListFunction = 87;
    static constexpr int GetAdvRssFunction = 88;
    static constexpr int GetAdvAttachmentFunction = 89;
    static constexpr int GetGameIconFunction = 90;
    static constexpr int SetUserStateFunction = 97;
    static constexpr int GetGeneralConditionsFunction = 98;
    static constexpr int GetChatWarningFunction = 99;
    static constexpr int DownloadUserAvatarFunction = 101;
    static constexpr int DelUserAvatarFunction = 102;
    static constexpr int GetUserAvatarListFunction = 103;
    static constexpr int AppleUserInfoFunction = 115;
    static constexpr int GetOnlineUserCountFunction = 116;
    static constexpr int DelayedNotificationFunction = 126;
    static constexpr int PostOnMyWallFunction = 128;
    static constexpr int GetPromoRssFunction = 204;
    static constexpr int GetPromoAttachmentFunction = 205;
    static constexpr int GetFirstPlayedGameFunction = 217;
    static constexpr int SetNotifySettingFunction = 218;
    static constexpr int GetNotifySettingFunction = 219;

    // Refusal codes besides RefusedRequest: a missing value of the later operations, and a
    // password retrieval without a user.
    static constexpr int MissingValue = 98;
    static constexpr int MissingUser = 46;
    // An optional number that is not given.
    static constexpr int NotGiven = -1;
    static constexpr int NoNumber = -1;
    // The kinds of delayed notification, sent as their value.
    static constexpr int FirstDelayedType = 0;
    static constexpr int LastDelayedType = 3;
    // The trophy-icon kinds: the first icon, the second, or both.
    static constexpr int FirstIconKind = 0;
    static constexpr int SecondIconKind = 1;
    static constexpr int BothIconsKind = 2;
    // The user states that may be set, and the reputation points that may be given.
    static constexpr int AwayState = 2;
    static constexpr int BusyState = 3;
    static constexpr int LowPoints = 1;
    static constexpr int HighPoints = 5;
    // The fixed user of the requests that send no UID.
    static constexpr const char* AnonymousUser = "Quorvel";
    // Lengths of the values kept.
    static constexpr int UserNameLength = 15;
    static constexpr int TextLength = 127;
    static constexpr int ShortTextLength = 31;
    static constexpr int UrlLength = 1023;
    static constexpr int ReputationTokenLength = 511;
    static constexpr int GameTokenLength = 255;
    static constexpr int AvatarTokenLength = 127;
    static constexpr int IconTagLength = 7;
    static constexpr int NumberLength = 63;

    ZoltPlayerUser();
    ~ZoltPlayerUser() override;

    // Account operations.
    int sendChangeUserName(const char* user, const char* password, const char* newUserName,
                           bool flag);
    int sendChangePassword(const char* user, const char* password, const char* newPassword,
                           const char* newPasswordAgain);
    int sendChangeEmail(const char* user, const char* password, const char* newEmail);
    int sendRetrievalPassword(const char* user, int push, const char* deviceId);
    int sendGetCountry(const char* user, const char* name, bool flag);
    int sendChangeCountry(const char* user, const char* password, const char* newCountry);
    int sendGetUsedApp(const char* user);
    // Operations of UID on the own account or, with a target, another account.
    int sendGetUserUID(const char* target, bool byName);
    int sendGetUserGameList(const char* target, int d, int l, bool byName);
    int sendGetUserState(const char* target, bool byName);
    int sendGetUserStoreData(const char* key, const char* target, bool byName);
    int sendSetUserStoreData(const char* key, const char* data);
    int sendGetReputation(const char* target, bool byName);
    int sendPointUserReputation(const char* target, int points, bool byName);
    int sendGetUserBestScore(const char* target, bool byName);
    int sendGetUserAvatar(const char* target, bool byName);
    int sendUploadUserAvatar(const char* data);
    int sendDelUserStoreData(const char* key);
    int sendGetUserInfo(const char* target, bool byName);
    // Texts are given when not null, numbers when not NotGiven.
    int sendUpdateUserInfo(const char* email, int emailFlag, const char* country,
                           const char* firstName, const char* lastName, int sex,
                           const char* birthday);
    int sendGetTrophyIcon(int trophy, int kind);
    int sendAwardTrophy(const int* trophyIds, int count);
    int sendGetGameTrophyList(int p);
    int sendGetUserGameTrophyList(int p, const char* target, bool byName);
    int sendGetAdvRSS(int p);
    int sendGetAdvAttachment(int a);
    int sendGetGameIcon(int p, const char* name);
    int sendSetUserState(int state);
    int sendGetGeneralConditions(const char* language);
    int sendGetChatWarning();
    int sendDownloadUserAvatar(const char* avatarKey);
    int sendDelUserAvatar(const char* avatarKey);
    int sendGetUserAvatarList();
    int sendPostOnMyWall(const char* message);
    int sendGetNotifySetting(const char* d);
    // Operations that send the fixed user or a user of the caller's instead of UID.
    int sendAppleUserInfo(const char* deviceId, const char* d, bool free, const char* l);
    int sendGetOnlineUserCount();
    int sendDelayedNotification(const char* user, const char* site, int type, int unused,
                                const std::vector<std::string>& users, int id, const char* extra);
    int sendGetPromoRss(const char* user, int y, int nid, const char* l);
    int sendGetPromoAttachment(const char* user, int a);
    int sendGetFirstPlayedGame(const char* user);
    int sendSetNotifySetting(const char* user, const char* d, const char* s, int n);

    int OnUpdateSuccess(int functionId) override;

    void setPassword(const char* text);
    void clearUserInformation();
    void clearUserState();
    void clearUserGameList();
    void clearAvatarList();

    // Texts are null when not held.
    const char* getUserName() const { return Text(userName); }
    const char* getPassword() const { return Text(password); }
    const char* getEmail() const { return Text(email); }
    bool getEmailFlag() const { return emailFlag; }
    const char* getCountry() const { return Text(country); }
    const char* getFirstName() const { return Text(firstName); }
    const char* getLastName() const { return Text(lastName); }
    bool getSex() const { return sex; }
    const char* getBirthday() const { return Text(birthday); }
    int getOnlineTime() const { return onlineTime; }
    int getTotalTrophy() const { return totalTrophy; }
    double getUserReputation() const { return reputation; }
    int getUserBadReputationCount() const { return badReputationCount; }
    int getUserGoodReputationCount() const { return goodReputationCount; }
    int getUserBestScore() const { return bestScore; }
    int getCurrentUserState() const { return currentUserState; }
    const char* getUserData() const { return Text(userData); }
    const char* getUserAvatarKey() const { return Text(avatarKey); }
    const char* getUserAvatarURL() const { return Text(avatarUrl); }
    const char* getUserAvatarLastUpdate() const { return Text(avatarLastUpdate); }
    const char* getUserAvatarData() const { return Text(avatarData); }
    const char* getOtherUserName() const { return Text(otherUserName); }
    const char* getOtherAvatarKey() const { return Text(otherAvatarKey); }
    const char* getOtherAvatarURL() const { return Text(otherAvatarUrl); }
    const char* getOtherAvatarLastUpdate() const { return Text(otherAvatarLastUpdate); }

    int getNumberUserGameList() const { return static_cast<int>(games.size()); }
    const char* getUserGamePID(int index) const;
    const char* getUserGameName(int index) const;
    int getUserGameTrophy(int index) const;
    int getNumberAvatarList() const { return static_cast<int>(avatars.size()); }
    const char* getAvatarKey(int index) const;
    const char* getAvatarLastUpdate(int index) const;
    int getAvatarStatus(int index) const;
    // A copy; empty when none.
    std::string getNotifySetting() const { return notifySetting.value_or(std::string()); }

    // Values that the owner also receives with the payload.
    const char* GetUidAnswer() const { return Text(uidAnswer); }
    const char* GetGeneralConditionsD() const { return Text(conditionsD); }
    const char* GetGeneralConditionsT() const { return Text(conditionsT); }
    const char* GetChatWarning() const { return Text(chatWarning); }
    int GetOnlineUserCount() const { return onlineUserCount; }
    int GetFirstPlayedGamePgi() const { return firstPlayedPgi; }
    const char* GetFirstPlayedGameCd() const { return Text(firstPlayedCd); }
    const char* GetFirstTrophyIcon() const { return Text(firstTrophyIcon); }
    const char* GetSecondTrophyIcon() const { return Text(secondTrophyIcon); }
    const char* GetGameIcon() const { return Text(gameIcon); }
    const char* GetGameIconTag() const { return Text(gameIconTag); }
    int GetGameIconNumber() const { return gameIconNumber; }
    int GetTrophyIconKind() const { return trophyIconKind; }
    const char* GetAdvAttachment() const { return Text(advAttachment); }
    const char* GetPromoAttachment() const { return Text(promoAttachment); }

private:
    using OptionalText = std::optional<std::string>;
    struct Game {
        std::string pid;
        std::string name;
        int trophies = 0;
    };
    struct Avatar {
        std::string key;
        std::string lastUpdate;
        int status = 0;
    };

    static const char* Text(const OptionalText& value) { return value ? value->c_str() : nullptr; }
    // Logs the request as the operation's own line and sends it.
    int Send(const ZnRequestText& request, const char* operation,
             Transport transport = Transport::Get);
    int Refused(int functionId, int code);

    void ReadPayload(int functionId, const std::string& payload);
    void ReadAvatar(const std::vector<std::string>& fields, size_t at, bool own);
    void ReadUserInformation(const std::vector<std::string>& fields, size_t at);
    void ReadTrophyIcons(const std::vector<std::string>& fields, const std::string& payload);
    void ReadGeneralConditions();

    OptionalText userName, password, email, country, firstName, lastName, birthday;
    bool emailFlag = false;
    bool sex = false;
    int onlineTime = 0;
    int totalTrophy = 0;
    double reputation = 0;
    int badReputationCount = 0;
    int goodReputationCount = 0;
    int bestScore = NoNumber;
    int currentUserState = NoNumber;
    OptionalText userData, avatarKey, avatarUrl, avatarLastUpdate, avatarData;
    OptionalText otherUserName, otherAvatarKey, otherAvatarUrl, otherAvatarLastUpdate;
    std::vector<Game> games;
    std::vector<Avatar> avatars;
    OptionalText uidAnswer, conditionsD, conditionsT, chatWarning, firstPlayedCd;
    OptionalText notifySetting, firstTrophyIcon, secondTrophyIcon, gameIcon, gameIconTag;
    OptionalText advAttachment, promoAttachment;
    int onlineUserCount = 0;
    int firstPlayedPgi = 0;
    int gameIconNumber = 0;
    int trophyIconKind = NoNumber;
};
