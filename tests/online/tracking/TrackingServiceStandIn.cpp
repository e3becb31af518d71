/*
 * Plays the tracking service over a loopback server: each queued script captures one request and
 * answers it as the current mode says. Requests for the last package number and uploaded packages
 * are told apart by their path. The lock guards the mode, the last number and the stored packages,
 * which the scripts share with the test.
 */
#include "tests/online/tracking/TrackingServiceStandIn.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int ScriptsQueued = 200;
constexpr const char* PackageIdPath = "/get_last_sent_package_id.php";
constexpr const char* PackageIdKey = "\"pkg_id\":\"";
} // namespace

TrackingServiceStandIn::TrackingServiceStandIn(int last) : lastPackage(last) {
    for (int i = 0; i < ScriptsQueued; ++i)
        server.Queue(
            [this](LoopbackConnection& connection, LoopbackHttpServer&) { Answer(connection); });
}

void TrackingServiceStandIn::SetMode(Mode newMode) {
    std::lock_guard<std::mutex> hold(lock);
    mode = newMode;
}

void TrackingServiceStandIn::SetLastPackage(int number) {
    std::lock_guard<std::mutex> hold(lock);
    lastPackage = number;
}

std::vector<std::string> TrackingServiceStandIn::Packages() const {
    std::lock_guard<std::mutex> hold(lock);
    return packages;
}

void TrackingServiceStandIn::Answer(LoopbackConnection& connection) {
    const std::string request = server.Capture(connection);
    // Nothing was received, so there is nothing to record or answer.
    if (request.empty()) return;
    std::string body;
    int status = 200;
    Mode now;
    {
        std::lock_guard<std::mutex> hold(lock);
        // The mode is copied once, so a switch during the exchange affects only later connections.
        now = mode;
        switch (now) {
        // Carried out below, after the lock is released, so that a wait there cannot hold up
        // SetMode or Packages.
        case Mode::Stall:
            break;
        case Mode::Close:
            connection.Close();
            return;
        case Mode::Refuse:
            status = 500;
            body = "refused";
            break;
        case Mode::Answer1200:
            body = "1200";
            break;
        case Mode::CutReply:
            // A number far past every id, so that a cut reply taken as an answer shows.
            connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n200|9000");
            connection.Close();
            return;
        case Mode::Accept:
        case Mode::NeverConfirm:
            if (request.find(PackageIdPath) != std::string::npos) {
                body = "200|" + std::to_string(lastPackage);
            } else {
                const size_t head = request.find("\r\n\r\n");
                // Keeps only what follows the blank line, or the whole request if there is none.
                packages.push_back(head == std::string::npos ? request : request.substr(head + 4));
                const size_t key = request.find(PackageIdKey);
                const int number = key == std::string::npos
                                       ? -1
                                       : atoi(request.c_str() + key + strlen(PackageIdKey));
                // The number only rises: after 7, package 5 leaves it at 7. NeverConfirm stores
                // the package and answers 200 too, but later number requests still get the old
                // value.
                if (now == Mode::Accept && number > lastPackage) lastPackage = number;
                body = "200";
            }
            break;
        }
    }
    if (now == Mode::Stall) {
        connection.Stall();
        return;
    }
    connection.Send(LoopbackHttpServer::Response(status, "OK", body));
    connection.WaitForClose();
}
