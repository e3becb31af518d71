#include "online/net/ZoltProxy.h"

#include "engine/core/Log.h"
#include "online/net/Base64Text.h"
#include "online/net/CAndroidSocket.h"
#include "online/net/XNtlm.h"
#include "online/net/Xhttp.h"
#include "online/net/ZoltPlayerSocketFactory.h"
#include "online/platform/ZnApi.h"

#include <cstring>

namespace {

struct ProxySettings {
    std::string proxyName;
    int proxyPort = ZoltProxy::DefaultProxyPort;
    std::string userName;
    std::string passWord;
    bool enabled = false;
};
ProxySettings settings;

constexpr int HttpOk = 200;
constexpr int HttpMajor = 1;
constexpr int HttpMinor = 1;
constexpr char BasicPrefix[] = "Basic ";
constexpr int BasicValueLimit = 511;
constexpr char NtlmPrefix[] = "NTLM ";

constexpr uint32_t NegotiateFlags =
    XNtlm::NtlmsspNegotiate56 | XNtlm::NtlmsspNegotiate128 | XNtlm::NtlmsspNegotiateVersion |
    XNtlm::NtlmsspNegotiateSessionsecurity | XNtlm::NtlmsspNegotiateAlwaysSign |
    XNtlm::NtlmsspNegotiateNtlm | XNtlm::NtlmsspRequestTarget | XNtlm::NtlmsspNegotiateOem |
    XNtlm::NtlmsspNegotiateUnicode;
constexpr uint32_t AuthenticateFlags =
    XNtlm::NtlmsspNegotiate56 | XNtlm::NtlmsspNegotiate128 | XNtlm::NtlmsspNegotiateVersion |
    XNtlm::NtlmsspNegotiateTargetInfo | XNtlm::NtlmsspNegotiateSessionsecurity |
    XNtlm::NtlmsspNegotiateAlwaysSign | XNtlm::NtlmsspNegotiateNtlm | XNtlm::NtlmsspRequestTarget |
    XNtlm::NtlmsspNegotiateUnicode;
static_assert(NegotiateFlags == 0xA2088207 && AuthenticateFlags == 0xA2888205);

bool WouldBlock(ZoltPlayerSocket& socket) {
    auto* android = dynamic_cast<CAndroidSocket*>(&socket);
    return android && android->WouldBlock();
}

} // namespace

int ZoltProxy::SetProxy(const char* proxyName, int proxyPort, const char* userName,
                        const char* passWord) {
    settings.proxyName = proxyName ? proxyName : "";
    settings.proxyPort = proxyPort;
    settings.userName = userName ? userName : "";
    settings.passWord = passWord ? passWord : "";
    settings.enabled = true;
    return 1;
}

bool ZoltProxy::IsUseProxy() {
    return settings.enabled;
}
void ZoltProxy::ResetProxy() {
    settings = ProxySettings();
}

ZoltProxy::ZoltProxy(const char* name, int serverPort, ZoltPlayerSocketObserver* socketObserver)
    : serverName(name ? name : ""), port(serverPort),
      socket(ZoltPlayerSocketFactory::GetSocket(name, serverPort, socketObserver)) {}

ZoltProxy::~ZoltProxy() {
    CloseSocket();
}

void ZoltProxy::Start() {
    negotiatesSent = 0;
    StartConnection();
}

void ZoltProxy::StartConnection() {
    socket->Start();
    if (!socket->CreateSocket()) LogPrintf("ZoltProxy::Start{ CreateSocket error!\n}\n");
    tunnelFailed = false;
    if (settings.enabled) {
        tunnelState = TunnelConnecting;
        awaitingReply = false;
        requestLength = requestSent = 0;
        replyLength = 0;
    }
}

int ZoltProxy::ConnectByName(const char* name, int toPort) {
    if (!settings.enabled) return socket->ConnectByName(name, static_cast<unsigned short>(toPort));
    if (tunnelFailed) return 0;
    if (tunnelState == TunnelOpen) return 1;
    if (tunnelState == TunnelConnecting) {
        if (socket->ConnectByName(settings.proxyName.c_str(),
                                  static_cast<unsigned short>(settings.proxyPort)) == 1) {
            tunnelState = TunnelHandshake;
        }
        return 0;
    }
    if (!awaitingReply) {
        if (SendHttpTunnelRequest()) awaitingReply = true;
    } else if (RecvHttpTunnelRequest()) {
        if (ParseHttpTunnelRequest() > 0) awaitingReply = false;
    }
    if (ntlmStage == NtlmAccepted && !tunnelFailed) {
        tunnelState = TunnelOpen;
        LogPrintf("Connecting to proxy successfully!\n");
    }
    return 0;
}

void ZoltProxy::FailTunnel(const char* why) {
    LogPrintf("%s", why);
    tunnelFailed = true;
    // The next request's handshake starts afresh.
    CloseSocket();
}

int ZoltProxy::FinishRequest(int offset) {
    int end = Xhttp::HttpWriteEnd(request + offset, BufferSize - offset);
    if (end < 0) return 0;
    requestLength = offset + end;
    requestSent = 0;
    return 1;
}

int ZoltProxy::SendHttpTunnelRequest() {
    if (requestLength == 0) {
        memset(request, 0, sizeof(request));
        char dotted[ZnIpTextCapacity] = {};
        if (!socket->GetIpStrByName(dotted, serverName.c_str())) {
            LogPrintf("ZoltProxy::SendHttpTunnelRequest error: can't translate serverName to ip");
            return 0;
        }
        int offset = Xhttp::HttpWriteMethod(request, BufferSize, dotted, port,
                                            Xhttp::HTTP_METHOD_CONNECT, HttpMajor, HttpMinor);
        if (offset < 0) return 0;
        int written = Xhttp::HttpWriteHeader(request + offset, BufferSize - offset,
                                             "Proxy-Connection", "Keep-Alive");
        if (written < 0) return 0;
        offset += written;
        if (authMode == AuthBasic) {
            written = WriteBasicAuth(offset);
        } else if (authMode == AuthNtlm) {
            written = WriteNTLMAuth(offset, ntlmStage == NtlmOffered, ntlmStage == NtlmChallenged);
            if (written > 0 && ntlmStage == NtlmOffered) ++negotiatesSent;
        } else {
            written = 0;
        }
        if (written < 0) return 0;
        if (!FinishRequest(offset + written)) return 0;
    }
    int sent = Send(request + requestSent, requestLength - requestSent);
    if (sent == IoError) {
        FailTunnel("ZoltProxy::SendHttpTunnelRequest error: send failed\n");
        return 0;
    }
    if (sent > 0) requestSent += sent;
    if (requestSent < requestLength) return 0;
    requestLength = requestSent = 0;
    replyLength = 0;
    return 1;
}

int ZoltProxy::WriteBasicAuth(int offset) {
    std::string credentials = settings.userName + ":" + settings.passWord;
    std::string value = BasicPrefix + EncodeBase64(credentials);
    if (static_cast<int>(value.size()) > BasicValueLimit) return -1;
    return Xhttp::HttpWriteHeader(request + offset, BufferSize - offset,
                                  Xhttp::HttpHeaderProxyAuthorization, value.c_str());
}

int ZoltProxy::WriteNTLMAuth(int offset, bool negotiate, bool authenticate) {
    char value[AuthValueCapacity] = {};
    if (negotiate) {
        if (XNtlm::NTLMWriteMessage(value, AuthValueCapacity, XNtlm::NtlmNegotiateMessage,
                                    NegotiateFlags, settings.userName.c_str(),
                                    settings.passWord.c_str(), nullptr) < 0)
            return 0;
    } else if (authenticate) {
        if (XNtlm::NTLMWriteMessage(value, AuthValueCapacity, XNtlm::NtlmAuthenticateMessage,
                                    AuthenticateFlags, settings.userName.c_str(),
                                    settings.passWord.c_str(), serverChallenge) < 0)
            return -1;
    } else {
        return 0;
    }
    return Xhttp::HttpWriteHeader(request + offset, BufferSize - offset,
                                  Xhttp::HttpHeaderProxyAuthorization, value);
}

int ZoltProxy::RecvHttpTunnelRequest() {
    if (replyLength >= BufferSize - 1) {
        FailTunnel("ZoltProxy: proxy reply too long\n");
        return 0;
    }
    int received = Recv(reply + replyLength, BufferSize - 1 - replyLength);
    if (received == NotReady) return 0;
    if (received == IoError || received == 0) {
        FailTunnel("ZoltProxy: proxy closed the connection\n");
        return 0;
    }
    replyLength += received;
    reply[replyLength] = '\0';
    // The whole header first; the proxy's reply may come in pieces.
    return strstr(reply, "\r\n\r\n") ? 1 : 0;
}

void ZoltProxy::Reconnect() {
    tunnelState = TunnelConnecting;
    CloseSocket();
    StartConnection();
}

int ZoltProxy::ParseHttpTunnelRequest() {
    LogPrintf("ParseHttpTunnelRequest{\n");
    int status = 0;
    std::string message;
    HttpHeaderMap headers;
    long long contentLength = 0;
    std::string content;
    int bodyStart = Xhttp::HttpParseResponse(reply, replyLength, status, message, headers,
                                             contentLength, content);
    replyLength = 0;
    if (bodyStart < 0) {
        FailTunnel("ZoltProxy: the proxy's reply is no HTTP reply\n");
        LogPrintf("ParseHttpTunnelRequest}\n");
        return -1;
    }
    LogPrintf(" statusMessage:%s\n", message.c_str());
    if (status == HttpOk) {
        ntlmStage = NtlmAccepted;
        LogPrintf("ParseHttpTunnelRequest}\n");
        return 1;
    }
    if (ntlmStage == NtlmChallenged) {
        FailTunnel("Proxy authenticate failed!\nPlease check your user name or password!\n");
        LogPrintf("ParseHttpTunnelRequest}\n");
        return -1;
    }
    // A closing proxy is reconnected first; what it demanded holds for the new connection.
    auto connection = headers.find(Xhttp::HttpHeaderConnection);
    bool closing = connection != headers.end() && connection->second.rfind("close", 0) == 0;
    if (closing) Reconnect();
    auto demand = headers.find(Xhttp::HttpHeaderProxyAuthenticate);
    int result = 1;
    if (demand == headers.end()) {
        FailTunnel("ZoltProxy: the proxy refused the tunnel\n");
        result = -1;
    } else if (demand->second == "NTLM" && negotiatesSent >= MaxNegotiates) {
        // The proxy answered the negotiate message with another bare offer: it will never
        // send a challenge.
        FailTunnel("ZoltProxy: the proxy never sent an NTLM challenge\n");
        result = -1;
    } else if (demand->second == "NTLM") {
        authMode = AuthNtlm;
        ntlmStage = NtlmOffered;
        LogPrintf("received NTLM Nego http request!\n");
    } else if (authMode == AuthNone && demand->second.find("Basic") != std::string::npos) {
        authMode = AuthBasic;
        if (!closing) Reconnect();
    } else if (authMode == AuthNtlm && ntlmStage == NtlmOffered && !closing &&
               demand->second.rfind(NtlmPrefix, 0) == 0 &&
               XNtlm::NTLMParseMessage(demand->second.c_str(), nullptr, nullptr, serverChallenge) ==
                   1) {
        ntlmStage = NtlmChallenged;
        LogPrintf("received Challenge http request!\n");
    } else {
        FailTunnel("Proxy authenticate failed!\nPlease check your user name or password!\n");
        result = -1;
    }
    LogPrintf("ParseHttpTunnelRequest}\n");
    return result;
}

int ZoltProxy::Send(const char* data, int length) {
    int ready = socket->Select(ZoltPlayerSocket::SelectWritable);
    if (ready < 0) return IoError;
    if (ready == 0) return NotReady;
    int sent = socket->Send(data, length);
    if (sent >= 0) return sent;
    return WouldBlock(*socket) ? NotReady : IoError;
}

// The socket is non-blocking, so the receive itself tells "nothing yet" (it would block): a
// select first would cost a second system call in every step of a reply.
int ZoltProxy::Recv(char* buffer, int size) {
    int received = socket->Recv(buffer, size);
    if (received >= 0) return received;
    return WouldBlock(*socket) ? NotReady : IoError;
}

void ZoltProxy::CloseSocket() {
    ntlmStage = NtlmIdle;
    awaitingReply = false;
    tunnelState = TunnelConnecting;
    if (socket) socket->CloseSocket();
}

void ZoltProxy::Cancel() {
    socket->Cancel();
}
bool ZoltProxy::IsErrorOccurred() const {
    return tunnelFailed || (socket && socket->IsErrorOccurred());
}
int ZoltProxy::GetSendPercentage() const {
    return socket ? socket->GetSendPercentage() : 0;
}
int ZoltProxy::CreateSocket() {
    return socket->CreateSocket();
}
int ZoltProxy::Select(ZoltPlayerSocket::XSocketSelectFlag flag) {
    return socket->Select(flag);
}
bool ZoltProxy::IsReadyForRW() {
    return socket->IsReadyForRW();
}
void ZoltProxy::SetNonBlockConnectState(int state) {
    socket->SetNonBlockConnectState(state);
}
