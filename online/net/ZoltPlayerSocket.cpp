#include "online/net/ZoltPlayerSocket.h"

#include "engine/core/Log.h"
#include "online/net/ChunkedBodyDecoder.h"
#include "online/net/SockUtility.h"
#include "online/platform/ZnApi.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char HeaderEnd[] = "\r\n\r\n";
constexpr size_t HeaderEndLength = 4;
constexpr int PercentScale = 100;

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The header lines in lower case, each behind its "\r\n", or empty without a whole header.
std::string LoweredHeader(const std::string& accumulator) {
    size_t end = accumulator.find(HeaderEnd);
    if (end == std::string::npos) return std::string();
    return Lowered(accumulator.substr(0, end + 2));
}

// The value of the header line "\r\nname:" (name in lower case), blanks skipped; null when absent.
std::optional<std::string> HeaderValue(const std::string& accumulator, const char* name) {
    std::string header = LoweredHeader(accumulator);
    std::string key = std::string("\r\n") + name + ":";
    size_t at = header.find(key);
    if (at == std::string::npos) return std::nullopt;
    size_t start = at + key.size();
    size_t end = header.find("\r\n", start);
    std::string value = accumulator.substr(start, end - start);
    size_t first = value.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : value.substr(first);
}

} // namespace

ZoltPlayerSocket::ZoltPlayerSocket(const char* name, int serverPort,
                                   ZoltPlayerSocketObserver* socketObserver)
    : port(serverPort), serverName(name ? name : ""), hasServerName(name != nullptr),
      observer(socketObserver) {}

ZoltPlayerSocket::~ZoltPlayerSocket() = default;

void ZoltPlayerSocket::Start() {
    if (socketDescriptor != NoDescriptor) CloseSocket();
    memset(receiveBuffer, 0, sizeof(receiveBuffer));
    resolvedHost.reset();
    lookupWaitStart.reset();
    connectState = ConnectIdle;
    socketDescriptor = NoDescriptor;
    m_state = StateResolving;
}

void ZoltPlayerSocket::Cancel() {
    if (m_state == StateIdle || m_state == StateFinished || m_state == StateError) return;
    connectState = ConnectIdle;
    m_state = StateCancelled;
    CloseSocket();
}

bool ZoltPlayerSocket::IsInProgress() {
    return m_state >= StateResolving && m_state <= StateBodyComplete;
}

bool ZoltPlayerSocket::IsErrorOccurred() {
    return m_state == StateError;
}

int ZoltPlayerSocket::GetSendPercentage() const {
    return sendPercentage >= 0 && sendPercentage <= PercentScale ? sendPercentage : 0;
}

void ZoltPlayerSocket::FailRun() {
    LogPrintf("XSocket::Run() err = %d \n", GetLastError());
    CloseSocket();
    m_state = StateError;
}

void ZoltPlayerSocket::FinishRun() {
    LogPrintf("XSocket::Run(): Close connection \n");
    CloseSocket();
    if (observer)
        observer->SetResponseData(accumulator.data(), static_cast<int>(accumulator.size()));
    accumulator.clear();
    m_state = StateFinished;
}

void ZoltPlayerSocket::Run() {
    if (m_state == StateFinished) return;
    if (m_state < StateResolving || m_state > StateBodyComplete) {
        LogPrintf("ZoltPlayerSocket::Run(): m_state is %d, quit Run()!!\n", m_state);
        return;
    }
    switch (m_state) {
    case StateResolving: {
        if (!resolvedHost) {
            HostEntry entry;
            if (!GetHostByName(serverName.c_str(), entry)) {
                const int64_t waited =
                    ZN_API_GET_TIME() - SockUtility::m_gethostbynametimeStart.load();
                if (waited < LookupTimeoutMs) return;
                LogPrintf("XSocket::Run() err = %d \n", GetLastError());
                SockUtility::m_gethostbynameState.store(0, std::memory_order_release);
                m_state = StateError;
                return;
            }
            resolvedHost = entry;
        }
        if (CreateSocket()) {
            m_state = StateConnecting;
        } else {
            LogPrintf("XSocket::Run() err = %d \n", GetLastError());
        }
        return;
    }
    case StateConnecting: {
        if (Connect()) {
            LogPrintf("XSocket::Run(): Connected \n");
            bytesSent = 0;
            sendPercentage = 0;
            connectState = ConnectIdle;
            sendStartTime = ZN_API_GET_TIME();
            m_state = StateSending;
        } else if (connectState == ConnectPending) {
            LogPrintf("XSocket::Run(): Connecting... \n");
        } else if (m_state != StateError) {
            connectState = ConnectIdle;
            FailRun();
        }
        return;
    }
    case StateSending: {
        int ready = Select(SelectWritable);
        if (ready < 0) return FailRun();
        if (ready == 0) return;
        int total = observer ? observer->GetRequestLength() : 0;
        const char* data = observer ? observer->GetRequestData() : nullptr;
        int slice = total - bytesSent < SendSliceSize ? total - bytesSent : SendSliceSize;
        int sent = slice > 0 ? Send(data + bytesSent, slice) : 0;
        if (sent < 0) return FailRun();
        bytesSent += sent;
        if (total > 0) sendPercentage = static_cast<int>(int64_t{bytesSent} * PercentScale / total);
        if (bytesSent < total) return;
        LogPrintf("XSocket::Run(): Send successful. \n");
        accumulator.clear();
        headerPending = true;
        hasContentLength = false;
        chunked = false;
        LogPrintf("XSocket::Run(): The amount of sent is: %d\n", total);
        LogPrintf("XSocket::Run(): The time of sent is: %d\n",
                  static_cast<int>(ZN_API_GET_TIME() - sendStartTime));
        receiveStartTime = ZN_API_GET_TIME();
        m_state = StateReceiving;
        return;
    }
    case StateReceiving: {
        if (Select(SelectReadable) < 1) return;
        memset(receiveBuffer, 0, sizeof(receiveBuffer));
        int received = Recv(receiveBuffer, ReceiveBufferSize);
        if (received < 0) {
            FailRun();
            if (observer) observer->SetResponseLen(0);
            return;
        }
        if (received == 0) {
            // A close ends a body read until close, completes a chunked one, or cuts one short.
            if (headerPending || hasContentLength) return FailRun();
            if (chunked && !ParseChunkedContent()) return FailRun();
            return FinishRun();
        }
        accumulator.append(receiveBuffer, static_cast<size_t>(received));
        if (headerPending) {
            size_t end = accumulator.find(HeaderEnd);
            if (end == std::string::npos || end < 1) return;
            if (ParseHttpHeader("Content-Length") >= 0) {
                contentLength = CalculateTotalLength();
                if (contentLength < 0 || contentLength > MaxBodyBytes) return FailRun();
                hasContentLength = true;
            }
            chunked = !hasContentLength && HeaderSaysChunked();
            RemoveHttpHeader();
            headerPending = false;
        }
        if (!hasContentLength && accumulator.size() > static_cast<size_t>(MaxBodyBytes))
            return FailRun();
        if (observer) observer->SetResponseLen(static_cast<int>(accumulator.size()));
        if (hasContentLength && static_cast<int>(accumulator.size()) >= contentLength) {
            accumulator.resize(static_cast<size_t>(contentLength));
            m_state = StateBodyComplete;
            LogPrintf("XSocket::Run(): The amount of recv is: %d\n", contentLength);
            LogPrintf("XSocket::Run(): The time of recv is: %d\n",
                      static_cast<int>(ZN_API_GET_TIME() - receiveStartTime));
        }
        return;
    }
    case StateBodyComplete:
        return FinishRun();
    default:
        return;
    }
}

int ZoltPlayerSocket::ParseHttpHeader(const char* name) const {
    if (!name) return -1;
    std::string header = LoweredHeader(accumulator);
    size_t at = header.find(Lowered(name));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int ZoltPlayerSocket::CalculateTotalLength() const {
    if (accumulator.size() < HeaderEndLength || accumulator.find(HeaderEnd) == std::string::npos)
        return -1;
    std::optional<std::string> value = HeaderValue(accumulator, "content-length");
    if (!value) return 0;
    char* end = nullptr;
    long long length = strtoll(value->c_str(), &end, 10);
    if (end == value->c_str() || length < 0 || length > MaxBodyBytes) return -1;
    return static_cast<int>(length);
}

bool ZoltPlayerSocket::HeaderSaysChunked() const {
    std::optional<std::string> value = HeaderValue(accumulator, "transfer-encoding");
    return value && Lowered(*value).find("chunked") != std::string::npos;
}

void ZoltPlayerSocket::RemoveHttpHeader() {
    size_t end = accumulator.find(HeaderEnd);
    if (end == std::string::npos || end == 0) return;
    accumulator.erase(0, end + HeaderEndLength);
}

bool ZoltPlayerSocket::ParseChunkedContent() {
    std::string encoded;
    encoded.swap(accumulator);
    LogPrintf("The http content is: %zu bytes\n", encoded.size());
    ChunkedBodyDecoder decoder(MaxBodyBytes);
    bool done = decoder.Feed(encoded.data(), encoded.size(), accumulator) ==
                ChunkedBodyDecoder::Status::Done;
    if (!done) LogPrintf("The posChunkSize is: %d\n", -1);
    return done;
}
