/*
 * Implements the socket interface with IPv4 POSIX calls. Connecting is a state machine polled by
 * the caller: the first call starts a non-blocking connect, and later calls test for its end with
 * a zero-wait select until it succeeds, fails or, for some kinds, times out. The socket calls
 * behind it share the descriptor, the last recorded error and the select set. Most data calls pass
 * the system's result on, so a caller reads a negative count together with the recorded error.
 */
#include "online/net/CAndroidSocket.h"

#include "engine/core/Log.h"
#include "online/net/SockUtility.h"
#include "online/platform/ZnApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int InterfaceBufferSize = 4000;
constexpr char LoopbackText[] = "127.0.0.1";
// Kept in network byte order, as AddressOf expects, and shared by all sockets of the process.
uint32_t broadcastAddress = INADDR_BROADCAST;

// The address must already be in network byte order, while the port is given in host order and
// converted here.
sockaddr_in AddressOf(uint32_t address, unsigned short port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    socketAddress.sin_port = htons(port);
    return socketAddress;
}

} // namespace

CAndroidSocket::CAndroidSocket(const char* name, int serverPort, ZoltPlayerSocketObserver* owner)
    : ZoltPlayerSocket(name, serverPort, owner) {
    // An empty set makes IsReadyForRW answer false until a Select has run.
    FD_ZERO(&selectSet);
}

CAndroidSocket::~CAndroidSocket() {
    CloseSocket();
}

int CAndroidSocket::RecordError(int result) {
    // errno is saved at once because a later call, even logging, may change it. Success leaves the
    // older error in place, so lastError means something only right after a failure.
    if (result < 0) lastError = errno;
    return result;
}

bool CAndroidSocket::WouldBlock() const {
    return lastError == EAGAIN || lastError == EWOULDBLOCK || lastError == EINPROGRESS;
}

bool CAndroidSocket::GetHostByName(const char* name, HostEntry& entry) {
    return SockUtility::GetHostByName(name, entry);
}

int CAndroidSocket::GetIpStrByName(char* out, const char* name) {
    HostEntry entry;
    if (!out || !GetHostByName(name, entry)) return 0;
    ZN_API_IP_INT2STR(entry.address, out);
    return 1;
}

int CAndroidSocket::GetHostName(char** out) {
    char name[HostNameCapacity] = {};
    // The last byte is held back so that the zeroed buffer stays terminated even when the name is
    // cut.
    gethostname(name, sizeof(name) - 1);
    if (out) *out = ZN_API_STRNEW(name);
    return 0;
}

int CAndroidSocket::CreateOfType(int type, int protocol, int socketKind) {
    // An open descriptor is closed first, since overwriting it would leak it.
    if (socketDescriptor != NoDescriptor) CloseSocket();
    socketDescriptor = RecordError(socket(AF_INET, type, protocol));
    if (socketDescriptor < 0) {
        socketDescriptor = NoDescriptor;
        return 0;
    }
    socketType = socketKind;
    return 1;
}

int CAndroidSocket::CreateSocket() {
    if (CreateOfType(SOCK_STREAM, 0, StreamSocket)) return 1;
    LogPrintf("CWin32Socket::CreateSocket() error [%d] \n", GetLastError());
    m_state = StateError;
    return 0;
}

int CAndroidSocket::CreateTcpSocket() {
    return CreateOfType(SOCK_STREAM, IPPROTO_TCP, StreamSocket);
}
int CAndroidSocket::CreateUdpSocket() {
    return CreateOfType(SOCK_DGRAM, IPPROTO_UDP, DatagramSocket);
}
int CAndroidSocket::CreateIcmpSocket() {
    // A datagram ICMP socket needs no raw-socket privilege on Linux, though the system can still
    // refuse it by group.
    return CreateOfType(SOCK_DGRAM, IPPROTO_ICMP, DatagramSocket);
}

int CAndroidSocket::SetNonBlocking() {
    int flags = socketDescriptor < 0 ? -1 : fcntl(socketDescriptor, F_GETFL, 0);
    // The current flags are read and written back with O_NONBLOCK added, so other flags survive.
    if (flags < 0 || RecordError(fcntl(socketDescriptor, F_SETFL, flags | O_NONBLOCK)) < 0) {
        // When reading the flags fails, the second call is skipped and RecordError never runs, so
        // the error is taken here.
        if (flags < 0) lastError = errno;
        LogPrintf("CAndroidSocket::SetNonBlocking() err = %d \n", GetLastError());
        CloseSocket();
        m_state = StateError;
        return 0;
    }
    return 1;
}

// Returns 0, the same as a connect still in progress; callers tell the two apart by the state.
// Once the state is ConnectFailed, further steps do nothing and return 0.
int CAndroidSocket::FailConnect() {
    CloseSocket();
    m_state = StateError;
    connectState = ConnectFailed;
    return 0;
}

// Returns 1 only on the call that sees the connect finish; calls before and after it return 0. The
// address and port matter only while the state is idle, and kind selects the log text and whether
// the timeout applies.
int CAndroidSocket::StepConnect(ConnectKind kind, uint32_t address, unsigned short toPort) {
    if (connectState == ConnectIdle) {
        if (socketDescriptor == NoDescriptor && !CreateSocket()) return FailConnect();
        // Must come before connect, which would otherwise block the caller until the peer answers.
        if (!SetNonBlocking()) {
            LogPrintf(kind == ConnectKind::ByName
                          ? "CAndroidSocket::ConnectByName(): SetNonBlocking() err : can not set "
                            "unblock!!!\n"
                      : kind == ConnectKind::Resolved
                          ? "CAndroidSocket::Connect() err : can not set unblock!!!\n"
                          : "CAndroidSocket::ConnectTo() err : can not set unblock!!!\n");
            return FailConnect();
        }
        sockaddr_in target = AddressOf(address, toPort);
        int result = RecordError(
            connect(socketDescriptor, reinterpret_cast<sockaddr*>(&target), sizeof(target)));
        // An immediate success also goes through the pending state, so both cases finish on a
        // later call by the same check.
        if (result == 0 || lastError == EINPROGRESS) {
            connectState = ConnectPending;
            connectStartTime = ZN_API_GET_TIME();
            return 0;
        }
        LogPrintf(kind == ConnectKind::ByName
                      ? "CAndroidSocket::ConnectByName: connect() err = %d \n"
                      : "CAndroidSocket::Connect() err = %d \n",
                  GetLastError());
        return FailConnect();
    }
    if (connectState != ConnectPending) return 0;
    int ready = Select(SelectWritable);
    if (ready < 0) return FailConnect();
    if (ready == 0) {
        // ConnectToAddress has no time limit here and waits for the system to report the outcome.
        if (kind != ConnectKind::ToAddress &&
            ZN_API_GET_TIME() - connectStartTime > ConnectTimeoutMs)
            return FailConnect();
        return 0;
    }
    int error = 0;
    socklen_t size = sizeof(error);
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        // A failed connect is reported in error and not in errno; errno counts only when
        // getsockopt itself fails.
        lastError = error ? error : errno;
        return FailConnect();
    }
    connectState = ConnectDone;
    return 1;
}

int CAndroidSocket::ConnectByName(const char* name, unsigned short toPort) {
    if (connectState == ConnectIdle) {
        HostEntry entry;
        if (!GetHostByName(name, entry)) {
            const int64_t now = ZN_API_GET_TIME();
            // The first failed lookup starts the clock and later calls retry until LookupTimeoutMs
            // has passed. Until then the state stays idle and the caller sees 0.
            if (!lookupWaitStart) lookupWaitStart = now;
            if (now - *lookupWaitStart < LookupTimeoutMs) return 0;
            lookupWaitStart.reset();
            LogPrintf("CAndroidSocket::ConnectByName(): GetHostByName() err = %d \n",
                      GetLastError());
            return FailConnect();
        }
        lookupWaitStart.reset();
        // Kept in the object because later polls skip the lookup and Connect uses the same
        // address.
        resolvedHost = entry;
        char dotted[ZnIpTextCapacity];
        LogPrintf("CAndroidSocket::ConnectByName(): Server name is: %s\n", name);
        LogPrintf("CAndroidSocket::ConnectByName(): Server address is: %s\n",
                  ZN_API_IP_INT2STR(entry.address, dotted));
    }
    // A port of 0 selects the socket's own port. The address falls back to 0 only past the idle
    // state, where it is not used.
    return StepConnect(ConnectKind::ByName, resolvedHost ? resolvedHost->address : 0,
                       toPort ? toPort : static_cast<unsigned short>(port));
}

int CAndroidSocket::Connect() {
    // Needs an address resolved earlier, and without one the attempt fails at once.
    if (!resolvedHost) return FailConnect();
    return StepConnect(ConnectKind::Resolved, resolvedHost->address,
                       static_cast<unsigned short>(port));
}

int CAndroidSocket::ConnectTo(const char* address, int toPort) {
    in_addr parsed{};
    // Only dotted IPv4 text is accepted, not host names. The test runs on every poll, so the same
    // valid address must be passed each time; a bad one closes a pending connect.
    if (!address || inet_pton(AF_INET, address, &parsed) != 1) return FailConnect();
    return StepConnect(ConnectKind::ToAddress, parsed.s_addr, static_cast<unsigned short>(toPort));
}

// May be called repeatedly, since the descriptor is reset after closing. The connect state is left
// as it was, so closing alone does not make the socket ready for a new connect.
int CAndroidSocket::CloseSocket() {
    if (socketDescriptor != NoDescriptor) {
        LogPrintf("CAndroidSocket::CloseSocket() [%d]\n", socketDescriptor);
        close(socketDescriptor);
        socketDescriptor = NoDescriptor;
    }
    return 1;
}

int CAndroidSocket::Select(XSocketSelectFlag flag) {
    if (socketDescriptor == NoDescriptor || (flag != SelectReadable && flag != SelectWritable))
        return -1;
    // select overwrites the set with its result, so it is rebuilt for each call.
    FD_ZERO(&selectSet);
    FD_SET(socketDescriptor, &selectSet);
    // A zero wait makes this a poll: 0 means not ready, a positive result ready and -1 an error.
    timeval zero{};
    fd_set* readSet = flag == SelectReadable ? &selectSet : nullptr;
    fd_set* writeSet = flag == SelectWritable ? &selectSet : nullptr;
    return RecordError(select(socketDescriptor + 1, readSet, writeSet, nullptr, &zero));
}

bool CAndroidSocket::IsReadyForRW() {
    // Reflects the latest Select, whichever direction that one asked for.
    return socketDescriptor != NoDescriptor && FD_ISSET(socketDescriptor, &selectSet);
}

int CAndroidSocket::Send(const char* data, int length) {
    // A negative length would turn into a huge size_t in the call below.
    if (!data || length < 0) return -1;
    int sent = static_cast<int>(RecordError(
        static_cast<int>(send(socketDescriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL))));
    // The byte count only: requests carry credentials and encoded payloads.
    LogPrintf("CAndroidSocket::Send() [time:%lld]\n[%d]\n",
              static_cast<long long>(ZN_API_GET_TIME()), sent);
    return sent;
}

int CAndroidSocket::Recv(char* buffer, int size) {
    if (!buffer || size <= 0) return -1;
    // On a stream socket 0 means the peer has closed its side; a negative result with WouldBlock
    // true means no data yet.
    return static_cast<int>(RecordError(
        static_cast<int>(recv(socketDescriptor, buffer, static_cast<size_t>(size), 0))));
}

ZoltPlayerSocket* CAndroidSocket::Accept() {
    sockaddr_in peer{};
    socklen_t size = sizeof(peer);
    int accepted = RecordError(accept(socketDescriptor, reinterpret_cast<sockaddr*>(&peer), &size));
    // An object is returned even when accept fails, then with NoDescriptor, so a null test does
    // not reveal failure. The caller owns it, and its destructor closes the descriptor.
    auto* socket = new CAndroidSocket(nullptr, 0, nullptr);
    socket->SetSocket(accepted < 0 ? NoDescriptor : accepted);
    char dotted[ZnIpTextCapacity];
    socket->SetAcceptIP(ZN_API_IP_INT2STR(peer.sin_addr.s_addr, dotted));
    socket->SetAcceptPort(ntohs(peer.sin_port));
    socket->SetSocketType(StreamSocket);
    return socket;
}

int CAndroidSocket::Bind(const char* address, unsigned short firstPort) {
    int reuse = 1;
    // Lets a restarted listener take a port whose old connections are still in TIME_WAIT.
    setsockopt(socketDescriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    uint32_t host = INADDR_ANY;
    in_addr parsed{};
    // A null or unreadable address binds to all interfaces.
    if (address && inet_pton(AF_INET, address, &parsed) == 1) host = parsed.s_addr;
    for (int attempt = 0; attempt < BindAttempts; ++attempt) {
        // From 5000 the ports tried are 5000, 5001 and so on, up to BindAttempts. The port
        // returned may therefore differ from the one asked for. With 0 the system picks a port and
        // 0 is returned; GetSocketPort then gives the real number.
        unsigned short tryPort = static_cast<unsigned short>(firstPort + attempt);
        sockaddr_in local = AddressOf(host, tryPort);
        if (RecordError(
                bind(socketDescriptor, reinterpret_cast<sockaddr*>(&local), sizeof(local))) == 0)
            return tryPort;
    }
    return BindFailed;
}

int CAndroidSocket::Listen(int backlog) {
    int result = RecordError(listen(socketDescriptor, backlog));
    if (result != 0) LogPrintf("Listen failed!\n");
    return result;
}

int CAndroidSocket::SendTo(const char* data, int length, const char* address, int toPort) {
    in_addr parsed{};
    // Bad arguments give 0, while a failed system call gives -1.
    if (!address || !data || length < 0 || inet_pton(AF_INET, address, &parsed) != 1) return 0;
    sockaddr_in target = AddressOf(parsed.s_addr, static_cast<unsigned short>(toPort));
    int sent = static_cast<int>(RecordError(
        static_cast<int>(sendto(socketDescriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&target), sizeof(target)))));
    LogPrintf("CAndroidSocket::SendTo()\n [%s:%d] [%d]\n", address, toPort, sent);
    return sent;
}

int CAndroidSocket::RecvFromUnkownIP(char* buffer, int size, char** address, int* fromPort) {
    if (!buffer || size <= 0) return -1;
    sockaddr_in peer{};
    socklen_t peerSize = sizeof(peer);
    // A datagram longer than size is cut and its rest is lost.
    int received = static_cast<int>(
        RecordError(static_cast<int>(recvfrom(socketDescriptor, buffer, static_cast<size_t>(size),
                                              0, reinterpret_cast<sockaddr*>(&peer), &peerSize))));
    char dotted[ZnIpTextCapacity];
    ZN_API_IP_INT2STR(peer.sin_addr.s_addr, dotted);
    if (received < 0) {
        LogPrintf("CAndroidSocket::RecvFromUnkownIP() last error = [%d]\n", GetLastError());
        return received;
    }
    LogPrintf("CAndroidSocket::RecvFromUnkownIP()\n [%s:%d] [%d]\n", dotted, ntohs(peer.sin_port),
              received);
    // The outputs are set only after a successful receive; on failure the caller's variables keep
    // their values.
    if (address) *address = ZN_API_STRNEW(dotted);
    if (fromPort) *fromPort = ntohs(peer.sin_port);
    return received;
}

int CAndroidSocket::RecvFrom(char* buffer, int size) {
    return RecvFromUnkownIP(buffer, size, nullptr, nullptr);
}

int CAndroidSocket::GetSocketPort() {
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    // On an unbound socket this reports port 0, the same value as a failure.
    if (getsockname(socketDescriptor, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

const char* CAndroidSocket::GetSocketAddr() {
    char name[HostNameCapacity] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) return nullptr;
    HostEntry entry;
    if (!GetHostByName(name, entry)) return nullptr;
    // The text lives in this object and is overwritten by the next call.
    return ZN_API_IP_INT2STR(entry.address, socketAddress);
}

int CAndroidSocket::GetLocalIP(char* out) {
    // This socket carries no data; it only gives the interface queries a descriptor to work on.
    int query = socket(AF_INET, SOCK_DGRAM, 0);
    if (query < 0) return 0;
    char buffer[InterfaceBufferSize] = {};
    ifconf config{};
    config.ifc_len = sizeof(buffer);
    config.ifc_buf = buffer;
    if (ioctl(query, SIOCGIFCONF, &config) != 0) {
        close(query);
        return 0;
    }
    // The ioctl has replaced ifc_len with the number of bytes it filled.
    int records = config.ifc_len / static_cast<int>(sizeof(ifreq));
    for (int i = 0; i < records; ++i) {
        ifreq record = config.ifc_req[i];
        if (record.ifr_addr.sa_family != AF_INET) continue;
        char dotted[ZnIpTextCapacity];
        // The address is converted before the flags are queried, because the flags share a union
        // with it in the record and overwrite it.
        ZN_API_IP_INT2STR(reinterpret_cast<sockaddr_in*>(&record.ifr_addr)->sin_addr.s_addr,
                          dotted);
        // An alias such as "eth0:1" is cut to "eth0", so the flags are those of the underlying
        // interface.
        if (char* alias = strchr(record.ifr_name, ':')) *alias = '\0';
        if (ioctl(query, SIOCGIFFLAGS, &record) != 0) continue;
        if ((record.ifr_flags & IFF_UP) && strcmp(dotted, LoopbackText) != 0 && out)
            strcpy(out, dotted);
    }
    close(query);
    return 1;
}

int CAndroidSocket::SetBroadcast() {
    int on = 1;
    int result =
        RecordError(setsockopt(socketDescriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)));
    if (result != 0)
        LogPrintf("CAndroidSocket::SetBroadcast() last error = [%d]\n", GetLastError());
    return result;
}

int CAndroidSocket::SendBroadcast(const char* data, int length, int toPort) {
    if (!data || length < 0) return -1;
    sockaddr_in target = AddressOf(broadcastAddress, static_cast<unsigned short>(toPort));
    int sent = static_cast<int>(RecordError(
        static_cast<int>(sendto(socketDescriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&target), sizeof(target)))));
    if (sent > 0)
        LogPrintf("CAndroidSocket::SendBroadcast() [%d] [%d]\n", toPort, sent);
    else
        LogPrintf("CAndroidSocket::SendBroadcast() [%d] last error = [%d]\n", toPort,
                  GetLastError());
    return sent;
}

void CAndroidSocket::Startup() {
    // Applies to the whole process, so writes made without MSG_NOSIGNAL also return an error
    // instead of ending it.
    signal(SIGPIPE, SIG_IGN);
}
void CAndroidSocket::Clearup() {
    SockUtility::Clearup();
}
void CAndroidSocket::SetBroadcastAddress(uint32_t address) {
    broadcastAddress = address;
}
