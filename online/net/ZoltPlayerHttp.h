#pragma once
// The HTTP/1.1 client of the online features: one object per server host, one request at a
// time, advanced by UpdateRequest once per logic step. It writes the request itself, connects
// through its ZoltProxy, sends what the socket takes each step, and reads the reply framed by
// Content-Length, as a chunked body, or until the server closes; interim (1xx) replies are
// skipped, and 204 and 304 replies end with their header. Every fault ends in state 6.
#include "online/net/ChunkedBodyDecoder.h"
#include "online/net/HttpHeaderMap.h"
#include "online/net/ZoltPlayerSocketObserver.h"
#include "online/net/ZoltProxy.h"

#include <memory>
#include <optional>
#include <string>

class ZoltPlayerHttp : public ZoltPlayerSocketObserver {
public:
    static constexpr int StateIdle = 0;
    static constexpr int StateConnecting = 1;
    static constexpr int StateSending = 2;
    static constexpr int StateReadingHeader = 3;
    static constexpr int StateReadingBody = 4;
    static constexpr int StateComplete = 5;
    static constexpr int StateFailed = 6;

    static constexpr int DefaultPort = 80;
    static constexpr int NoStatus = -1;
    static constexpr int ReceiveBufferSize = 11264;
    // Longest request head (request line and header lines) written.
    static constexpr int MaxRequestHead = 8 * 1024;
    // Longest body taken, announced or collected.
    static constexpr long long MaxResponseBody = 16 * 1024 * 1024;

    // The server host may end in ":port"; the Host line carries it as given.
    ZoltPlayerHttp(const char* serverHost, const char* version, const char* auxiliary);
    ~ZoltPlayerHttp() override;
    ZoltPlayerHttp(const ZoltPlayerHttp&) = delete;
    ZoltPlayerHttp& operator=(const ZoltPlayerHttp&) = delete;

    char* GetRequestData() override;
    int GetRequestLength() override;
    void SetResponseData(char* data, int length) override;
    void SetResponseLen(int length) override { responseLength = length; }

    // The body, NUL-terminated; null when the reply had none.
    char* GetResponse() { return response.get(); }
    int GetResponseLen() const { return responseLength; }
    void AppondResponseData(const char* data, int offset, int length);

    void sendByGetWithNoVer(const char* path, const char* query);
    void sendByGet(const char* path, const char* query);
    void sendByPost(const char* path, const char* body, const char* contentType,
                    bool appendVersion);
    void sendByPostWithNoVer(const char* path, const char* body, const char* contentType);
    int sendVideoByPost(const char* url, const char* query, const char* data, int* length,
                        const char* fileName);
    int downloadFile(const char* host, const char* path, const char* cookie, const char* referer,
                     int rangeStart, int rangeEnd);

    void UpdateRequest();
    // Closes the connection and frees the request and the response; the next update fails the
    // request unless a new one is started.
    void Cancel();
    bool IsInProgress() const { return state >= StateConnecting && state <= StateComplete; }
    bool IsErrorOccurred() const { return state == StateFailed; }
    int GetStatusCode() const { return statusCode; }
    const std::string& GetStatusMessage() const { return statusMessage; }
    // The value of the last reply's header line of that name (any case): 1, else 0.
    int GetHeaderKey(const char* name, std::string& value) const;
    bool IsSendByPost() const { return sendByPostMode; }
    void Start();
    const char* GetServerAddress() const;
    int GetSendPercentage() const;
    int GetState() const { return state; }
    unsigned short GetPort() const { return port; }

private:
    enum class BodyFraming { Length, Chunked, UntilClose };
    // What a whole header in the receive buffer was: an interim (1xx) reply, dropped from the
    // buffer, the final reply's, or a failure.
    enum class HeaderOutcome { Interim, Final, Failed };

    void BeginRequest(std::string request, bool post);
    void SendGet(const char* path, const char* query, bool withVersion);
    void SendPost(const char* path, const char* body, const char* contentType, bool withVersion);
    void StepSend();
    void StepHeader();
    void StepBody();
    HeaderOutcome TakeHeader();
    void TakeBodyBytes(const char* data, int length);
    // The response storage for a body of that length, NUL-terminated, its bytes left as they
    // are; true when it is the last request's storage (which may hold that request's bytes).
    bool MakeResponse(int length);
    void TakeClose();
    void Complete();
    void Fail(const char* why);

    std::unique_ptr<ZoltProxy> proxy;
    int statusCode = NoStatus;
    std::string statusMessage;
    HttpHeaderMap headers;
    std::string requestText;
    char receiveBuffer[ReceiveBufferSize] = {};
    int receivedCount = 0;
    std::unique_ptr<char[]> response;
    int responseLength = 0;
    // The storage of the response before, taken again by a body no longer than it
    // (spareResponseSize bytes with the terminator); freed with the response by Cancel.
    std::unique_ptr<char[]> spareResponse;
    size_t spareResponseSize = 0;
    std::optional<std::string> serverHost;
    std::string connectHost;
    unsigned short port = DefaultPort;
    std::string version;
    std::optional<std::string> auxiliary;
    std::string postBuffer;
    bool sendByPostMode = false;
    int state = StateIdle;
    int bodyCount = 0;
    int sentCount = 0;
    // Set by Cancel: the next update ends the request as failed.
    bool cancelled = false;
    BodyFraming framing = BodyFraming::Length;
    std::optional<ChunkedBodyDecoder> chunks;
    std::string collected;
};
