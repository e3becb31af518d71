#pragma once
// A scripted HTTP server on 127.0.0.1 (a free port) with one thread: each accepted connection
// runs the next script queued (or the default one: read the request, answer 200 with an empty
// body, close), and every request read through the connection is captured raw.
#include "tests/support/LoopbackConnection.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A listening TCP socket on 127.0.0.1 at a free port, which it stores.
int OpenLoopbackListener(int backlog, uint16_t& port);

class LoopbackHttpServer {
public:
    using Script = std::function<void(LoopbackConnection&, LoopbackHttpServer&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const { return port; }
    // "127.0.0.1:port", a host setting that reaches this server.
    std::string HostSetting() const;
    void Queue(Script script);
    // Ends stalled scripts and the thread.
    void Stop();

    // Reads one request on the connection and captures it.
    std::string Capture(LoopbackConnection& connection);
    std::vector<std::string> Requests() const;
    int Connections() const { return accepted; }

    // Scripts for the usual cases.
    static Script Reply(std::string response);
    // Reads the request, sends the reply in pieces, then closes.
    static Script ReplyInPieces(std::vector<std::string> pieces, int pauseMs);
    // Reads the request and never answers; the connection ends when the client closes it.
    static Script Silent();
    static std::string Response(int status, const std::string& reason, const std::string& body);

private:
    void Serve();

    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    mutable std::mutex lock;
    std::deque<Script> scripts;
    std::vector<std::string> requests;
    std::thread thread;
};
