/*
 * Hands each request it overrides straight to reportRequestNotSupported, reading no parameters and
 * keeping no state. Network 8's wrapper derives from this class and replaces just the handling of
 * messages, so a changed answer here reaches that network too.
 */
#pragma once
// Network 7: a placeholder that refuses every request as not supported, yet answers that a
// user is logged in.
#include "social/front/SNSWrapperBase.h"

class Network7SNSWrapper : public SNSWrapperBase {
public:
    int32_t init() override { return 0; }
    void getUid(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getFriends(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getPermission(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getUserData(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getUserNames(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getName(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getAvatar(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getAppId(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getPlatformFriends(SNSRequest* request) override { reportRequestNotSupported(request); }
    void like(SNSRequest* request) override { reportRequestNotSupported(request); }
    void postToWall(SNSRequest* request) override { reportRequestNotSupported(request); }
    void login(SNSRequest* request) override { reportRequestNotSupported(request); }
    void logout(SNSRequest* request) override { reportRequestNotSupported(request); }
    // True although login above is refused and no user was ever set, so a caller cannot take it as
    // a sign that a request will succeed.
    bool isLoggedIn() override { return true; }
};
