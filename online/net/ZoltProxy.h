#pragma once
// The connection under the HTTP client: one socket, connected straight to the server or, with
// proxy settings, to an HTTP proxy that opens a CONNECT tunnel to the server after Basic or
// NTLM authentication. Driven once per logic step; nothing blocks.
#include "online/net/ZoltPlayerSocket.h"

#include <memory>
#include <string>

class ZoltProxy {
public:
    // Send and Recv results besides byte counts (Recv gives 0 when the peer closed).
    static constexpr int NotReady = -1;
    static constexpr int IoError = -2;

    static constexpr int AuthNone = 1;
    static constexpr int AuthBasic = 2;
    static constexpr int AuthNtlm = 3;

    static constexpr int NtlmIdle = 1;
    static constexpr int NtlmOffered = 2;
    static constexpr int NtlmChallenged = 3;
    static constexpr int NtlmAccepted = 4;

    static constexpr int TunnelConnecting = 1;
    static constexpr int TunnelHandshake = 2;
    static constexpr int TunnelOpen = 3;

    static constexpr int DefaultProxyPort = 3128;
    static constexpr int BufferSize = 4096;
    static constexpr int AuthValueCapacity = 512;
    // Negotiate messages sent in one request's handshake, across the proxy's reconnects: the
    // first and one retry; a bare NTLM offer after them fails the tunnel.
    static constexpr int MaxNegotiates = 2;

    // Copies the settings and enables the proxy for every later connection; returns 1.
    static int SetProxy(const char* proxyName, int proxyPort, const char* userName,
                        const char* passWord);
    static bool IsUseProxy();
    // Back to no proxy and the defaults. For tests.
    static void ResetProxy();

    ZoltProxy(const char* serverName, int port, ZoltPlayerSocketObserver* observer);
    ~ZoltProxy();
    ZoltProxy(const ZoltProxy&) = delete;
    ZoltProxy& operator=(const ZoltProxy&) = delete;

    void Start();
    // 1 at the step at which the request may be sent, else 0.
    int ConnectByName(const char* name, int port);
    // Bytes taken (possibly fewer than given), NotReady (not writable yet) or IoError.
    int Send(const char* data, int length);
    // Bytes read, 0 when the peer closed, NotReady or IoError: one system call.
    int Recv(char* buffer, int size);
    void CloseSocket();
    void Cancel();
    // The socket's failure, or a proxy that refused the tunnel or answered what is no reply.
    bool IsErrorOccurred() const;
    int GetSendPercentage() const;
    int CreateSocket();
    int Select(ZoltPlayerSocket::XSocketSelectFlag flag);
    bool IsReadyForRW();
    int GetNonBlockConnectState() const { return tunnelState; }
    void SetNonBlockConnectState(int state);
    int GetAuthMode() const { return authMode; }

    int SendHttpTunnelRequest();
    int RecvHttpTunnelRequest();
    int ParseHttpTunnelRequest();
    int WriteBasicAuth(int offset);
    int WriteNTLMAuth(int offset, bool negotiate, bool authenticate);

private:
    int FinishRequest(int offset);
    // The socket made ready for a new connection; Start also begins a new handshake count.
    void StartConnection();
    void Reconnect();
    void FailTunnel(const char* why);

    int authMode = AuthNone;
    std::string serverName;
    int port = 0;
    std::unique_ptr<ZoltPlayerSocket> socket;
    int ntlmStage = NtlmIdle;
    int tunnelState = TunnelConnecting;
    bool awaitingReply = false;
    bool tunnelFailed = false;
    int negotiatesSent = 0;
    uint8_t serverChallenge[8] = {};
    char request[BufferSize] = {};
    int requestLength = 0;
    int requestSent = 0;
    char reply[BufferSize] = {};
    int replyLength = 0;
};
