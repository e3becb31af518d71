#pragma once
// One HTTP request at a time to an online service, advanced by polling from the owner's step.
// When a request ends, the next Update tells this object's listeners once: GameEvent<0> when it
// finished, GameEvent<1> when it failed. The body can be read only during the done dispatch.
#include "engine/core/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>

class ZoltPlayerHttp;

class OnlineServiceRequest : public EventDispatcher {
public:
    static constexpr int32_t Done = 0;
    static constexpr int32_t Failed = 1;
    static constexpr int32_t MethodGet = 0;
    static constexpr int32_t MethodPost = 1;

    OnlineServiceRequest();
    ~OnlineServiceRequest() override;

    // Starts a request to the server ("host" or "host:port"); dropped while one is running.
    // A GET asks for path?query&v=version, a POST sends query&v=version as a form body.
    void Send(int32_t method, const std::string& server, const std::string& path,
              const std::string& query, const std::string& version);
    void Update();
    // The body up to its first NUL; empty when there is none.
    std::string GetResponseText() const;
    // Drops the transfer; nothing more is reported for it.
    void Cancel();
    // Ends the request in flight as failed: the next Update tells the listeners.
    void GiveUp();

    bool IsSent() const { return state == StateSent; }

private:
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateSent = 1;

    std::unique_ptr<ZoltPlayerHttp> transfer;
    int32_t state = StateIdle;
    // Set by GiveUp until the failure is reported.
    bool givenUp = false;
};
