/*
 * Hands each request it overrides straight to reportNotMarkedSupported, without reading the
 * parameters or keeping any state.
 */
#pragma once
// Network 4: a placeholder that refuses every request it serves itself as not marked
// supported, and leaves the rest to the base's not-supported defaults.
#include "social/front/SNSWrapperBase.h"

class GameCenterSNSWrapper : public SNSWrapperBase {
public:
    int32_t init() override { return 0; }
    void getUid(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getFriends(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getPermission(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getUserData(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getUserNames(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getName(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getAvatar(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getAppId(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void getPlatformFriends(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void like(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void postToWall(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void login(SNSRequest* request) override { reportNotMarkedSupported(request); }
    void logout(SNSRequest* request) override { reportNotMarkedSupported(request); }
    // Overridden as well, unlike in network 7's wrapper, so an integer command gets the same
    // report as the other requests here instead of the base's default.
    void sendIntCommand(SNSRequest* request) override { reportNotMarkedSupported(request); }
    // Agrees with login being refused above: a caller that checks first sees a logged-out network
    // and cannot change that by asking for a login.
    bool isLoggedIn() override { return false; }
};
