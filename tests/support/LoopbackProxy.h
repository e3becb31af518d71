#pragma once
// A scripted HTTP proxy on 127.0.0.1 (a free port, one thread) for the CONNECT tunnel. It
// demands Basic or NTLM credentials, or refuses, or answers garbage, or offers NTLM forever. For
// NTLM it issues a type-2 challenge and checks the type-3 response with nettle's MD4, MD5 and DES
// before it opens the tunnel to the address the CONNECT line names.
#include "tests/support/LoopbackConnection.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackProxy {
public:
    // NtlmOfferOnly answers every request, the negotiate message too, with a bare NTLM offer
    // on the kept connection; NtlmOfferOnlyClosing does so and closes each connection.
    enum class Demand { Basic, Ntlm, Refuse, Garbage, NtlmOfferOnly, NtlmOfferOnlyClosing };

    LoopbackProxy(Demand demand, std::string user, std::string password);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    uint16_t Port() const { return port; }
    void Stop();
    // Every request the proxy read, raw.
    std::vector<std::string> Requests() const;
    int Connections() const { return accepted; }
    // Sizes of the NTLM messages received, and whether the last type 3 passed the check.
    std::vector<size_t> NtlmMessageSizes() const;
    bool Type3Passed() const { return type3Passed; }

    // The server challenge of the type-2 message.
    static constexpr uint8_t ServerChallenge[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

private:
    void Serve();
    // False when the connection ends without a tunnel.
    bool Answer(LoopbackConnection& connection, const std::string& request);
    void Tunnel(LoopbackConnection& client, const std::string& request);
    bool CheckType3(const std::string& message);

    Demand demand;
    std::string user;
    std::string password;
    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    std::atomic<bool> type3Passed{false};
    mutable std::mutex lock;
    std::vector<std::string> requests;
    std::vector<size_t> ntlmSizes;
    std::thread thread;
};
