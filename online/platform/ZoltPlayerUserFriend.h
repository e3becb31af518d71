#pragma once
// The platform component for the player's friends: it reads the friends list and count, and
// sends friendship requests, confirmations and removals.
#include "online/platform/ZoltPlayerWebComponent.h"

#include <string>
#include <vector>

class ZoltPlayerUserFriend : public ZoltPlayerWebComponent {
public:
    static constexpr int AddFriendFunction = 59;
    static constexpr int DeleteFriendFunction = 60;
    static constexpr int GetFriendsFunction = 61;
    static constexpr int ConfirmFriendFunction = 62;
    static constexpr int GetFriendsCountFunction = 73;
    static constexpr int NoNumber = -1;
    static constexpr double NoReputation = -1.0;
    static constexpr int RecordLength = 511;
    static constexpr int TextLength = 127;
    static constexpr int LanguageLength = 2;
    static constexpr int AvatarTextLength = 31;
    static constexpr int CountLength = 7;

    ZoltPlayerUserFriend();
    ~ZoltPlayerUserFriend() override;

    int sendGetUserFriendsCount();
    int sendGetUserFriends(int a, int c);
    int sendDelUserFriend(const char* user, bool byName);
    int sendConfirmUserFriend(const char* user, bool accept, bool byName);
    int sendAddUserFriend(const char* user, const char* message, bool byName);
    int OnUpdateSuccess(int functionId) override;

    // Reads a friends list payload ("x|count|y|record|..."), replacing the held list.
    void processFriendsList(const char* payload, int length);
    void clearFriendsList();

    int GetFriendsCount() const { return count; }
    const char* GetUserNumber(int index) const;
    const char* GetName(int index) const;
    const char* GetCountry(int index) const;
    double GetReputation(int index) const;
    int GetBadReputationCount(int index) const;
    int GetGoodReputationCount(int index) const;
    int GetState(int index) const;
    const char* GetCurrentGame(int index) const;
    int GetTrophy(int index) const;
    int GetTotalTrophyScore(int index) const;
    const char* GetLanguage(int index) const;
    const char* GetAvatarKey(int index) const;
    const char* GetAvatarLastUpdate(int index) const;

private:
    struct Friend {
        std::string userNumber;
        std::string name;
        std::string country;
        double reputation = 0;
        int badReputationCount = 0;
        int goodReputationCount = 0;
        int totalTrophyScore = 0;
        int state = 0;
        std::string currentGame;
        int trophy = 0;
        std::string language;
        std::string avatarKey;
        std::string avatarLastUpdate;
    };

    const Friend* At(int index) const;

    int count = 0;
    std::vector<Friend> friends;
};
