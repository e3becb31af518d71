#pragma once
// Network 5, the online platform's own social service: each request becomes a call of the QVLive
// library. Some are answered at once; the rest stay in progress until the platform's answer
// completes or fails them. The wrapper keeps no state of its own.
#include "social/front/SNSWrapperBase.h"

#include <string>

class QVLiveSNSWrapper : public SNSWrapperBase {
public:
    static constexpr const char* NotConfiguredMessage =
        "QVLiveSNSWrapper ERROR: Server wasn't ever configed successfully!\n";
    static constexpr const char* NoUserMessage =
        "QVLiveSNSWrapper ERROR: No user is currently logged in!\n";
    static constexpr const char* OneUserOnlyMessage =
        "QVLiveSNSWrapper ERROR: QVLive getUserData only supports one user at a time, if you want "
        "multiple requests queue them yourself!\n";

    // Non-zero when the configuration request went out or the configuration was loaded.
    int32_t init() override;
    void getUid(SNSRequest* request) override;
    void getFriends(SNSRequest* request) override;
    void getPermission(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getUserData(SNSRequest* request) override;
    void getUserNames(SNSRequest* request) override;
    void getName(SNSRequest* request) override { getUid(request); }
    void getAvatar(SNSRequest* request) override;
    void getAppId(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getPlatformFriends(SNSRequest* request) override;
    void like(SNSRequest* request) override { reportRequestNotSupported(request); }
    void postToWall(SNSRequest* request) override;
    void postToWallWithoutDialog(SNSRequest* request) override {
        reportRequestNotSupported(request);
    }
    void login(SNSRequest* request) override;
    void logout(SNSRequest* request) override;
    void sendIntCommand(SNSRequest* request) override;
    void getLeaderboard(SNSRequest* request) override;
    void postScore(SNSRequest* request) override;
    void getPlayerRank(SNSRequest* request) override;
    void getPlayerScore(SNSRequest* request) override;
    bool isLoggedIn() override;
    void update() override;

    // A leaderboard id: the decimal conversion of the text, accepted when it is not 0 or the
    // text is exactly "0".
    static bool ConvertLeaderboardId(const std::string& text, int32_t& id);

private:
    // False, with the request failed, when the library is not configured.
    static bool CheckConfigured(SNSRequest* request);
    // The configured check, then false with the request failed when nobody is logged in.
    bool CheckLoggedIn(SNSRequest* request);
    // The leaderboard id of the request's first parameter; false (the request failed) when it
    // does not convert.
    static bool ReadLeaderboardId(SNSRequest* request, int32_t& id);
};
