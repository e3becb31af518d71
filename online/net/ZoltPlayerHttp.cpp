#include "online/net/ZoltPlayerHttp.h"

#include "engine/core/Log.h"
#include "online/net/Xhttp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr const char HeaderEnd[] = "\r\n\r\n";
constexpr const char DefaultContentType[] = "application/x-www-form-urlencoded";
constexpr const char MultipartBoundary[] = "----QV_HTTP_POST_AVI";
constexpr int MaxPort = 65535;
constexpr int HttpFirstInterim = 100;
constexpr int HttpSwitchingProtocols = 101;
constexpr int HttpFirstFinal = 200;
constexpr int HttpNoContent = 204;
constexpr int HttpNotModified = 304;

// Replies that never carry a body (HTTP/1.1): the request never asks HEAD.
bool HasNoBody(int status) {
    return status == HttpNoContent || status == HttpNotModified;
}

std::string Text(const char* text) {
    return text ? text : "";
}

} // namespace

ZoltPlayerHttp::ZoltPlayerHttp(const char* host, const char* versionText, const char* aux)
    : version(Text(versionText)) {
    if (host) {
        serverHost = host;
        connectHost = host;
        size_t colon = connectHost.rfind(':');
        if (colon != std::string::npos) {
            int given = atoi(connectHost.c_str() + colon + 1);
            if (given > 0 && given <= MaxPort) port = static_cast<unsigned short>(given);
            connectHost.resize(colon);
        }
    }
    if (aux) auxiliary = aux;
    proxy = std::make_unique<ZoltProxy>(host ? connectHost.c_str() : nullptr, port, this);
}

ZoltPlayerHttp::~ZoltPlayerHttp() {
    Cancel();
}

char* ZoltPlayerHttp::GetRequestData() {
    return sendByPostMode ? postBuffer.data() : requestText.data();
}

int ZoltPlayerHttp::GetRequestLength() {
    return static_cast<int>(sendByPostMode ? postBuffer.size() : requestText.size());
}

void ZoltPlayerHttp::SetResponseData(char* /*data*/, int length) {
    if (length < 0) {
        response.reset();
        responseLength = 0;
        return;
    }
    // The last request's storage may hold its bytes: cleared as a new buffer would be.
    if (MakeResponse(length)) memset(response.get(), 0, static_cast<size_t>(length));
}

bool ZoltPlayerHttp::MakeResponse(int length) {
    const size_t size = static_cast<size_t>(length) + 1;
    responseLength = length;
    if (spareResponse && spareResponseSize >= size) {
        // The last request's storage, its pages already mapped; only the terminator is set.
        response = std::move(spareResponse);
        response[static_cast<size_t>(length)] = '\0';
        return true;
    }
    response.reset(new char[size]());
    spareResponse.reset();
    spareResponseSize = size;
    return false;
}

void ZoltPlayerHttp::AppondResponseData(const char* data, int offset, int length) {
    if (!response || !data || length <= 0 || offset < 0 || offset >= responseLength) return;
    int room = responseLength - offset;
    memcpy(response.get() + offset, data, static_cast<size_t>(length < room ? length : room));
}

const char* ZoltPlayerHttp::GetServerAddress() const {
    return serverHost ? serverHost->c_str() : nullptr;
}

int ZoltPlayerHttp::GetSendPercentage() const {
    return proxy ? proxy->GetSendPercentage() : 0;
}

int ZoltPlayerHttp::GetHeaderKey(const char* name, std::string& value) const {
    if (!name) return 0;
    auto found = headers.find(name);
    if (found == headers.end()) return 0;
    value = found->second;
    return 1;
}

void ZoltPlayerHttp::Start() {
    state = StateConnecting;
    proxy->Start();
}

void ZoltPlayerHttp::Cancel() {
    if (proxy) proxy->Cancel();
    postBuffer.clear();
    response.reset();
    spareResponse.reset();
    responseLength = 0;
    cancelled = true;
}

void ZoltPlayerHttp::Fail(const char* why) {
    LogPrintf("%s", why);
    // A body cut short reads as zeros after its last byte, never as the last request's bytes.
    if (framing == BodyFraming::Length && response && bodyCount < responseLength)
        memset(response.get() + bodyCount, 0, static_cast<size_t>(responseLength - bodyCount));
    proxy->CloseSocket();
    state = StateFailed;
}

void ZoltPlayerHttp::BeginRequest(std::string request, bool post) {
    sendByPostMode = post;
    if (post) {
        postBuffer = std::move(request);
        requestText.clear();
    } else {
        requestText = std::move(request);
        postBuffer.clear();
    }
    sentCount = 0;
    bodyCount = 0;
    receivedCount = 0;
    cancelled = false;
    collected.clear();
    chunks.reset();
    Start();
    // The last response's storage is kept for this one's, which is mostly as long.
    if (response) spareResponse = std::move(response);
    responseLength = 0;
}

void ZoltPlayerHttp::SendGet(const char* path, const char* query, bool withVersion) {
    if (!path || !query) {
        LogPrintf("ZoltPlayerHttp::sendByGet() invalid parameters\n");
        return;
    }
    LogPrintf("ZoltPlayerHttp::sendByGet()\n");
    std::string request = std::string("GET ") + path + "?" + query;
    if (withVersion) request += "&v=" + version;
    request += " HTTP/1.1\r\nHost: " + Text(GetServerAddress()) + "\r\n\r\n";
    if (static_cast<int>(request.size()) > MaxRequestHead) {
        BeginRequest(std::string(), false);
        return Fail("ZoltPlayerHttp::sendByGet() request too long\n");
    }
    BeginRequest(std::move(request), false);
}

void ZoltPlayerHttp::sendByGetWithNoVer(const char* path, const char* query) {
    SendGet(path, query, false);
}

void ZoltPlayerHttp::sendByGet(const char* path, const char* query) {
    SendGet(path, query, true);
}

void ZoltPlayerHttp::SendPost(const char* path, const char* body, const char* contentType,
                              bool withVersion) {
    if (!path || !body) {
        LogPrintf("ZoltPlayerHttp::sendByPost() invalid parameters\n");
        return;
    }
    LogPrintf("ZoltPlayerHttp::sendByPost()\n");
    std::string sentBody = body;
    if (withVersion) sentBody += "&v=" + version;
    std::string head = std::string("POST ") + path +
                       " HTTP/1.1\r\nHost: " + Text(GetServerAddress()) +
                       "\r\nContent-type: " + (contentType ? contentType : DefaultContentType) +
                       "\r\nContent-length: " + std::to_string(sentBody.size()) + "\r\n\r\n";
    if (static_cast<int>(head.size()) > MaxRequestHead) {
        BeginRequest(std::string(), true);
        return Fail("ZoltPlayerHttp::sendByPost() request head too long\n");
    }
    BeginRequest(head + sentBody, true);
}

void ZoltPlayerHttp::sendByPost(const char* path, const char* body, const char* contentType,
                                bool appendVersion) {
    SendPost(path, body, contentType, appendVersion);
}

void ZoltPlayerHttp::sendByPostWithNoVer(const char* path, const char* body,
                                         const char* contentType) {
    SendPost(path, body, contentType, false);
}

int ZoltPlayerHttp::sendVideoByPost(const char* url, const char* query, const char* data,
                                    int* length, const char* fileName) {
    std::string fullUrl = Text(url);
    // The host is what follows the scheme's "//" up to the next "/".
    std::string host;
    size_t slashes = fullUrl.find("//");
    if (slashes != std::string::npos) {
        size_t start = slashes + 2;
        host = fullUrl.substr(start, fullUrl.find('/', start) - start);
    }
    int dataLength = length && *length > 0 && data ? *length : 0;
    std::string body = std::string("--") + MultipartBoundary +
                       "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                       Text(fileName) + "\"\r\nContent-Type: video/avi\r\n\r\n";
    body.append(data ? data : "", static_cast<size_t>(dataLength));
    body += std::string("\r\n--") + MultipartBoundary + "--\r\n";
    std::string head =
        "POST " + fullUrl + "?" + Text(query) + "&v=" + version + " HTTP/1.1\r\nHost: " + host +
        "\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=" + MultipartBoundary +
        "\r\nContent-length: " + std::to_string(body.size()) +
        "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n";
    std::string request = head + body;
    if (length) *length = static_cast<int>(request.size());
    if (static_cast<int>(head.size()) > MaxRequestHead) {
        BeginRequest(std::string(), true);
        Fail("ZoltPlayerHttp::sendVideoByPost() request head too long\n");
        return 0;
    }
    BeginRequest(std::move(request), true);
    return 0;
}

int ZoltPlayerHttp::downloadFile(const char* host, const char* path, const char* cookie,
                                 const char* referer, int rangeStart, int rangeEnd) {
    LogPrintf("ZoltPlayerHttp::downloadFile()\n");
    std::string request = "GET " + Text(path) + " HTTP/1.1\r\nHost:" + Text(host) + "\r\n";
    if (referer) request += "Referer:" + std::string(referer) + "\r\n";
    request += "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
               "Connection:Keep-Alive\r\n";
    if (cookie) request += "Set Cookie:0" + std::string(cookie) + "\r\n";
    if (rangeStart >= 0) {
        request += "Range: bytes=" + std::to_string(rangeStart) + "-";
        if (rangeEnd >= rangeStart) request += std::to_string(rangeEnd);
        request += "\r\n";
    }
    request += "\r\n";
    if (static_cast<int>(request.size()) > MaxRequestHead) {
        BeginRequest(std::string(), false);
        Fail("ZoltPlayerHttp::downloadFile() request too long\n");
        return 0;
    }
    BeginRequest(std::move(request), false);
    return 0;
}

void ZoltPlayerHttp::UpdateRequest() {
    if (cancelled && state >= StateConnecting && state <= StateReadingBody)
        return Fail("ZoltPlayerHttp: request cancelled\n");
    switch (state) {
    case StateConnecting:
        if (!serverHost || connectHost.empty()) {
            state = StateFailed;
            return;
        }
        if (proxy->ConnectByName(connectHost.c_str(), port) == 1) state = StateSending;
        if (proxy->IsErrorOccurred()) state = StateFailed;
        return;
    case StateSending:
        return StepSend();
    case StateReadingHeader:
        return StepHeader();
    case StateReadingBody:
        return StepBody();
    case StateComplete:
        state = StateIdle;
        return;
    default:
        return;
    }
}

void ZoltPlayerHttp::StepSend() {
    int total = GetRequestLength();
    int sent = total > sentCount ? proxy->Send(GetRequestData() + sentCount, total - sentCount) : 0;
    if (sent == ZoltProxy::IoError) return Fail("ZoltPlayerHttp: send failed\n");
    if (sent > 0) sentCount += sent;
    if (sentCount < total) return;
    receivedCount = 0;
    responseLength = 0;
    state = StateReadingHeader;
}

void ZoltPlayerHttp::StepHeader() {
    // The header is searched and parsed within the bytes received only, so the buffer is not
    // cleared first: a wait for the reply costs one receive a step and nothing more.
    int received = proxy->Recv(receiveBuffer + receivedCount, ReceiveBufferSize - receivedCount);
    if (received == ZoltProxy::NotReady) return;
    if (received == ZoltProxy::IoError) return Fail("ZoltPlayerHttp: receive failed\n");
    if (received == 0) return Fail("ZoltPlayerHttp: closed before the reply's header\n");
    receivedCount += received;
    // Interim replies go before the final one, possibly in the same read.
    HeaderOutcome outcome = HeaderOutcome::Interim;
    while (outcome == HeaderOutcome::Interim) {
        if (!memmem(receiveBuffer, static_cast<size_t>(receivedCount), HeaderEnd, 4)) {
            if (receivedCount >= ReceiveBufferSize) Fail("ZoltPlayerHttp: reply header too long\n");
            return;
        }
        outcome = TakeHeader();
    }
    if (outcome == HeaderOutcome::Failed) return;
    if (state == StateReadingHeader) {
        LogPrintf("ZoltPlayerHttp: continue receive\n");
        state = StateReadingBody;
    }
}

ZoltPlayerHttp::HeaderOutcome ZoltPlayerHttp::TakeHeader() {
    long long announced = 0;
    std::string content;
    int bodyStart = Xhttp::HttpParseResponse(receiveBuffer, receivedCount, statusCode,
                                             statusMessage, headers, announced, content);
    if (bodyStart <= 0) {
        Fail("ZoltPlayerHttp::UpdateRequest parse http response error!\n");
        return HeaderOutcome::Failed;
    }
    if (statusCode == HttpSwitchingProtocols) {
        // Never asked for: the bytes that follow are no HTTP reply.
        Fail("ZoltPlayerHttp: the server switched protocols\n");
        return HeaderOutcome::Failed;
    }
    if (statusCode >= HttpFirstInterim && statusCode < HttpFirstFinal) {
        receivedCount -= bodyStart;
        memmove(receiveBuffer, receiveBuffer + bodyStart, static_cast<size_t>(receivedCount));
        memset(receiveBuffer + receivedCount, 0,
               static_cast<size_t>(ReceiveBufferSize - receivedCount));
        return HeaderOutcome::Interim;
    }
    std::string encoding;
    if (HasNoBody(statusCode)) {
        // The exchange ends with the header, whatever length it announces.
        framing = BodyFraming::Length;
        responseLength = 0;
    } else if (GetHeaderKey(Xhttp::HttpHeaderTransferEncoding, encoding) &&
               strcasestr(encoding.c_str(), "chunked")) {
        framing = BodyFraming::Chunked;
        chunks.emplace(static_cast<size_t>(MaxResponseBody));
    } else if (announced == Xhttp::NoContentLength) {
        framing = BodyFraming::UntilClose;
    } else if (announced < 0 || announced > MaxResponseBody) {
        Fail("ZoltPlayerHttp: refused the reply's length\n");
        return HeaderOutcome::Failed;
    } else {
        framing = BodyFraming::Length;
        // Every byte up to the announced length is written before the body is whole; a body
        // cut short is cleared behind its end by Fail.
        if (announced > 0)
            MakeResponse(static_cast<int>(announced));
        else
            responseLength = 0;
    }
    bodyCount = 0;
    if (framing == BodyFraming::Length && responseLength == 0) {
        Complete();
        return HeaderOutcome::Final;
    }
    TakeBodyBytes(receiveBuffer + bodyStart, receivedCount - bodyStart);
    return state == StateFailed ? HeaderOutcome::Failed : HeaderOutcome::Final;
}

void ZoltPlayerHttp::TakeBodyBytes(const char* data, int length) {
    if (length <= 0) return;
    switch (framing) {
    case BodyFraming::Length:
        AppondResponseData(data, bodyCount, length);
        bodyCount += length;
        if (bodyCount >= responseLength) {
            bodyCount = responseLength;
            Complete();
        }
        return;
    case BodyFraming::Chunked: {
        ChunkedBodyDecoder::Status status =
            chunks->Feed(data, static_cast<size_t>(length), collected);
        bodyCount = static_cast<int>(collected.size());
        if (status == ChunkedBodyDecoder::Status::Failed)
            return Fail("ZoltPlayerHttp: bad chunked body\n");
        if (status == ChunkedBodyDecoder::Status::Done) Complete();
        return;
    }
    case BodyFraming::UntilClose:
        if (static_cast<long long>(collected.size()) + length > MaxResponseBody)
            return Fail("ZoltPlayerHttp: reply body too long\n");
        collected.append(data, static_cast<size_t>(length));
        bodyCount = static_cast<int>(collected.size());
        return;
    }
}

void ZoltPlayerHttp::StepBody() {
    // A body of announced length is received straight into its place in the response, at most
    // what it still lacks; the others pass through the receive buffer. Both read only the bytes
    // that arrived, so nothing clears the buffer first.
    const bool inPlace = framing == BodyFraming::Length && response && bodyCount < responseLength;
    char* into = inPlace ? response.get() + bodyCount : receiveBuffer;
    const int room =
        inPlace ? std::min(ReceiveBufferSize, responseLength - bodyCount) : ReceiveBufferSize;
    int received = proxy->Recv(into, room);
    if (received == ZoltProxy::NotReady) return;
    if (received == ZoltProxy::IoError) return Fail("ZoltPlayerHttp: receive failed\n");
    if (received == 0) return TakeClose();
    if (!inPlace) return TakeBodyBytes(receiveBuffer, received);
    bodyCount += received;
    if (bodyCount >= responseLength) {
        bodyCount = responseLength;
        Complete();
    }
}

void ZoltPlayerHttp::TakeClose() {
    // Only a body that runs until the close is whole when the server closes.
    if (framing != BodyFraming::UntilClose)
        return Fail("ZoltPlayerHttp: closed before the reply's body was whole\n");
    Complete();
}

void ZoltPlayerHttp::Complete() {
    if (framing != BodyFraming::Length) {
        int length = static_cast<int>(collected.size());
        if (length > 0) {
            MakeResponse(length);
            memcpy(response.get(), collected.data(), collected.size());
        } else {
            responseLength = 0;
        }
        collected.clear();
    }
    LogPrintf("ZoltPlayerHttp: reply %d complete, %d body bytes\n", statusCode, responseLength);
    state = StateComplete;
    proxy->CloseSocket();
}
