#pragma once
// The online client's socket on BSD sockets, IPv4. Sockets stay non-blocking for their whole
// life: connects are polled once per logic step, and Send and Recv take what the system takes
// at once (GetLastError() then tells "would block" from a failure). Sends never raise SIGPIPE.
#include "online/net/ZoltPlayerSocket.h"

#include <sys/select.h>

class CAndroidSocket : public ZoltPlayerSocket {
public:
    // Successive ports Bind tries before it gives up.
    static constexpr int BindAttempts = 100;
    static constexpr int BindFailed = -1;
    static constexpr int HostNameCapacity = 256;

    CAndroidSocket(const char* serverName, int port, ZoltPlayerSocketObserver* observer);
    ~CAndroidSocket() override;

    int GetLocalIP(char* out) override;
    bool GetHostByName(const char* name, HostEntry& entry) override;
    int GetIpStrByName(char* out, const char* name) override;
    int GetHostName(char** out) override;
    int CreateSocket() override;
    int GetLastError() override { return lastError; }
    int SetNonBlocking() override;
    int Connect() override;
    int ConnectByName(const char* name, unsigned short port) override;
    int CloseSocket() override;
    int Select(XSocketSelectFlag flag) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int size) override;
    bool IsReadyForRW() override;
    ZoltPlayerSocket* Accept() override;
    int Bind(const char* address, unsigned short port) override;
    int SendTo(const char* data, int length, const char* address, int port) override;
    int RecvFrom(char* buffer, int size) override;
    int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    int CreateIcmpSocket() override;
    const char* GetSocketAddr() override;
    int GetSocketPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* data, int length, int port) override;

    // True when the last failed call only would have blocked.
    bool WouldBlock() const;

    // Makes the process ignore SIGPIPE (sends use MSG_NOSIGNAL anyway).
    static void Startup();
    static void Clearup();
    static void Init() {}
    // Where SendBroadcast sends (255.255.255.255 unless a test points it elsewhere).
    static void SetBroadcastAddress(uint32_t address);

private:
    enum class ConnectKind { ByName, Resolved, ToAddress };

    int StepConnect(ConnectKind kind, uint32_t address, unsigned short port);
    int FailConnect();
    bool ClearNonBlocking();
    int RecordError(int result);
    int CreateOfType(int type, int protocol, int socketKind);

    fd_set selectSet;
    int lastError = 0;
    char socketAddress[HostNameCapacity] = {};
};
