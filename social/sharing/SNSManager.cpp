/*
 * Moves shares forward by the results of finished requests. Update takes a finished request from
 * the front, hands it to OnFailed or OnDone by its status and then pops it. StartSharing queues a
 * share, and only the share at the head of the queue is worked on: it logs in if needed, fetches
 * the name if a text holds the placeholder, and posts. The end of the post, or a failure, brings
 * NextShare, which drops it and starts the one behind. Names are cached per network and outlast
 * the shares, so a later share can be filled without asking again.
 */
#include "social/sharing/SNSManager.h"

#include "engine/core/Log.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSHostHooks.h"

#include <cstdio>

using game::sns::SNSDataCache;

namespace {
const char* LogTag = "KESTRIN";

void Print(const char* text) {
    LogStdoutPrintf("%s\n", text);
}
} // namespace

// Takes the request front down along with the manager, so no pointer to the front may be used
// after this.
SNSManager::~SNSManager() {
    caches.clear();
    ClientSNSInterface::DestroyInstance();
}

std::string SNSManager::GetPlaceholder(int32_t key) const {
    const auto found = placeholders.find(key);
    return found == placeholders.end() ? std::string() : found->second;
}

void SNSManager::Dispatch(int32_t eventId, bool success) {
    if (events && dispatch) dispatch(*events, eventId, success);
}

void SNSManager::Update(uint32_t stepMs) {
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    if (!front->UpdateRequests(stepMs)) return;
    const SNSRequest* head = front->GetCurrentRequest();
    // Network and type are copied out first, because the handlers below may queue further requests
    // on the same front.
    const int32_t network = head->network;
    const int32_t type = head->type;
    if (head->status == SNS_STATUS_FAILED) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag, "SNS ERROR: %s\n",
                            front->getErrorMessage().c_str());
        OnFailed(network, type);
    } else {
        OnDone(network, type);
    }
    // Popped last: getNameResult and getErrorMessage are read while the finished request is still
    // the current one.
    front->popFinishedRequest();
}

void SNSManager::OnFailed(int32_t network, int32_t type) {
    if (network == CLIENT_SNS_QVLIVE && type == SNS_REQUEST_TYPE_POST_TO_WALL) {
        Print("QVLive Post To Wall failed");
        Dispatch(SNSQVLivePostResultEvent, false);
    } else if (network == CLIENT_SNS_QVLIVE && type == SNS_REQUEST_TYPE_LOGIN) {
        Dispatch(SNSQVLiveLoginResultEvent, false);
    }
    // Every failure drops the front share, whatever its network: the share's life relies on
    // every failed request moving the queue on (the refused duplicate name request after a
    // login does), and Facebook is the only network the game initialises.
    NextShare();
}

void SNSManager::OnDone(int32_t network, int32_t type) {
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    switch (type) {
    case SNS_REQUEST_TYPE_USER_DATA:
        break;
    case SNS_REQUEST_TYPE_NAME: {
        // Sent before the name is stored, so a handler that runs within the dispatch still finds
        // the cache as it was.
        if (network == CLIENT_SNS_FACEBOOK) Dispatch(SNSNameResultEvent, true);
        const std::string name = front->getNameResult();
        GetDataCache(network)->SetData(SNSDataCache::NameKey, name);
        if (shares.empty()) break;
        // The name fills the front share whatever its network (kept as the game has it).
        const auto placeholder = placeholders.find(SNSDataCache::NameKey);
        if (placeholder != placeholders.end())
            ReplaceText(shares.front(), SNSDataCache::NameKey, placeholder->second, name);
        // Posts only when no key is pending any more; otherwise the share waits for the result of
        // the request just made.
        if (!RequestPendingData(shares.front())) PostShare(shares.front());
        break;
    }
    case SNS_REQUEST_TYPE_POST_TO_WALL:
        if (network == CLIENT_SNS_QVLIVE) {
            Print("QVLive Post To Wall succeeded");
            Dispatch(SNSQVLivePostResultEvent, true);
        }
        NextShare();
        break;
    case SNS_REQUEST_TYPE_LOGIN:
        if (network == CLIENT_SNS_QVLIVE) Dispatch(SNSQVLiveLoginResultEvent, true);
        if (!shares.empty() && !RequestPendingData(shares.front())) PostShare(shares.front());
        break;
    default:
        __android_log_write(ANDROID_LOG_DEBUG, LogTag, "SNS Request succeeded!\n");
        break;
    }
}

void SNSManager::StartSharing(int32_t network, const std::string& text1, const std::string& text2,
                              const std::string& text3, const std::string& text4,
                              const std::string& text5) {
    ClientSNSInterface::GetInstance();
    if (!ClientSNSInterface::isSupported(network)) return;
    GetDataCache(network);
    shares.emplace_back(network, std::array<std::string, ShareRequest::TextCount>{
                                     text1, text2, text3, text4, text5});
    // A larger size means an earlier share is still under way; NextShare starts this one when its
    // turn comes. With an empty queue the size is now 1 and the share starts at once.
    if (shares.size() != 1) return;
    Print("Start Sharing");
    ProcessShare(shares.front());
}

void SNSManager::ProcessShare(ShareRequest& share) {
    // Text 5 is never searched.
    for (size_t text : {1, 4, 3, 2}) FillPlaceholder(share, text);
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    if (front->isLoggedIn(share.GetNetwork())) {
        if (!RequestPendingData(share)) PostShare(share);
        return;
    }
    // The login is asked for ahead of the name. The result of RequestPendingData is not needed
    // here, as OnDone carries the share on when the login ends.
    front->login(share.GetNetwork());
    RequestPendingData(share);
}

// Leaves the share alone unless the text holds a registered, non-empty placeholder. With a cached
// name, ReplaceText fills texts 1 to 4 in one go, so the calls for the other texts usually find
// nothing left. Without one the key is marked pending; the keys form a set, so several texts with
// the placeholder still wait for a single name.
void SNSManager::FillPlaceholder(ShareRequest& share, size_t text) {
    const auto placeholder = placeholders.find(SNSDataCache::NameKey);
    if (placeholder == placeholders.end() || placeholder->second.empty() ||
        share.GetText(text).find(placeholder->second) == std::string::npos)
        return;
    std::string name;
    if (GetDataCache(share.GetNetwork())->GetData(SNSDataCache::NameKey, name))
        ReplaceText(share, SNSDataCache::NameKey, placeholder->second, name);
    else
        share.PendingKeys().insert(SNSDataCache::NameKey);
}

void SNSManager::ReplaceText(ShareRequest& share, int32_t key, const std::string& placeholder,
                             const std::string& value) {
    // An empty placeholder would match at every position, and with a non-empty value the loop
    // below would go on inserting without end.
    if (!placeholder.empty()) {
        // Placeholder "@" and value "a@b" turn "Hi @!" into "Hi a@b!": the match is at 3 and the
        // search resumes at 6, past the "@" that came with the value.
        for (size_t number : {1, 3, 4, 2}) {
            std::string& text = share.Text(number);
            // The inserted value is not searched again.
            for (size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + value.size()))
                text.replace(at, placeholder.size(), value);
        }
    }
    share.PendingKeys().erase(key);
}

// True tells the caller to wait instead of posting. The keys stay pending until ReplaceText erases
// them, so a repeated call asks again.
bool SNSManager::RequestPendingData(ShareRequest& share) {
    for (int32_t key : share.GetPendingKeys()) {
        if (key == SNSDataCache::NameKey)
            ClientSNSInterface::GetInstance()->getName(share.GetNetwork());
    }
    return !share.GetPendingKeys().empty();
}

void SNSManager::PostShare(ShareRequest& share) {
    if (!SNSHostIsInternetAvailable()) return;
    // Text 5 is passed ahead of text 4, unlike the order in which StartSharing receives them.
    ClientSNSInterface::GetInstance()->postToWall(share.GetNetwork(), share.GetText(1),
                                                  share.GetText(2), share.GetText(3),
                                                  share.GetText(5), share.GetText(4));
}

// The touches are cleared only when no share was queued at all, as after a failed request made
// outside a share; dropping the last share does not clear them.
void SNSManager::NextShare() {
    if (shares.empty()) {
        SNSHostClearTouches();
        return;
    }
    shares.pop_front();
    if (!shares.empty()) ProcessShare(shares.front());
}

bool SNSManager::IsLoggedIn(int32_t network) {
    if (!SNSHostIsInternetAvailable()) return false;
    if (loggedInStandIn) return loggedInStandIn(network);
    return ClientSNSInterface::GetInstance()->isLoggedIn(network);
}

bool SNSManager::Login(int32_t network) {
    if (!SNSHostIsInternetAvailable()) return false;
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    front->login(network);
    // Reports whether the name request was taken, not whether the login worked; that comes later
    // through Update.
    return front->getName(network);
}

bool SNSManager::Logout(int32_t network) {
    ClientSNSInterface* front = ClientSNSInterface::GetInstance();
    if (!SNSHostIsInternetAvailable() || !front->isLoggedIn(network)) return false;
    return front->logout(network);
}

std::shared_ptr<SNSDataCache> SNSManager::GetDataCache(int32_t network) {
    // A reference to the map's own slot, so the cache made on first use is kept and later calls
    // for the network share it.
    std::shared_ptr<SNSDataCache>& cache = caches[network];
    if (!cache) cache = std::make_shared<SNSDataCache>();
    return cache;
}

bool SnsAllowsGameUpdate() {
    ClientSNSInterface* front = ClientSNSInterface::PeekInstance();
    // The front may not exist, which counts as having no current request.
    const SNSRequest* head = front ? front->GetCurrentRequest() : nullptr;
    return !head || head->Is(CLIENT_SNS_QVLIVE, SNS_REQUEST_TYPE_POST_TO_WALL);
}
