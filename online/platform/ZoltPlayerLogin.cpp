#include "online/platform/ZoltPlayerLogin.h"

#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZnApi.h"
#include "online/platform/ZnRequestText.h"
#include "online/platform/ZoltPlayerObserver.h"
#include "platform/AndroidLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {
const char* LogTag = "KESTRIN";
constexpr char RecordDelimiter = '|';
constexpr char ProductFieldDelimiter = '^';
constexpr int UnitValue = 1;

bool IsGiven(const char* text) {
    return text && *text;
}

std::string Field(const std::string& text, size_t& start, char delimiter) {
    size_t end = text.find(delimiter, start);
    std::string field = text.substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    return field;
}

// The value cut to the length, with a log line when it was longer.
std::string Bounded(const std::string& value, int length, const char* what) {
    if (value.size() <= static_cast<size_t>(length)) return value;
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "ZoltPlayerLogin: %s cut to %d characters\n",
                        what, length);
    return value.substr(0, length);
}
} // namespace

ZoltPlayerLogin::ZoltPlayerLogin() {
    ZoltPlayerWebComponent::LoadConfig();
    CreateHttpClient(protocolVersion.c_str());
}

ZoltPlayerLogin::~ZoltPlayerLogin() {
    m_isLoggedIn = false;
    m_t = 0;
}

int ZoltPlayerLogin::SendLogin(const char* userName, const char* password, const char* udid, int o,
                               const char* d, const char* language, bool qvlive, const char* sid) {
    if (!IsGiven(userName)) {
        Refuse(LoginFunction, MissingUserName);
        return 0;
    }
    if (!IsGiven(password)) {
        Refuse(LoginFunction, MissingPassword);
        return 0;
    }
    ZnRequestText request(LoginFunction, GetPGI());
    request.Add("u", userName).Add("p", password);
    if (o > 0) request.Add("o", o);
    if (d) request.Add("d", d);
    request.Add("un", UnitValue).Add("n", UnitValue);
    if (language) {
        request.Add("l", language);
        m_language = language;
    }
    if (m_t > 0) request.Add("t", m_t);
    if (udid) request.Add("udid", udid);
    request.Add("qvlive", qvlive ? 1 : 0);
    if (IsGiven(ZoltPlayerSereverConfig::GetGameVersion()))
        request.Add("ver", ZoltPlayerSereverConfig::GetGameVersion());
    if (sid) request.Add("sid", sid);
    // The text holds the password: it is not logged.
    return SendRequest(request, nullptr);
}

int ZoltPlayerLogin::sendRegister(const char* userName, const char* password, const char* email,
                                  const char* country, bool ef, const char* udid, bool o,
                                  const char* d, bool qvlive) {
    if (!userName || !password || !email || !country) {
        Refuse(RegisterFunction, RefusedRequest);
        return 0;
    }
    ZnRequestText request(RegisterFunction, GetPGI());
    request.Add("u", userName).Add("p", password).Add("e", email).Add("c", country);
    request.Add("ef", ef ? 1 : 0).Add("o", o ? 1 : 0);
    if (d) request.Add("d", d);
    if (udid) request.Add("udid", udid);
    if (IsGiven(ZoltPlayerSereverConfig::GetGameVersion()))
        request.Add("ver", ZoltPlayerSereverConfig::GetGameVersion());
    request.Add("qvlive", qvlive ? 1 : 0);
    return SendRequest(request, nullptr);
}

int ZoltPlayerLogin::SendLogout() {
    ZnRequestText request(LogoutFunction, GetPGI());
    request.Add("u", GetUID());
    m_isLoggedIn = false;
    return SendRequest(request, "[Logout] before String2Blob -> buffer = %s\n");
}

int ZoltPlayerLogin::SendKeepAlive() {
    ZnRequestText request(KeepAliveFunction, GetPGI());
    request.Add("u", GetUID());
    m_lastSendTime = ZN_API_GET_TIME();
    return SendRequest(request, "SendKeepAlive -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGetServerTimeStamp() {
    ZnRequestText request(ServerTimeStampFunction, GetPGI());
    request.Add("u", GetUID());
    m_lastSendTime = ZN_API_GET_TIME();
    return SendRequest(request, "SendGetServerTimeStamp -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGetLobbyServer() {
    ZnRequestText request(LobbyServerFunction, GetPGI());
    request.Add("u", GetUID());
    m_lastSendTime = ZN_API_GET_TIME();
    return SendRequest(request, "SendGetLobbyServer -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGetLobbyServerWithGameCenter(const char* user, const char* hu,
                                                      const char* version) {
    ZnRequestText request(LobbyServerFunction, GetPGI());
    request.Add("u", user);
    if (version) request.Add("ver", version);
    if (hu) request.Add("hu", hu);
    m_lastSendTime = ZN_API_GET_TIME();
    return SendRequest(request, "SendGetLobbyServer -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGameInvitationGetLobbyServer(const char* cn) {
    ZnRequestText request(InvitationLobbyFunction, GetPGI());
    request.Add("u", GetUID()).Add("cn", cn);
    m_lastSendTime = ZN_API_GET_TIME();
    return SendRequest(request, "SendGameInvitationGetLobbyServer -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGetProductInfo(const char* l) {
    ZnRequestText request(ProductInfoFunction, GetPGI());
    request.Add("u", GetUID());
    if (IsGiven(l)) request.Add("l", l);
    return SendRequest(request, "ZoltPlayerLogin::SendGetProductInfo -> buffer = %s\n");
}

int ZoltPlayerLogin::SendGetAPNSInfo(int t) {
    ZnRequestText request(ApnsInfoFunction, GetPGI());
    request.Add("u", GetUID()).Add("t", t);
    return SendRequest(request, "ZoltPlayerLogin::SendGetAPNSInfo -> buffer = %s\n");
}

bool ZoltPlayerLogin::ShouldSendKeepAlive() const {
    // A keep-alive sent over a waiting request would replace it and lose its outcome.
    return m_isLoggedIn && !pending && ZN_API_GET_TIME() - m_lastSendTime > KeepAliveIntervalMs;
}

void ZoltPlayerLogin::KeepAlive() {
    if (ShouldSendKeepAlive()) SendKeepAlive();
}

void ZoltPlayerLogin::Update() {
    KeepAlive();
    ZoltPlayerWebComponent::Update();
}

int ZoltPlayerLogin::OnUpdateSuccess(int functionId) {
    switch (functionId) {
    case LoginFunction:
        return ReadLogin();
    case KeepAliveFunction:
        GetNextResponseIntToken();
        m_t = GetNextResponseIntToken();
        break;
    case LogoutFunction:
        m_isLoggedIn = false;
        break;
    case ApnsInfoFunction:
        ReadApnsInfo();
        break;
    case ProductInfoFunction:
        ReadProductList();
        break;
    case ServerTimeStampFunction:
        GetNextResponseIntToken();
        m_serverTimeStamp = static_cast<int64_t>(GetNextResponseIntToken());
        break;
    default:
        break;
    }
    return ZoltPlayerWebComponent::OnUpdateSuccess(functionId);
}

int ZoltPlayerLogin::ReadLogin() {
    std::map<std::string, std::string> pairs = ReadResponsePairs();
    auto value = [&](const char* key) -> const std::string* {
        auto found = pairs.find(key);
        return found == pairs.end() ? nullptr : &found->second;
    };
    const std::string* uid = value("u");
    if (uid) SetUID(uid->c_str());
    const std::string* t = value("t");
    if (!uid || !t) {
        Refuse(LoginFunction, MissingReplyFields);
        return 1;
    }
    m_t = ZN_API_ATOI(t->c_str());
    if (const std::string* text = value("un")) m_userName = *text;
    if (const std::string* text = value("n")) m_userNumber = *text;
    if (const std::string* text = value("gct")) m_gct = *text;
    if (const std::string* text = value("tk")) m_token = *text;
    if (const std::string* text = value("tke"))
        m_tokenExpiry = static_cast<uint32_t>(ZN_API_ATOI(text->c_str())) * TokenExpiryScale;
    if (const std::string* text = value("sid")) m_sid = Bounded(*text, SidLength, "sid");
    m_isLoggedIn = true;
    if (observer) observer->OnRequestSuccess(LoginFunction, cursor, GetRemainingLength());
    return 1;
}

void ZoltPlayerLogin::ReadApnsInfo() {
    if (GetRemainingLength() == 0) return;
    std::string payload(cursor, GetRemainingLength());
    size_t at = 0;
    apnsIp = Bounded(Field(payload, at, RecordDelimiter), ApnsAddressLength, "push address");
    apnsPort = static_cast<unsigned>(ZN_API_ATOI(Field(payload, at, RecordDelimiter).c_str()));
    apnsFeedBackIp =
        Bounded(Field(payload, at, RecordDelimiter), ApnsAddressLength, "feedback address");
    apnsFeedBackPort =
        static_cast<unsigned>(ZN_API_ATOI(Field(payload, at, RecordDelimiter).c_str()));
    apnsPublicPemPath =
        Bounded(Field(payload, at, RecordDelimiter), ApnsTextLength, "certificate path");
    apnsPrivateKeyPemPath =
        Bounded(Field(payload, at, RecordDelimiter), ApnsTextLength, "key path");
    apnsPrivateKeyPassword =
        Bounded(Field(payload, at, RecordDelimiter), ApnsTextLength, "key password");
}

void ZoltPlayerLogin::ReadProductList() {
    if (GetRemainingLength() == 0) return;
    std::string payload(cursor, GetRemainingLength());
    products.clear();
    // One record per field, so the list never outgrows the payload.
    size_t count = std::count(payload.begin(), payload.end(), RecordDelimiter) + 1;
    size_t at = 0;
    for (size_t index = 0; index < count; ++index) {
        std::string record =
            Bounded(Field(payload, at, RecordDelimiter), ProductRecordLength, "product record");
        size_t part = 0;
        Product product;
        product.pgi = ZN_API_ATOI(Field(record, part, ProductFieldDelimiter).c_str());
        product.id = ZN_API_ATOI(Field(record, part, ProductFieldDelimiter).c_str());
        product.name =
            Bounded(Field(record, part, ProductFieldDelimiter), ProductNameLength, "product name");
        products.push_back(std::move(product));
    }
}

bool ZoltPlayerLogin::HasProduct(int index) const {
    return index >= 0 && index < static_cast<int>(products.size());
}

int ZoltPlayerLogin::getProductPGI(int index) const {
    return HasProduct(index) ? products[index].pgi : NoProductValue;
}

int ZoltPlayerLogin::getProductID(int index) const {
    return HasProduct(index) ? products[index].id : NoProductValue;
}

const char* ZoltPlayerLogin::getProductName(int index) const {
    return HasProduct(index) ? products[index].name.c_str() : nullptr;
}

int ZoltPlayerLogin::OnUpdateFailure(int functionId) {
    int code = GetNextResponseIntToken();
    if (functionId == RegisterFunction && code == RegisterUidTaken &&
        IsNextResponseStringToken("u")) {
        char token[TokenCapacity];
        m_registerUid =
            Bounded(GetNextResponseToken(token, sizeof token), RegisterUidLength, "registered uid");
    }
    if (functionId == LoginFunction && code == LoginRefusedWithTexts) {
        auto token = std::make_unique<char[]>(DispatchTokenCapacity);
        m_loginFailureText1 = GetNextResponseToken(token.get(), DispatchTokenCapacity);
        m_loginFailureText2 = GetNextResponseToken(token.get(), DispatchTokenCapacity);
    }
    if (observer) observer->OnRequestFailure(functionId, code);
    return 1;
}
