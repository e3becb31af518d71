#pragma once
// The one object through which the game talks to social networks: it reads the configuration,
// keeps one wrapper per supported network and serves its request queue strictly one request
// at a time, first in, first out. Requests that cannot be accepted are queued as failed
// requests, so the game reads every refusal like any other answer.
//
// Everything runs on the logic thread, except PostCompletion: the host's library answers from
// its own threads into a locked mailbox, which UpdateRequests applies to the head request.
#include "social/front/SNSRequest.h"
#include "social/front/SNSWrapperBase.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ClientSNSInterface {
public:
    // The length of a nominal logic step, for callers that do not pass their own.
    static constexpr uint32_t NominalStepMs = 40;
    static constexpr size_t MaxUserDataIds = 100;

    ClientSNSInterface();
    ~ClientSNSInterface();
    ClientSNSInterface(const ClientSNSInterface&) = delete;
    ClientSNSInterface& operator=(const ClientSNSInterface&) = delete;

    // Logic thread; the first call creates the front.
    static ClientSNSInterface* GetInstance();
    // The front when one exists, else null; creates nothing.
    static ClientSNSInterface* PeekInstance();
    static void DestroyInstance();
    // Any thread: hands a host completion to the front's mailbox; without a front it is
    // dropped with a log line.
    static void PostCompletion(const SNSHostCompletion& completion);

    // The networks of the running platform, as the last construction found them.
    static const std::set<int32_t>& GetSupportedSNS();
    static bool isSupported(int32_t network);

    int32_t initSNS(int32_t network);
    void setInitialized(int32_t network);
    bool isInitialized(int32_t network) const;
    bool isLoggedIn(int32_t network);
    void OnResume();
    int32_t GetResumeCount() const { return resumeCount; }

    // One step of the queue, stepMs long; true when the head request is finished.
    bool UpdateRequests(uint32_t stepMs = NominalStepMs);
    SNSRequest* GetCurrentRequest();
    bool IsCurrentRequest(int32_t network, int32_t type) const;
    int32_t getCurrentRequestType() const;
    int32_t getCurrentRequestNetwork() const;
    bool isQueueIdle() const { return queue.empty(); }
    size_t GetRequestCount() const { return queue.size(); }
    bool popFinishedRequest();
    void cancelAllRequests();
    bool hasRequest(int32_t network, int32_t type) const;
    bool ValidateRequest(int32_t network, int32_t type);
    void queueErrorRequest(int32_t network, int32_t type, const std::string& message);

    bool getUid(int32_t network);
    bool getFriends(int32_t network, int32_t filter, const std::list<std::string>& uids);
    bool getPermission(int32_t network, const std::string& permission);
    bool getUserData(int32_t network, const std::list<std::string>& uids);
    bool getUserNames(int32_t network, const std::list<std::string>& uids);
    bool getName(int32_t network);
    bool getAvatar(int32_t network);
    bool getAppId(int32_t network);
    bool getPlatformFriends(int32_t network);
    bool like(int32_t network);
    bool postToWall(int32_t network, const std::string& a, const std::string& b,
                    const std::string& c, const std::string& d, const std::string& e);
    bool postToWallWithoutDialog(int32_t network, const std::string& a, const std::string& b,
                                 const std::string& c, const std::string& d, const std::string& e);
    bool login(int32_t network);
    bool logout(int32_t network);
    bool sendMessage(int32_t network, const std::string& subject,
                     const std::list<std::string>& recipients, const std::string& body,
                     bool isHtml);
    bool sendIntCommand(int32_t network, int32_t value);
    bool getLeaderboard(int32_t network, const std::string& leaderboard, int32_t a, int32_t b,
                        int32_t c, int32_t d, bool flag);
    bool postScore(int32_t network, const std::string& leaderboard, int32_t score);
    bool getPlayerRank(int32_t network);
    bool getPlayerScore(int32_t network);

    std::string getCurrentRequestString() const;
    std::list<std::string> getCurrentRequestStringList() const;
    std::map<std::string, SNSUserData> getCurrentRequestUserData() const;
    std::map<std::string, std::string> getCurrentRequestNames() const;
    bool getCurrentRequestBool() const;
    SNSGrowableBuffer getCurrentRequestBytes() const;
    std::list<SNSLeaderboardRow> getCurrentRequestLeaderboard() const;
    int32_t getCurrentRequestInt() const;
    SNSRequest getCurrentRequestCopy() const;

    std::string getUidResult() const { return getCurrentRequestString(); }
    std::string getNameResult() const { return getCurrentRequestString(); }
    std::string getAppIdResult() const { return getCurrentRequestString(); }
    std::list<std::string> getFriendsResult() const { return getCurrentRequestStringList(); }
    std::list<std::string> getPlatformFriendsResult() const {
        return getCurrentRequestStringList();
    }
    bool getPermissionResult() const { return getCurrentRequestBool(); }
    std::map<std::string, SNSUserData> getUserDataResult() const {
        return getCurrentRequestUserData();
    }
    std::map<std::string, std::string> getUserNamesResult() const {
        return getCurrentRequestNames();
    }
    SNSGrowableBuffer getAvatarResult() const { return getCurrentRequestBytes(); }
    std::list<SNSLeaderboardRow> getLeaderboardResult() const {
        return getCurrentRequestLeaderboard();
    }
    int32_t getPlayerRankResult() const { return getCurrentRequestInt(); }
    int32_t getPlayerScoreResult() const { return getCurrentRequestInt(); }
    SNSRequest* likeResult() { return GetCurrentRequest(); }
    SNSRequest* postToWallResult() { return GetCurrentRequest(); }
    SNSRequest* postToWallWithoutDialogResult() { return GetCurrentRequest(); }
    SNSRequest* loginResult() { return GetCurrentRequest(); }
    SNSRequest* logoutResult() { return GetCurrentRequest(); }
    SNSRequest* sendMessageResult() { return GetCurrentRequest(); }
    SNSRequest* sendIntCommandResult() { return GetCurrentRequest(); }
    SNSRequest* postScoreResult() { return GetCurrentRequest(); }
    std::string getErrorMessage() const { return getCurrentRequestString(); }

private:
    // Validates under validateType, then queues a request of type whose parameters write
    // writes; texts are the request's string parameters, refused when one is too long.
    bool Queue(int32_t network, int32_t type, int32_t validateType,
               std::initializer_list<const std::string*> texts,
               const std::function<void(SNSRequest*)>& write);
    SNSWrapperBase* WrapperOf(int32_t network) const;
    void ApplyCompletions();
    const SNSRequest* Head() const { return queue.empty() ? nullptr : queue.front().get(); }

    std::map<int32_t, std::unique_ptr<SNSWrapperBase>> m_snsWrappers;
    std::list<std::unique_ptr<SNSRequest>> queue;
    // Summed step time of the head request while it is in progress.
    uint64_t headProgressMs = 0;
    int32_t resumeCount = 0;

    std::mutex mailboxLock; // guards mailbox
    std::vector<SNSHostCompletion> mailbox;
};
