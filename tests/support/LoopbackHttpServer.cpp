#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Backlog = 8;

} // namespace

int OpenLoopbackListener(int backlog, uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    listen(fd, backlog);
    socklen_t size = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    port = ntohs(local.sin_port);
    return fd;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener = OpenLoopbackListener(Backlog, port);
    thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    close(listener);
}

std::string LoopbackHttpServer::HostSetting() const {
    return "127.0.0.1:" + std::to_string(port);
}

void LoopbackHttpServer::Queue(Script script) {
    std::lock_guard<std::mutex> hold(lock);
    scripts.push_back(std::move(script));
}

void LoopbackHttpServer::Stop() {
    stopping = true;
    if (thread.joinable()) thread.join();
}

std::string LoopbackHttpServer::Capture(LoopbackConnection& connection) {
    std::string request = connection.ReadRequest();
    std::lock_guard<std::mutex> hold(lock);
    requests.push_back(request);
    return request;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> hold(lock);
    return requests;
}

void LoopbackHttpServer::Serve() {
    while (!stopping) {
        int descriptor = AcceptWithinSlice(listener);
        if (descriptor < 0) continue;
        ++accepted;
        Script script;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (!scripts.empty()) {
                script = std::move(scripts.front());
                scripts.pop_front();
            }
        }
        if (!script) script = Reply(Response(200, "OK", ""));
        LoopbackConnection connection(descriptor, stopping);
        script(connection, *this);
    }
}

std::string LoopbackHttpServer::Response(int status, const std::string& reason,
                                         const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

LoopbackHttpServer::Script LoopbackHttpServer::Reply(std::string response) {
    return [response](LoopbackConnection& connection, LoopbackHttpServer& server) {
        server.Capture(connection);
        connection.Send(response);
        connection.WaitForClose();
    };
}

LoopbackHttpServer::Script LoopbackHttpServer::ReplyInPieces(std::vector<std::string> pieces,
                                                             int pauseMs) {
    return [pieces, pauseMs](LoopbackConnection& connection, LoopbackHttpServer& server) {
        server.Capture(connection);
        for (const std::string& piece : pieces) {
            connection.Send(piece);
            usleep(static_cast<useconds_t>(pauseMs) * 1000);
        }
        connection.Close();
    };
}

LoopbackHttpServer::Script LoopbackHttpServer::Silent() {
    return [](LoopbackConnection& connection, LoopbackHttpServer& server) {
        server.Capture(connection);
        connection.WaitForClose();
    };
}
