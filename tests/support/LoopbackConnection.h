#pragma once
// One accepted TCP connection of a loopback test server, with the small moves scripts make:
// read a request, answer whole or in pieces, stall, close or reset.
#include <atomic>
#include <string>

// The next connection on a listening socket, or -1 when none came within a short slice.
int AcceptWithinSlice(int listener);

class LoopbackConnection {
public:
    LoopbackConnection(int descriptor, const std::atomic<bool>& stopping);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Reads up to the end of a request's header and the body its Content-Length announces;
    // empty when the peer closed first or the server stops.
    std::string ReadRequest();
    // Reads whatever arrives within the time; empty when nothing did.
    std::string ReadSome(int waitMs);
    // True when everything went out.
    bool Send(const std::string& bytes);
    // Sends in pieces of the given size with a pause after each.
    bool SendSlowly(const std::string& bytes, size_t pieceSize, int pauseMs);
    // Holds the connection open, reading nothing, until the server stops.
    void Stall();
    // Waits until the peer closes (or the server stops).
    void WaitForClose();
    void Close();
    // Closes with a TCP reset.
    void Reset();
    int Descriptor() const { return descriptor; }

private:
    bool WaitReadable(int waitMs);

    int descriptor;
    const std::atomic<bool>& stopping;
    std::string pending;
};
