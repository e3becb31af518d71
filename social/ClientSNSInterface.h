#pragma once
// The front through which the game talks to social networks: one request queue served strictly
// first in, first out. Created on first use.
#include <cstdint>
#include <deque>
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

    static ClientSNSInterface* GetInstance();
    // The instance when one was created, else null; creates nothing.
    static ClientSNSInterface* PeekInstance();
    static void DestroyInstance();

    // 0 when the network is not supported (no network is, until their wrappers exist).
    int32_t initSNS(int32_t network);
    // Tells every supported network that the game resumed.
    void OnResume() { ++resumeCount; }

    // Appends a request to the queue, as every request entry point does.
    SNSRequest& QueueRequest(int32_t network, int32_t type);
    // The first queued request not yet taken, or null.
    SNSRequest* GetCurrentRequest();
    bool IsCurrentRequest(int32_t network, int32_t type);
    // Drops the head request once it is finished or failed.
    void UpdateRequests();

    int32_t GetResumeCount() const { return resumeCount; }
    size_t GetRequestCount() const { return requests.size(); }

private:
    static ClientSNSInterface* instance;

    std::deque<SNSRequest> requests;
    int32_t resumeCount = 0;
};
