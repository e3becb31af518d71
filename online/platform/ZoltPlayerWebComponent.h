#pragma once
// A platform component that talks to the service over HTTP: it encodes one request at a time,
// polls the exchange from the logic step and dispatches the reply "kind|id|r|result|payload" to
// its handlers, which report to the observer.
#include "online/platform/ZoltPlayerComponent.h"

#include <map>
#include <memory>
#include <string>

class ZnRequestText;
class ZoltPlayerHttp;

class ZoltPlayerWebComponent : public ZoltPlayerComponent {
public:
    // A request without a complete reply this long after sending is abandoned.
    static constexpr uint32_t RequestTimeoutMs = 18000;
    // The pending function id while nothing is awaited.
    static constexpr int NoFunction = -1;
    // Replies of kind "g" carry ids offset by this much.
    static constexpr int SecondKindOffset = 500;
    // The error code of a request refused before it was sent.
    static constexpr int RefusedRequest = -100;
    // The token buffers of the integer and string tests.
    static constexpr int TokenCapacity = 256;
    // The token buffer of the dispatcher.
    static constexpr int DispatchTokenCapacity = 4096;
    // The longest service URL taken from the configuration.
    static constexpr int MaxUrlLength = 255;

    ZoltPlayerWebComponent();
    ~ZoltPlayerWebComponent() override;

    // Takes the service URL, protocol version and game id of the stored server configuration.
    virtual int LoadConfig();
    // Empty when none.
    const char* GetHttpServerAddress() const { return serverAddress.c_str(); }
    const std::string& GetScriptPath() const { return scriptPath; }
    const std::string& GetServiceUrl() const { return serviceUrl; }
    bool IsPending() const { return pending; }
    int GetPendingFunctionId() const { return pendingFunctionId; }

    virtual int SendByGet(const char* request);
    virtual int SendByPost(const char* request);
    void Update() override;
    virtual void Cancel();
    virtual int OnUpdateParse();
    virtual int OnUpdateSuccess(int functionId);
    virtual int OnUpdateFailure(int functionId);

    void StartResponseParser(const char* data, int length);
    // Copies the next token, cut to the capacity (logged), and returns the buffer.
    char* GetNextResponseToken(char* buffer, int capacity);
    int GetNextResponseIntToken();
    bool IsNextResponseIntToken(int value);
    bool IsNextResponseStringToken(const char* text);
    // Key and value tokens up to the first empty key; pairs with an empty value are skipped and
    // of a repeated key the first value counts.
    std::map<std::string, std::string> ReadResponsePairs();
    // The unread rest of the reply and its length.
    const char* GetResponseCursor() const { return cursor; }
    int GetRemainingLength() const;
    static int GetFunctionID(char kind, int id);

protected:
    // Splits the URL at "/": field 2 is the server address, the rest the script path.
    void SetServiceUrl(const char* url);
    // The HTTP client for the current server address and script path; null version for none.
    void CreateHttpClient(const char* version);
    // The request's function id (its field 1), recorded with the send time.
    void BeginWaiting(const char* request);
    // Sends the request by GET to the target, with or without the "v" parameter.
    int SendGetTo(const char* target, const char* request, bool withVersion);
    // The encoded request as the "b=" parameter.
    static std::string EncodeRequest(const char* request);
    enum class Transport { Get, Post };
    // Logs the text without its secret values with the format (none for no line) and sends it;
    // a request whose values held the delimiter is refused with RefusedRequest instead.
    int SendRequest(const ZnRequestText& request, const char* logFormat,
                    Transport transport = Transport::Get);
    // Sends the request, or refuses it when its values held the delimiter; logs nothing.
    int SendChecked(const ZnRequestText& request, Transport transport);
    // Reports a refusal: nothing is sent.
    void Refuse(int functionId, int errorCode);
    // Called on a time-out and a transport fault of the abandoned request, before the observer
    // hears of it; true when the component reported the outcome itself.
    virtual bool OnRequestAbandoned(int functionId) {
        static_cast<void>(functionId);
        return false;
    }

    std::string serverAddress;
    std::string scriptPath;
    std::string protocolVersion;
    std::string serviceUrl;
    std::unique_ptr<ZoltPlayerHttp> http;
    const char* cursor = nullptr;
    const char* replyEnd = nullptr;
    int replyLength = 0;
    bool pending = false;
    int64_t sendTime = 0;
    int pendingFunctionId = NoFunction;
};
