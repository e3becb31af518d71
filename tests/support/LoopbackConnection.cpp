#include "tests/support/LoopbackConnection.h"

#include <cstdlib>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int PollSliceMs = 10;
constexpr size_t ReadChunk = 65536;

} // namespace

int AcceptWithinSlice(int listener) {
    pollfd one{listener, POLLIN, 0};
    if (poll(&one, 1, PollSliceMs) <= 0) return -1;
    return accept(listener, nullptr, nullptr);
}

LoopbackConnection::LoopbackConnection(int fd, const std::atomic<bool>& stop)
    : descriptor(fd), stopping(stop) {}

LoopbackConnection::~LoopbackConnection() {
    Close();
}

bool LoopbackConnection::WaitReadable(int waitMs) {
    for (int waited = 0; !stopping && descriptor >= 0; waited += PollSliceMs) {
        pollfd one{descriptor, POLLIN, 0};
        if (poll(&one, 1, PollSliceMs) > 0) return true;
        if (waitMs >= 0 && waited >= waitMs) return false;
    }
    return false;
}

std::string LoopbackConnection::ReadSome(int waitMs) {
    if (!WaitReadable(waitMs)) return std::string();
    char buffer[ReadChunk];
    ssize_t got = recv(descriptor, buffer, sizeof(buffer), 0);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

std::string LoopbackConnection::ReadRequest() {
    std::string request = pending;
    pending.clear();
    char buffer[ReadChunk];
    while (true) {
        size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t bodyStart = end + 4;
            std::string head = request.substr(0, bodyStart);
            size_t length = 0;
            for (const char* name : {"\r\ncontent-length:"}) {
                std::string lowered = head;
                for (char& c : lowered) c = static_cast<char>(tolower(c));
                size_t at = lowered.find(name);
                if (at != std::string::npos) length = strtoul(head.c_str() + at + 17, nullptr, 10);
            }
            if (request.size() >= bodyStart + length) {
                pending = request.substr(bodyStart + length);
                request.resize(bodyStart + length);
                return request;
            }
        }
        if (!WaitReadable(-1)) return std::string();
        ssize_t got = recv(descriptor, buffer, sizeof(buffer), 0);
        if (got <= 0) return std::string();
        request.append(buffer, static_cast<size_t>(got));
    }
}

bool LoopbackConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size() && !stopping) {
        ssize_t put = send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return false;
        sent += static_cast<size_t>(put);
    }
    return sent == bytes.size();
}

bool LoopbackConnection::SendSlowly(const std::string& bytes, size_t pieceSize, int pauseMs) {
    for (size_t at = 0; at < bytes.size(); at += pieceSize) {
        if (!Send(bytes.substr(at, pieceSize))) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

void LoopbackConnection::Stall() {
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(PollSliceMs));
}

void LoopbackConnection::WaitForClose() {
    char buffer[ReadChunk];
    while (WaitReadable(-1)) {
        if (recv(descriptor, buffer, sizeof(buffer), 0) <= 0) return;
    }
}

void LoopbackConnection::Close() {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

void LoopbackConnection::Reset() {
    if (descriptor < 0) return;
    linger hard{1, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    Close();
}
