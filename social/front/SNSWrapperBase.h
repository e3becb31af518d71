#pragma once
// The interface of one social network's wrapper: one operation per request type, the log-in
// question and the per-step passes. A request operation brings its request to done or failed,
// at once or later (through a host completion or the network's library).
#include "social/front/SNSRequest.h"

#include <cstdint>
#include <string>

// An answer of the host's library for the current request, handed over to the logic thread.
struct SNSHostCompletion {
    enum Kind : int32_t { DialogDidComplete, DialogDidNotComplete, FailWithError, DataLoad };
    int32_t network = CLIENT_SNS_NONE;
    Kind kind = DialogDidComplete;
    std::string data;
};

class SNSWrapperBase {
public:
    virtual ~SNSWrapperBase() = default;

    virtual int32_t init() = 0;
    virtual void getUid(SNSRequest* request) = 0;
    virtual void getFriends(SNSRequest* request) = 0;
    virtual void getPermission(SNSRequest* request);
    virtual void getUserData(SNSRequest* request) = 0;
    virtual void getUserNames(SNSRequest* request) = 0;
    virtual void getName(SNSRequest* request);
    virtual void getAvatar(SNSRequest* request);
    virtual void getAppId(SNSRequest* request);
    virtual void getPlatformFriends(SNSRequest* request);
    virtual void like(SNSRequest* request) = 0;
    virtual void postToWall(SNSRequest* request) = 0;
    virtual void postToWallWithoutDialog(SNSRequest* request);
    virtual void login(SNSRequest* request) = 0;
    virtual void logout(SNSRequest* request) = 0;
    virtual void sendMessage(SNSRequest* request);
    virtual void sendIntCommand(SNSRequest* request);
    virtual void getLeaderboard(SNSRequest* request);
    virtual void postScore(SNSRequest* request);
    virtual void getPlayerRank(SNSRequest* request);
    virtual void getPlayerScore(SNSRequest* request);
    virtual bool isLoggedIn() = 0;
    virtual void update() {}
    virtual void resume() {}
    // Applies a host completion to the head request (null when the queue is empty); networks
    // without a host library ignore completions.
    virtual void applyCompletion(SNSRequest* head, const SNSHostCompletion& completion);

    // The shared failure reports: each fails the request with its message, naming the
    // request's network and type.
    static void reportRequestNotSupported(SNSRequest* request);
    static void reportNotMarkedSupported(SNSRequest* request);
    static void reportIsHtmlNotSupported(SNSRequest* request);
    static void reportParamConversionFailed(SNSRequest* request);
    static void reportNotLoggedIn(SNSRequest* request);
};

// The operation of SNSWrapperBase that serves the type; null for types without an entry point.
SNSHandler SNSHandlerOf(int32_t type);
