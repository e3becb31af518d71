#pragma once
// The event-tracking service for tests: a loopback server whose every connection answers one
// exchange. It keeps the number of the last package it received and answers the package-number
// request with "200|n"; how it answers can be switched to refusing, stalling, closing, "1200"
// never confirming a package, or a reply cut after its status and the start of its body.
#include "tests/support/LoopbackHttpServer.h"

#include <mutex>
#include <string>
#include <vector>

class TrackingServiceStandIn {
public:
    enum class Mode { Accept, Refuse, Stall, Close, Answer1200, NeverConfirm, CutReply };

    explicit TrackingServiceStandIn(int lastPackage);

    std::string Host() const { return server.HostSetting(); }
    void SetMode(Mode mode);
    void SetLastPackage(int number);
    // Raw requests, and the bodies of the packages received, in order.
    std::vector<std::string> Requests() const { return server.Requests(); }
    std::vector<std::string> Packages() const;
    int Connections() const { return server.Connections(); }

private:
    void Answer(LoopbackConnection& connection);

    mutable std::mutex lock;
    Mode mode = Mode::Accept;
    int lastPackage;
    std::vector<std::string> packages;
    LoopbackHttpServer server;
};
