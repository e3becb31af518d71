#include "online/platform/ZoltPlayerWebComponent.h"

#include "online/ZoltPlayerSereverConfig.h"
#include "online/net/ZoltPlayerHttp.h"
#include "online/platform/SSEncDec.h"
#include "online/platform/ZnApi.h"
#include "online/platform/ZnFields.h"
#include "online/platform/ZnRequestText.h"
#include "online/platform/ZoltPlayerObserver.h"
#include "platform/AndroidLog.h"

#include <cstring>

namespace {
const char* LogTag = "KESTRIN";
constexpr char Delimiter = '|';
constexpr int FunctionField = 1;
constexpr int HostField = 2;
constexpr const char* ReplyMarker = "r";
constexpr const char* ResultSuccess = "s";
constexpr const char* ResultError = "e";
} // namespace

ZoltPlayerWebComponent::ZoltPlayerWebComponent() = default;

ZoltPlayerWebComponent::~ZoltPlayerWebComponent() {
    cursor = nullptr;
    sendTime = 0;
    pendingFunctionId = NoFunction;
}

int ZoltPlayerWebComponent::LoadConfig() {
    SetServiceUrl(ZoltPlayerSereverConfig::GetZoltnetURL());
    protocolVersion = ZoltPlayerSereverConfig::GetPhpVer();
    SetPGI(ZoltPlayerSereverConfig::GetPgi());
    return 1;
}

void ZoltPlayerWebComponent::SetServiceUrl(const char* url) {
    serviceUrl.assign(url ? url : "");
    if (serviceUrl.size() > static_cast<size_t>(MaxUrlLength)) serviceUrl.resize(MaxUrlLength);
    serverAddress.clear();
    scriptPath.clear();
    size_t start = 0;
    for (int field = 0; field < HostField; ++field) {
        start = serviceUrl.find('/', start);
        if (start == std::string::npos) return;
        ++start;
    }
    size_t end = serviceUrl.find('/', start);
    serverAddress = serviceUrl.substr(start, end == std::string::npos ? end : end - start);
    if (end != std::string::npos) scriptPath = serviceUrl.substr(end);
}

void ZoltPlayerWebComponent::CreateHttpClient(const char* version) {
    http = std::make_unique<ZoltPlayerHttp>(serverAddress.c_str(), version, scriptPath.c_str());
}

std::string ZoltPlayerWebComponent::EncodeRequest(const char* request) {
    std::unique_ptr<char[]> blob(SSEncDec_String2Blob(request));
    std::string parameter = "b=";
    if (blob) parameter += blob.get();
    return parameter;
}

void ZoltPlayerWebComponent::BeginWaiting(const char* request) {
    char field[TokenCapacity];
    getValue(request, field, sizeof field, FunctionField, Delimiter);
    pendingFunctionId = ZN_API_ATOI(field);
    sendTime = ZN_API_GET_TIME();
}

int ZoltPlayerWebComponent::SendByGet(const char* request) {
    return SendGetTo(scriptPath.c_str(), request, true);
}

int ZoltPlayerWebComponent::SendGetTo(const char* target, const char* request, bool withVersion) {
    pending = true;
    std::string parameter = EncodeRequest(request);
    BeginWaiting(request);
    // The encoded text decodes back to the request, which may hold user data.
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "SendByGet function %d length %d\n",
                        pendingFunctionId, static_cast<int>(parameter.size()));
    if (withVersion)
        http->sendByGet(target, parameter.c_str());
    else
        http->sendByGetWithNoVer(target, parameter.c_str());
    return 1;
}

int ZoltPlayerWebComponent::SendByPost(const char* request) {
    pending = true;
    std::string parameter = EncodeRequest(request);
    // A POST is awaited like a GET: it times out too.
    BeginWaiting(request);
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "SendByPost buffer length %d\n",
                        static_cast<int>(parameter.size()));
    http->sendByPost(scriptPath.c_str(), parameter.c_str(), nullptr, true);
    return 1;
}

int ZoltPlayerWebComponent::SendRequest(const ZnRequestText& request, const char* logFormat,
                                        Transport transport) {
    if (logFormat && request.IsValid())
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, logFormat, request.Logged().c_str());
    return SendChecked(request, transport);
}

int ZoltPlayerWebComponent::SendChecked(const ZnRequestText& request, Transport transport) {
    if (!request.IsValid()) {
        Refuse(request.FunctionId(), RefusedRequest);
        return 0;
    }
    return transport == Transport::Post ? SendByPost(request.c_str()) : SendByGet(request.c_str());
}

void ZoltPlayerWebComponent::Refuse(int functionId, int errorCode) {
    if (observer) observer->OnRequestFailure(functionId, errorCode);
}

void ZoltPlayerWebComponent::Update() {
    if (!pending || !http) return;
    http->UpdateRequest();
    if (http->IsInProgress()) {
        if (ZN_API_GET_TIME() - sendTime <= RequestTimeoutMs) return;
        int functionId = pendingFunctionId;
        Cancel();
        if (!OnRequestAbandoned(functionId) && observer) observer->OnRequestTimeout(functionId);
        return;
    }
    pending = false;
    if (!http->IsErrorOccurred()) {
        OnUpdateParse();
        return;
    }
    int functionId = pendingFunctionId;
    Cancel();
    if (!OnRequestAbandoned(functionId) && observer) observer->OnNetworkError();
}

void ZoltPlayerWebComponent::Cancel() {
    pending = false;
    __android_log_write(ANDROID_LOG_DEBUG, LogTag, "ZoltPlayerWebComponent::Cancel()!!\n");
    cursor = nullptr;
    replyEnd = nullptr;
    replyLength = 0;
    if (http) http->Cancel();
    sendTime = 0;
    pendingFunctionId = NoFunction;
}

int ZoltPlayerWebComponent::OnUpdateParse() {
    const char* reply = http ? http->GetResponse() : nullptr;
    int length = http ? http->GetResponseLen() : 0;
    if (!reply || length <= 0) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "ZoltPlayerWebComponent::OnUpdateParse() error, null ptr.\n");
        if (observer) observer->OnNetworkError();
        return 0;
    }
    StartResponseParser(reply, length);
    auto token = std::make_unique<char[]>(DispatchTokenCapacity);
    GetNextResponseToken(token.get(), DispatchTokenCapacity);
    char kind = token[0];
    if ((kind != 'f' && kind != 'g') || token[1] != '\0') {
        if (observer) observer->OnNetworkError();
        return 1;
    }
    int functionId =
        GetFunctionID(kind, ZN_API_ATOI(GetNextResponseToken(token.get(), DispatchTokenCapacity)));
    if (!IsNextResponseStringToken(ReplyMarker)) {
        if (observer) observer->OnNetworkError();
        return 1;
    }
    GetNextResponseToken(token.get(), DispatchTokenCapacity);
    if (std::strcmp(token.get(), ResultSuccess) == 0) return OnUpdateSuccess(functionId);
    if (std::strcmp(token.get(), ResultError) == 0) return OnUpdateFailure(functionId);
    // Not a reply of this protocol: the owner must hear that the request ended.
    if (observer) observer->OnNetworkError();
    return 1;
}

int ZoltPlayerWebComponent::OnUpdateSuccess(int functionId) {
    if (observer) observer->OnRequestSuccess(functionId, cursor, GetRemainingLength());
    return 1;
}

int ZoltPlayerWebComponent::OnUpdateFailure(int functionId) {
    int code = GetNextResponseIntToken();
    if (observer) observer->OnRequestFailure(functionId, code);
    return 1;
}

void ZoltPlayerWebComponent::StartResponseParser(const char* data, int length) {
    cursor = data;
    replyLength = data && length > 0 ? length : 0;
    replyEnd = data ? data + replyLength : nullptr;
}

int ZoltPlayerWebComponent::GetRemainingLength() const {
    return cursor ? static_cast<int>(replyEnd - cursor) : 0;
}

char* ZoltPlayerWebComponent::GetNextResponseToken(char* buffer, int capacity) {
    buffer[0] = '\0';
    if (!cursor || cursor >= replyEnd) return buffer;
    const char* end = static_cast<const char*>(std::memchr(cursor, Delimiter, replyEnd - cursor));
    const char* stop = end ? end : replyEnd;
    // A NUL inside the reply ends the token as it ends the text.
    const char* nul = static_cast<const char*>(std::memchr(cursor, '\0', stop - cursor));
    int length = static_cast<int>((nul ? nul : stop) - cursor);
    if (length >= capacity) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "ZoltPlayerWebComponent: reply token of %d characters cut to %d\n",
                            length, capacity - 1);
        length = capacity - 1;
    }
    std::memcpy(buffer, cursor, length);
    buffer[length] = '\0';
    cursor = end ? end + 1 : replyEnd;
    return buffer;
}

std::map<std::string, std::string> ZoltPlayerWebComponent::ReadResponsePairs() {
    std::map<std::string, std::string> pairs;
    auto key = std::make_unique<char[]>(DispatchTokenCapacity);
    auto value = std::make_unique<char[]>(DispatchTokenCapacity);
    while (*GetNextResponseToken(key.get(), DispatchTokenCapacity) != '\0') {
        GetNextResponseToken(value.get(), DispatchTokenCapacity);
        if (value[0] != '\0') pairs.emplace(key.get(), value.get());
    }
    return pairs;
}

int ZoltPlayerWebComponent::GetNextResponseIntToken() {
    char token[TokenCapacity];
    return ZN_API_ATOI(GetNextResponseToken(token, sizeof token));
}

bool ZoltPlayerWebComponent::IsNextResponseIntToken(int value) {
    return GetNextResponseIntToken() == value;
}

bool ZoltPlayerWebComponent::IsNextResponseStringToken(const char* text) {
    char token[TokenCapacity];
    return std::strcmp(GetNextResponseToken(token, sizeof token), text) == 0;
}

int ZoltPlayerWebComponent::GetFunctionID(char kind, int id) {
    if (kind == 'f') return id;
    if (kind == 'g') return id + SecondKindOffset;
    return NoFunction;
}
