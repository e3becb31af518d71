/*
 * Passes the front's requests to the host's Facebook library and turns the host's completions back
 * into results. Login, wall posts and the two profile queries only start work: their request stays
 * in progress until applyCompletion receives a matching completion. Logout completes its request
 * at once, and a profile query without a login is reported straight away.
 */
#include "social/networks/FacebookSNSWrapper.h"

#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSHostHooks.h"
#include "social/front/SNSParams.h"

namespace {
const char* CanceledMessage = "Facebook Android SNS ERROR: User canceled the post dialog.\n";
constexpr int PostTexts = 5;

// The requests that wait on the host's library; only they take its completions.
bool WaitsOnHost(const SNSRequest& request) {
    if (request.network != CLIENT_SNS_FACEBOOK || request.status != SNS_STATUS_IN_PROGRESS)
        return false;
    switch (request.type) {
    case SNS_REQUEST_TYPE_UID:
    case SNS_REQUEST_TYPE_NAME:
    case SNS_REQUEST_TYPE_POST_TO_WALL:
    case SNS_REQUEST_TYPE_LOGIN:
        return true;
    default:
        return false;
    }
}
} // namespace

int32_t FacebookSNSWrapper::init() {
    SNSHostFacebookInit();
    // Marked as initialized right after the host call, without waiting for a completion.
    ClientSNSInterface::GetInstance()->setInitialized(CLIENT_SNS_FACEBOOK);
    return 1;
}

void FacebookSNSWrapper::getUid(SNSRequest* request) {
    if (isLoggedIn())
        SNSHostFacebookGetMyInfo();
    else
        reportNotLoggedIn(request);
}

void FacebookSNSWrapper::getName(SNSRequest* request) {
    // One host call serves both queries; applyCompletion later tells them apart by the request's
    // type.
    getUid(request);
}

void FacebookSNSWrapper::postToWall(SNSRequest* request) {
    std::string texts[PostTexts];
    readParamCount(request);
    // Each text is preceded by its tag, and the order read here is the order of the host's
    // arguments. The pointers passed on are valid only during the call, as the array is local.
    for (std::string& text : texts) {
        readParamTag(request);
        text = readParamString(request);
    }
    SNSHostFacebookPostToWall(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                              texts[3].c_str(), texts[4].c_str());
}

void FacebookSNSWrapper::login(SNSRequest*) {
    SNSHostFacebookLogin();
}

void FacebookSNSWrapper::logout(SNSRequest* request) {
    SNSHostFacebookLogout();
    request->Complete();
}

bool FacebookSNSWrapper::isLoggedIn() {
    return SNSHostFacebookIsLoggedIn() == 1;
}

void FacebookSNSWrapper::applyCompletion(SNSRequest* head, const SNSHostCompletion& completion) {
    // A completion that finds no waiting request at the head is dropped.
    if (!head || !WaitsOnHost(*head)) return;
    switch (completion.kind) {
    case SNSHostCompletion::DialogDidComplete:
        // A finished dialog says nothing to a profile query, which goes on waiting for its data.
        if (head->type == SNS_REQUEST_TYPE_LOGIN || head->type == SNS_REQUEST_TYPE_POST_TO_WALL)
            head->Complete();
        break;
    case SNSHostCompletion::DataLoad:
        if (head->type == SNS_REQUEST_TYPE_UID) {
            // The id query receives the host's whole data text; only the name query extracts a
            // part.
            head->stringResult = completion.data;
            head->Complete();
        } else if (head->type == SNS_REQUEST_TYPE_NAME) {
            head->stringResult = NameOf(completion.data);
            head->Complete();
        }
        break;
    case SNSHostCompletion::DialogDidNotComplete:
    case SNSHostCompletion::FailWithError:
        // Both kinds give the same text, whatever the type of the request.
        head->Fail(CanceledMessage);
        break;
    }
}

// A plain text search, not a JSON parser: the first exact marker counts, so a space after the
// colon prevents a match. {"id":"7","name":"Al"} gives Al. Without the marker the name is empty,
// and the request still completes.
std::string FacebookSNSWrapper::NameOf(const std::string& data) {
    static const std::string marker = "\"name\":\"";
    const size_t start = data.find(marker);
    if (start == std::string::npos) return {};
    const size_t from = start + marker.size();
    const size_t end = data.find('"', from);
    return data.substr(from, end == std::string::npos ? std::string::npos : end - from);
}
