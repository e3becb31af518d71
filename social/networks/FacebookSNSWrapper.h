#pragma once
// Network 3, Facebook, reached only through the host's Java library: user id, name, post to
// wall, login and logout become host calls, and every other request is refused. Requests that
// open a host dialog or load data stay in progress until a host completion finishes them.
#include "social/front/SNSWrapperBase.h"

#include <string>

class FacebookSNSWrapper : public SNSWrapperBase {
public:
    int32_t init() override;
    void getUid(SNSRequest* request) override;
    void getFriends(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getPermission(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getUserData(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getUserNames(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getName(SNSRequest* request) override;
    void getAvatar(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getAppId(SNSRequest* request) override { reportRequestNotSupported(request); }
    void getPlatformFriends(SNSRequest* request) override { reportRequestNotSupported(request); }
    void like(SNSRequest* request) override { reportRequestNotSupported(request); }
    void postToWall(SNSRequest* request) override;
    void login(SNSRequest* request) override;
    void logout(SNSRequest* request) override;
    bool isLoggedIn() override;
    void applyCompletion(SNSRequest* head, const SNSHostCompletion& completion) override;

    // The text after the first "name":" up to the next double quote (the rest when none
    // follows); empty without the marker.
    static std::string NameOf(const std::string& data);
};
