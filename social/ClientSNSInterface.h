#pragma once
// The front through which the game talks to social networks: one request queue served strictly
// first in, first out. Created on first use. The game thread queues and polls requests while
// the host's threads complete them, so the queue is locked and read only through copies.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

enum : int32_t {
    SNS_QVLIVE = 5,
};
enum : int32_t {
    SNS_REQUEST_TYPE_POST_TO_WALL = 12,
};

struct SNSRequest {
    enum State : int32_t { Queued = 0, Running = 1, Finished = 2, Failed = 4 };

    int32_t network = 0;
    int32_t type = 0;
    int32_t state = Queued;
    bool taken = false;
    std::string result;
};

class ClientSNSInterface {
public:
    ClientSNSInterface() = default;
    ClientSNSInterface(const ClientSNSInterface&) = delete;
    ClientSNSInterface& operator=(const ClientSNSInterface&) = delete;

    // Any thread; the first call creates the front.
    static ClientSNSInterface* GetInstance();
    // The instance when one was created, else null; creates nothing.
    static ClientSNSInterface* PeekInstance();
    // Only when no other thread uses the front (shutdown, tests).
    static void DestroyInstance();

    // 0 when the network is not supported (no network is, until their wrappers exist).
    int32_t initSNS(int32_t network);
    // Tells every supported network that the game resumed.
    void OnResume() { resumeCount.fetch_add(1); }

    // Appends a request to the queue, as every request entry point does.
    void QueueRequest(int32_t network, int32_t type);
    // A copy of the first queued request not yet taken, or nothing.
    std::optional<SNSRequest> GetCurrentRequest() const;
    bool IsCurrentRequest(int32_t network, int32_t type) const;
    // Runs change on the current request while the queue is locked, so that testing and
    // setting its state is one step; false (change not run) without a current request. change
    // must not call back into the front.
    bool ChangeCurrentRequest(const std::function<void(SNSRequest&)>& change);
    // Drops the head request once it is finished or failed.
    void UpdateRequests();

    int32_t GetResumeCount() const { return resumeCount.load(); }
    size_t GetRequestCount() const;

private:
    // Lock held.
    SNSRequest* Current();

    static std::atomic<ClientSNSInterface*> instance;
    static std::mutex instanceLock;

    mutable std::mutex lock; // guards requests
    std::deque<SNSRequest> requests;
    std::atomic<int32_t> resumeCount{0};
};
