#pragma once
// The online client's abstract socket: one connection's state, its counters and the observer
// that supplies the request and takes the response. Run() drives a whole exchange one step at a
// time; owners that drive the primitive operations themselves (the proxy) use only those.
// CAndroidSocket implements every operation that touches the operating system.
#include "online/net/HostEntry.h"
#include "online/net/ZoltPlayerSocketObserver.h"

#include <cstdint>
#include <optional>
#include <string>

class ZoltPlayerSocket {
public:
    enum XSocketSelectFlag { SelectReadable = 0, SelectWritable = 1 };

    // States of Run().
    static constexpr int StateIdle = 0;
    static constexpr int StateResolving = 1;
    static constexpr int StateConnecting = 2;
    static constexpr int StateSending = 3;
    static constexpr int StateReceiving = 4;
    static constexpr int StateBodyComplete = 5;
    static constexpr int StateFinished = 6;
    static constexpr int StateError = 7;
    static constexpr int StateCancelled = 8;

    // Non-blocking connect states.
    static constexpr int ConnectIdle = 0;
    static constexpr int ConnectPending = 1;
    static constexpr int ConnectDone = 2;
    static constexpr int ConnectFailed = 3;

    static constexpr int NoDescriptor = -1;
    static constexpr int ReceiveBufferSize = 2048;
    static constexpr int SendSliceSize = 2048;
    static constexpr int StreamSocket = 1;
    static constexpr int DatagramSocket = 2;
    static constexpr int64_t LookupTimeoutMs = 20000;
    static constexpr int64_t ConnectTimeoutMs = 30000;
    // A body announced or collected beyond this is refused.
    static constexpr int MaxBodyBytes = 16 * 1024 * 1024;

    ZoltPlayerSocket(const char* serverName, int port, ZoltPlayerSocketObserver* observer);
    virtual ~ZoltPlayerSocket();
    ZoltPlayerSocket(const ZoltPlayerSocket&) = delete;
    ZoltPlayerSocket& operator=(const ZoltPlayerSocket&) = delete;

    virtual int GetLocalIP(char* out) = 0;
    virtual void Start();
    virtual void Run();
    virtual void Cancel();
    virtual bool IsInProgress();
    virtual bool IsErrorOccurred();
    virtual bool GetHostByName(const char* name, HostEntry& entry) = 0;
    virtual int GetIpStrByName(char* out, const char* name) = 0;
    virtual int GetHostName(char** out) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    virtual int Connect() = 0;
    virtual int ConnectByName(const char* name, unsigned short port) = 0;
    virtual int CloseSocket() = 0;
    virtual int Select(XSocketSelectFlag flag) = 0;
    virtual int Send(const char* data, int length) = 0;
    virtual int Recv(char* buffer, int size) = 0;
    virtual bool IsReadyForRW() = 0;
    virtual ZoltPlayerSocket* Accept() = 0;
    virtual int Bind(const char* address, unsigned short port) = 0;
    virtual int SendTo(const char* data, int length, const char* address, int port) = 0;
    virtual int RecvFrom(char* buffer, int size) = 0;
    virtual int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) = 0;
    virtual int Listen(int backlog) = 0;
    virtual int ConnectTo(const char* address, int port) = 0;
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    virtual int CreateIcmpSocket() = 0;
    virtual const char* GetSocketAddr() = 0;
    virtual int GetSocketPort() = 0;
    virtual int SetBroadcast() = 0;
    virtual int SendBroadcast(const char* data, int length, int port) = 0;

    int GetSendPercentage() const;
    int GetState() const { return m_state; }
    const char* GetAcceptIP() const { return acceptIp.empty() ? nullptr : acceptIp.c_str(); }
    void SetAcceptIP(const char* ip) { acceptIp = ip ? ip : ""; }
    int GetAcceptPort() const { return acceptPort; }
    void SetAcceptPort(int port) { acceptPort = port; }
    void SetSocket(int descriptor) { socketDescriptor = descriptor; }
    int GetSocketType() const { return socketType; }
    void SetSocketType(int type) { socketType = type; }
    int GetNonBlockConnectState() const { return connectState; }
    void SetNonBlockConnectState(int state) { connectState = state; }

    // The response accumulator and the framing Run() strips from it.
    std::string& Accumulator() { return accumulator; }
    // Position of the name (any case) in the header part, or -1.
    int ParseHttpHeader(const char* name) const;
    // The Content-Length value (any case); 0 without one, -1 without a whole header.
    int CalculateTotalLength() const;
    void RemoveHttpHeader();
    // Decodes the accumulator, a chunked body, in place; true when the last chunk was reached.
    bool ParseChunkedContent();

protected:
    bool HeaderSaysChunked() const;
    void FailRun();
    void FinishRun();

    int m_state = StateIdle;
    int socketDescriptor = NoDescriptor;
    std::optional<HostEntry> resolvedHost;
    int port = 0;
    std::string serverName;
    bool hasServerName = false;
    ZoltPlayerSocketObserver* observer = nullptr;
    char receiveBuffer[ReceiveBufferSize] = {};
    int socketType = StreamSocket;
    std::string acceptIp;
    int acceptPort = 0;
    std::string accumulator;
    bool headerPending = false;
    bool hasContentLength = false;
    bool chunked = false;
    int contentLength = 0;
    int bytesSent = 0;
    int sendPercentage = 0;
    int64_t sendStartTime = 0;
    int64_t receiveStartTime = 0;
    int connectState = ConnectIdle;
    int64_t connectStartTime = 0;
    // When ConnectByName first found no address; cleared by Start and when a wait ends.
    std::optional<int64_t> lookupWaitStart;
};
