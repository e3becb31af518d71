#include "online/tracking/TrackingConnection.h"

#include "engine/core/Log.h"
#include "online/net/ZoltPlayerHttp.h"

#include <cctype>
#include <cstring>

namespace tralo {

namespace {
constexpr const char* ClientVersion = "1";
constexpr const char* AcceptedMark = "200";
constexpr size_t AcceptedMarkChars = 3;

bool IsDigit(char c) {
    return isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

TrackingConnection::TrackingConnection(std::string serviceHost) : host(std::move(serviceHost)) {
    Renew();
}

TrackingConnection::~TrackingConnection() = default;

void TrackingConnection::Renew() {
    client = std::make_unique<ZoltPlayerHttp>(host.c_str(), ClientVersion, nullptr);
}

void TrackingConnection::setCallback(Callback onFinish, void* data) {
    callback = onFinish;
    userData = data;
}

void TrackingConnection::sendData(bool packageIdRequest, const char* text) {
    std::string target = "http://" + host;
    if (packageIdRequest) target += PackageIdPath;
    if (!client || host.empty() || target.size() > MaxUrlChars) {
        LogPrintf("TrackingConnection: no exchange possible with this host");
        if (callback) callback(nullptr, false, userData);
        return;
    }
    url = std::move(target);
    body = text ? text : "";
    client->sendByPost(url.c_str(), body.c_str(), ContentType, false);
    finished = false;
}

void TrackingConnection::Update() {
    if (!client || finished) return;
    client->UpdateRequest();
    if (client->IsInProgress()) return;
    // A reply cut after its status line is no answer: its body is not handed on.
    const char* reply = client->IsErrorOccurred() ? nullptr : client->GetResponse();
    const bool success = IsAccepted(client->GetStatusCode(), reply);
    if (callback) callback(reply, success, userData);
    finished = true;
    body.clear();
    Renew();
}

void TrackingConnection::Cancel() {
    if (finished) return;
    finished = true;
    body.clear();
    Renew();
}

bool TrackingConnection::IsAccepted(int status, const char* reply) {
    if (status != SuccessStatus || !reply) return false;
    for (const char* at = strstr(reply, AcceptedMark); at; at = strstr(at + 1, AcceptedMark)) {
        const bool digitBefore = at > reply && IsDigit(at[-1]);
        const bool digitAfter = IsDigit(at[AcceptedMarkChars]);
        if (!digitBefore && !digitAfter) return true;
    }
    return false;
}

} // namespace tralo
