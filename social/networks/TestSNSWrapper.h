#pragma once
// Network 2, the test network: answers the common requests at once with fixed fake data, so
// that the game's social features run without any real network.
#include "social/front/SNSWrapperBase.h"

class TestSNSWrapper : public SNSWrapperBase {
public:
    int32_t init() override { return 0; }
    void getUid(SNSRequest* request) override;
    void getFriends(SNSRequest* request) override;
    void getPermission(SNSRequest* request) override;
    void getUserData(SNSRequest* request) override;
    void getUserNames(SNSRequest* request) override;
    void getName(SNSRequest* request) override;
    void getAvatar(SNSRequest* request) override;
    void getAppId(SNSRequest* request) override;
    void getPlatformFriends(SNSRequest* request) override;
    void like(SNSRequest* request) override { request->Complete(); }
    void postToWall(SNSRequest* request) override { request->Complete(); }
    void login(SNSRequest* request) override { request->Complete(); }
    void logout(SNSRequest* request) override { request->Complete(); }
    bool isLoggedIn() override { return true; }
};
