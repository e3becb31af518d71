/*
 * Runs social-network requests one at a time through a wrapper for each network. The public
 * request methods go through Queue, which checks the request, writes its parameters and appends
 * it; a refused request is appended already failed, so its error comes out by the same path as a
 * result. UpdateRequests applies the host's completions, updates the wrappers and starts or times
 * out the head. Once it returns true, the caller reads the result through the getCurrentRequest
 * methods and then calls popFinishedRequest, without which the next request does not start. Host
 * threads reach the front only through PostCompletion and its mailbox; the queue itself has no
 * lock.
 */
#include "social/front/ClientSNSInterface.h"

#include "engine/core/Log.h"
#include "platform/AndroidLog.h"
#include "social/front/SNSConfig.h"
#include "social/front/SNSNames.h"
#include "social/front/SNSParams.h"
#include "social/front/SNSSettings.h"
#include "social/networks/FacebookSNSWrapper.h"
#include "social/networks/GameCenterSNSWrapper.h"
#include "social/networks/Network7SNSWrapper.h"
#include "social/networks/Network8SNSWrapper.h"
#include "social/networks/QVLiveSNSWrapper.h"
#include "social/networks/TestSNSWrapper.h"

#include <cstdio>

namespace {
const char* LogTag = "KESTRIN";

int32_t s_platform = SNS_PLATFORM_ANDROID;
// These sets live outside the instance, so they outlast it; the constructor replaces the supported
// set and resets the initialized flag of each network in it.
std::set<int32_t> s_supportedSNS;
std::map<int32_t, bool> s_initializedSNS;

// Guards the instance pointer against a completion posted while the front goes.
std::mutex instanceLock;
ClientSNSInterface* instance = nullptr;

std::string Format(const char* format, const char* first, const char* second = "") {
    char text[512];
    // Output beyond 511 characters is cut. A format with a single %s ignores the second argument.
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

std::unique_ptr<SNSWrapperBase> MakeWrapper(int32_t network) {
    switch (network) {
    case CLIENT_SNS_TEST:
        return std::make_unique<TestSNSWrapper>();
    case CLIENT_SNS_FACEBOOK:
        return std::make_unique<FacebookSNSWrapper>();
    case CLIENT_SNS_GAME_CENTER:
        return std::make_unique<GameCenterSNSWrapper>();
    case CLIENT_SNS_QVLIVE:
        return std::make_unique<QVLiveSNSWrapper>();
    case CLIENT_SNS_NETWORK_7:
        return std::make_unique<Network7SNSWrapper>();
    case CLIENT_SNS_NETWORK_8:
        return std::make_unique<Network8SNSWrapper>();
    // Twitter (6) has no wrapper.
    default:
        return nullptr;
    }
}

// Copies one field out of the head request, or gives the empty value when there is no head. The
// result therefore stays valid after the request is popped.
template <class T>
T HeadField(const SNSRequest* head, T SNSRequest::*field, T empty) {
    return head ? head->*field : empty;
}
} // namespace

ClientSNSInterface::ClientSNSInterface() {
    LoadSNSConfig();
    s_platform = SNS_PLATFORM_ANDROID;
    const auto entry = SNSConfig().find(s_platform);
    // A platform without an entry in the configuration supports no network, and each request then
    // ends as an error request.
    s_supportedSNS = entry == SNSConfig().end() ? std::set<int32_t>{} : entry->second;
    for (int32_t network : s_supportedSNS) {
        s_initializedSNS[network] = false;
        // A configured network without a wrapper still counts as supported but gets no map entry;
        // a request for it is reported as not supported when its turn comes.
        if (auto wrapper = MakeWrapper(network)) m_snsWrappers[network] = std::move(wrapper);
    }
}

ClientSNSInterface::~ClientSNSInterface() {
    m_snsWrappers.clear();
    queue.clear();
}

ClientSNSInterface* ClientSNSInterface::GetInstance() {
    if (instance) return instance;
    // Constructed outside the lock: the constructor reads the configuration and calls the host.
    auto* created = new ClientSNSInterface();
    std::lock_guard<std::mutex> hold(instanceLock);
    instance = created;
    return instance;
}

ClientSNSInterface* ClientSNSInterface::PeekInstance() {
    return instance;
}

void ClientSNSInterface::DestroyInstance() {
    ClientSNSInterface* gone = nullptr;
    {
        // Clearing the pointer under the lock lets a completion that is being posted finish first
        // and makes later ones find null. The delete happens after the lock is let go.
        std::lock_guard<std::mutex> hold(instanceLock);
        gone = instance;
        instance = nullptr;
    }
    delete gone;
}

void ClientSNSInterface::PostCompletion(const SNSHostCompletion& completion) {
    // Held until the completion is in the mailbox, so DestroyInstance cannot delete the front in
    // between. The order is instanceLock, then mailboxLock; ApplyCompletions takes only the
    // second.
    std::lock_guard<std::mutex> hold(instanceLock);
    if (!instance) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "ClientSNSInterface: no front for a host completion, dropped");
        return;
    }
    std::lock_guard<std::mutex> mail(instance->mailboxLock);
    instance->mailbox.push_back(completion);
}

const std::set<int32_t>& ClientSNSInterface::GetSupportedSNS() {
    return s_supportedSNS;
}

bool ClientSNSInterface::isSupported(int32_t network) {
    return s_supportedSNS.count(network) != 0;
}

SNSWrapperBase* ClientSNSInterface::WrapperOf(int32_t network) const {
    const auto found = m_snsWrappers.find(network);
    return found == m_snsWrappers.end() ? nullptr : found->second.get();
}

int32_t ClientSNSInterface::initSNS(int32_t network) {
    // 0 is returned for an unsupported network and for one without a wrapper; otherwise the
    // wrapper's own answer is passed on.
    SNSWrapperBase* wrapper = isSupported(network) ? WrapperOf(network) : nullptr;
    return wrapper ? wrapper->init() : 0;
}

void ClientSNSInterface::setInitialized(int32_t network) {
    // Creates the entry when the network was not configured. That alone does not let requests
    // through, because ValidateRequest tests for support first.
    s_initializedSNS[network] = true;
}

bool ClientSNSInterface::isInitialized(int32_t network) const {
    const auto found = s_initializedSNS.find(network);
    return found != s_initializedSNS.end() && found->second;
}

bool ClientSNSInterface::isLoggedIn(int32_t network) {
    SNSWrapperBase* wrapper = WrapperOf(network);
    // The wrapper is asked last, so a network that is unsupported, not initialized or without a
    // wrapper gives false without a call.
    return isSupported(network) && isInitialized(network) && wrapper && wrapper->isLoggedIn();
}

void ClientSNSInterface::OnResume() {
    ++resumeCount;
    for (int32_t network = 0; network < SNSNetworkCount; ++network) {
        if (SNSWrapperBase* wrapper = isSupported(network) ? WrapperOf(network) : nullptr)
            wrapper->resume();
    }
}

// Moves the host's completions from the mailbox to the wrappers, on the thread that calls
// UpdateRequests.
void ClientSNSInterface::ApplyCompletions() {
    std::vector<SNSHostCompletion> arrived;
    {
        std::lock_guard<std::mutex> hold(mailboxLock);
        // The swap keeps the lock short and lets host threads post while the wrappers work; what
        // arrives meanwhile waits for the next call.
        arrived.swap(mailbox);
    }
    for (const SNSHostCompletion& completion : arrived) {
        // The wrapper gets whatever request is at the head, which may belong to another network,
        // or null when the queue is empty. Matching the completion to the request is left to the
        // wrapper. A completion for a network without a wrapper is dropped.
        if (SNSWrapperBase* wrapper = WrapperOf(completion.network))
            wrapper->applyCompletion(queue.empty() ? nullptr : queue.front().get(), completion);
    }
}

// Returns true while the head is finished and waits to be popped. Otherwise a call either starts
// the head or adds stepMs to its waiting time, failing it when the time is up. Completions are
// applied first, so an answer that has arrived counts before the timeout is tested.
bool ClientSNSInterface::UpdateRequests(uint32_t stepMs) {
    ApplyCompletions();
    for (int32_t network = 0; network < SNSNetworkCount; ++network) {
        if (SNSWrapperBase* wrapper = isSupported(network) ? WrapperOf(network) : nullptr)
            wrapper->update();
    }
    if (queue.empty()) return false;
    SNSRequest* head = queue.front().get();
    // A finished head is left in place for its result to be read, and it holds back the requests
    // behind it until popFinishedRequest.
    if (head->IsFinished()) return true;
    if (head->status == SNS_STATUS_IN_PROGRESS) {
        // An answer that never comes (a lost host completion) must not hold the game for good.
        headProgressMs += stepMs;
        // With a timeout of 30000 ms and steps of 50 ms, the 600th step after the start reaches
        // 30000 and fails the request, and the message says 30 s.
        if (headProgressMs < GetSNSRequestTimeoutMs()) return false;
        char message[256];
        std::snprintf(message, sizeof message,
                      "ERROR: SNS %s request %s got no answer in %llu s!\n",
                      SNSNetworkName(head->network), SNSRequestTypeName(head->type),
                      static_cast<unsigned long long>(headProgressMs / 1000));
        head->Fail(message);
        return true;
    }
    // Set before the handler runs, so that a handler which finishes or fails the request at once
    // does not have its status overwritten.
    head->status = SNS_STATUS_IN_PROGRESS;
    headProgressMs = 0;
    SNSWrapperBase* wrapper = WrapperOf(head->network);
    // A request without a wrapper is answered here. One with a wrapper but no handler merely stays
    // in progress until something finishes it or the timeout does.
    if (!wrapper)
        SNSWrapperBase::reportRequestNotSupported(head);
    else if (head->handler)
        (wrapper->*(head->handler))(head);
    // False even when the handler finished the request at once; the next call reports it.
    return false;
}

SNSRequest* ClientSNSInterface::GetCurrentRequest() {
    // The pointer is to the queue's own request and is good only until that request is popped or
    // cancelled.
    return queue.empty() ? nullptr : queue.front().get();
}

bool ClientSNSInterface::IsCurrentRequest(int32_t network, int32_t type) const {
    const SNSRequest* head = Head();
    return head && head->Is(network, type);
}

int32_t ClientSNSInterface::getCurrentRequestType() const {
    return HeadField(Head(), &SNSRequest::type, int32_t{SNS_REQUEST_TYPE_NONE});
}

int32_t ClientSNSInterface::getCurrentRequestNetwork() const {
    return HeadField(Head(), &SNSRequest::network, int32_t{CLIENT_SNS_NONE});
}

bool ClientSNSInterface::popFinishedRequest() {
    // An unfinished head is not removed, so calling this too early does no harm to a running
    // request.
    if (queue.empty() || !queue.front()->IsFinished()) return false;
    queue.pop_front();
    // The next head must start with its waiting time at 0.
    headProgressMs = 0;
    return true;
}

void ClientSNSInterface::cancelAllRequests() {
    LogStdoutPrintf("ClientSNSInterface::cancelAllRequests: Looking for valid requests, "
                    "m_snsRequestQueue size = %d!\n",
                    static_cast<int>(queue.size()));
    int deleted = 0;
    for (auto it = queue.begin(); it != queue.end();) {
        // A request in progress stays, since its wrapper may still be working on it and the host
        // may still answer. With one running and two waiting, the two are deleted and one remains.
        if ((*it)->status == SNS_STATUS_IN_PROGRESS) {
            ++it;
            continue;
        }
        // erase returns the following element, so the iterator is not advanced again.
        it = queue.erase(it);
        ++deleted;
    }
    LogStdoutPrintf("ClientSNSInterface::cancelAllRequests: Number of requests deleted = %d!\n",
                    deleted);
}

// Looks through the whole queue, so the running head, finished requests not yet popped and error
// requests count as well.
bool ClientSNSInterface::hasRequest(int32_t network, int32_t type) const {
    for (const auto& request : queue)
        if (request->Is(network, type)) return true;
    return false;
}

// Tests support, then initialization, then duplicates, and stops at the first failure. Each
// failure queues one error request, so a false return still leaves something for the caller to
// pop.
bool ClientSNSInterface::ValidateRequest(int32_t network, int32_t type) {
    const char* networkName = SNSNetworkName(network);
    if (!isSupported(network)) {
        queueErrorRequest(
            network, type,
            Format("ERROR: You didn't mark SNS %s in snsconfig.xml as being supported!\n",
                   networkName));
        return false;
    }
    if (!isInitialized(network)) {
        queueErrorRequest(network, type,
                          Format("ERROR: SNS %s was never initialized using initSNS() or "
                                 "initialization failed function!\n",
                                 networkName));
        return false;
    }
    // Friends and user data requests may be queued several times, for instance for different lists
    // of ids. For other types, an earlier request of the same kind blocks a new one until it
    // leaves the queue, even if it has already failed.
    if (type != SNS_REQUEST_TYPE_FRIENDS && type != SNS_REQUEST_TYPE_USER_DATA &&
        hasRequest(network, type)) {
        queueErrorRequest(network, type,
                          Format("ERROR: Duplicate request %s for SNS %s!\n",
                                 SNSRequestTypeName(type), networkName));
        return false;
    }
    return true;
}

void ClientSNSInterface::queueErrorRequest(int32_t network, int32_t type,
                                           const std::string& message) {
    auto request = std::make_unique<SNSRequest>();
    request->network = network;
    request->type = type;
    // Failed before it is queued, so UpdateRequests reports it as finished when it reaches the
    // head and no handler is called. Errors thus come out in order behind earlier requests.
    request->Fail(message);
    queue.push_back(std::move(request));
}

// The common path of the request methods. validateType is the type used for the duplicate check
// and in error requests, while type decides the handler and the kind of result; the two differ
// only for the post without a dialog. write runs before this method returns, so it may capture the
// caller's arguments by reference.
bool ClientSNSInterface::Queue(int32_t network, int32_t type, int32_t validateType,
                               std::initializer_list<const std::string*> texts,
                               const std::function<void(SNSRequest*)>& write) {
    if (!ValidateRequest(network, validateType)) return false;
    // A string parameter longer than its 16-bit count would be cut: refuse the request.
    for (const std::string* text : texts) {
        // A text of exactly the maximum length passes; one byte more refuses the request.
        if (text->size() <= SNSBuffer::MaxStringBytes) continue;
        queueErrorRequest(network, validateType,
                          Format("ERROR: Parameter of request %s for SNS %s is longer than "
                                 "65535 bytes!\n",
                                 SNSRequestTypeName(validateType), SNSNetworkName(network)));
        return false;
    }
    auto request = std::make_unique<SNSRequest>();
    request->network = network;
    request->type = type;
    request->resultKind = SNSResultKindOf(type);
    request->handler = SNSHandlerOf(type);
    // Parameters are written before the request joins the queue, and only after the checks, so a
    // refused request carries none.
    if (write) write(request.get());
    queue.push_back(std::move(request));
    return true;
}

namespace {
// The longest entry, for the length check of a list parameter.
const std::string& LongestOf(const std::list<std::string>& list) {
    // Static, so that the reference returned for an empty list stays valid; its length of 0 passes
    // the check.
    static const std::string none;
    const std::string* longest = &none;
    for (const std::string& entry : list)
        if (entry.size() > longest->size()) longest = &entry;
    return *longest;
}
} // namespace

bool ClientSNSInterface::getUid(int32_t network) {
    // Without parameters there is no text to check and no writer to run, so the request goes in
    // with nothing written.
    return Queue(network, SNS_REQUEST_TYPE_UID, SNS_REQUEST_TYPE_UID, {}, nullptr);
}

bool ClientSNSInterface::getFriends(int32_t network, int32_t filter,
                                    const std::list<std::string>& uids) {
    return Queue(network, SNS_REQUEST_TYPE_FRIENDS, SNS_REQUEST_TYPE_FRIENDS, {&LongestOf(uids)},
                 [&](SNSRequest* request) {
                     // The count goes first and must match the writes that follow; a list counts
                     // as one parameter, whatever its length. The order, filter before ids, is
                     // part of what the reader of the request relies on.
                     writeParamCount(request, 2);
                     writeParamInt(request, filter);
                     writeParamStringList(request, uids);
                 });
}

bool ClientSNSInterface::getPermission(int32_t network, const std::string& permission) {
    return Queue(network, SNS_REQUEST_TYPE_PERMISSION, SNS_REQUEST_TYPE_PERMISSION, {&permission},
                 [&](SNSRequest* request) {
                     writeParamCount(request, 1);
                     writeParamString(request, permission);
                 });
}

bool ClientSNSInterface::getUserData(int32_t network, const std::list<std::string>& uids) {
    // The result is kept because the cap below must act only on a request that was really queued;
    // after a refusal, the back of the queue is the error request.
    const bool queued = Queue(network, SNS_REQUEST_TYPE_USER_DATA, SNS_REQUEST_TYPE_USER_DATA,
                              {&LongestOf(uids)}, [&](SNSRequest* request) {
                                  writeParamCount(request, 1);
                                  writeParamStringList(request, uids);
                              });
    // Too long a list fails the request just appended, which is still at the back. The method
    // returns true all the same, and the caller learns of the error when the request reaches the
    // head.
    if (queued && uids.size() > MaxUserDataIds)
        queue.back()->Fail(
            "ClientSNSInterface ERROR: Because getUserData returns raw image data it is "
            "currently capped to 100 requests at a time, consider splitting the number of "
            "friends data you load at a time into smaller sizes! If you only want Usernames "
            "then use getUserNames instead which isn't capped.");
    return queued;
}

bool ClientSNSInterface::getUserNames(int32_t network, const std::list<std::string>& uids) {
    // Names have no cap on the number of ids, unlike user data; only the length of each id is
    // checked.
    return Queue(network, SNS_REQUEST_TYPE_USER_NAMES, SNS_REQUEST_TYPE_USER_NAMES,
                 {&LongestOf(uids)}, [&](SNSRequest* request) {
                     writeParamCount(request, 1);
                     writeParamStringList(request, uids);
                 });
}

bool ClientSNSInterface::getName(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_NAME, SNS_REQUEST_TYPE_NAME, {}, nullptr);
}

bool ClientSNSInterface::getAvatar(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_AVATAR, SNS_REQUEST_TYPE_AVATAR, {}, nullptr);
}

bool ClientSNSInterface::getAppId(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_APP_ID, SNS_REQUEST_TYPE_APP_ID, {}, nullptr);
}

bool ClientSNSInterface::getPlatformFriends(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_PLATFORM_FRIENDS, SNS_REQUEST_TYPE_PLATFORM_FRIENDS, {},
                 nullptr);
}

bool ClientSNSInterface::like(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_LIKE, SNS_REQUEST_TYPE_LIKE, {}, nullptr);
}

namespace {
std::function<void(SNSRequest*)> WriteFive(const std::string& a, const std::string& b,
                                           const std::string& c, const std::string& d,
                                           const std::string& e) {
    // Holds references to the five strings, so the function must be run while they exist. Both
    // callers pass it to Queue, which runs it before returning.
    return [&a, &b, &c, &d, &e](SNSRequest* request) {
        writeParamCount(request, 5);
        // The loop goes over pointers so that the strings are not copied into the list.
        for (const std::string* text : {&a, &b, &c, &d, &e}) writeParamString(request, *text);
    };
}
} // namespace

bool ClientSNSInterface::postToWall(int32_t network, const std::string& a, const std::string& b,
                                    const std::string& c, const std::string& d,
                                    const std::string& e) {
    // All five texts are checked for length before any is written, so one that is too long refuses
    // the whole post.
    return Queue(network, SNS_REQUEST_TYPE_POST_TO_WALL, SNS_REQUEST_TYPE_POST_TO_WALL,
                 {&a, &b, &c, &d, &e}, WriteFive(a, b, c, d, e));
}

bool ClientSNSInterface::postToWallWithoutDialog(int32_t network, const std::string& a,
                                                 const std::string& b, const std::string& c,
                                                 const std::string& d, const std::string& e) {
    // Checked as a post to the wall: one of either kind is queued at a time.
    return Queue(network, SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG,
                 SNS_REQUEST_TYPE_POST_TO_WALL, {&a, &b, &c, &d, &e}, WriteFive(a, b, c, d, e));
}

bool ClientSNSInterface::login(int32_t network) {
    // Login passes the same checks as other requests, so the network has to be marked as
    // initialized before it can be queued.
    return Queue(network, SNS_REQUEST_TYPE_LOGIN, SNS_REQUEST_TYPE_LOGIN, {}, nullptr);
}

bool ClientSNSInterface::logout(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_LOGOUT, SNS_REQUEST_TYPE_LOGOUT, {}, nullptr);
}

bool ClientSNSInterface::sendMessage(int32_t network, const std::string& subject,
                                     const std::list<std::string>& recipients,
                                     const std::string& body, bool isHtml) {
    // The recipients are checked through their longest entry, alongside the subject and body.
    return Queue(network, SNS_REQUEST_TYPE_SEND_MESSAGE, SNS_REQUEST_TYPE_SEND_MESSAGE,
                 {&subject, &LongestOf(recipients), &body}, [&](SNSRequest* request) {
                     // Four parameters: subject, recipients as one list, body and the HTML flag,
                     // in that order.
                     writeParamCount(request, 4);
                     writeParamString(request, subject);
                     writeParamStringList(request, recipients);
                     writeParamString(request, body);
                     writeParamBool(request, isHtml);
                 });
}

bool ClientSNSInterface::sendIntCommand(int32_t network, int32_t value) {
    return Queue(network, SNS_REQUEST_TYPE_INT_COMMAND, SNS_REQUEST_TYPE_INT_COMMAND, {},
                 [&](SNSRequest* request) {
                     // An int needs no length check, so the list of texts above is empty.
                     writeParamCount(request, 1);
                     writeParamInt(request, value);
                 });
}

bool ClientSNSInterface::getLeaderboard(int32_t network, const std::string& leaderboard, int32_t a,
                                        int32_t b, int32_t c, int32_t d, bool flag) {
    return Queue(network, SNS_REQUEST_TYPE_LEADERBOARD, SNS_REQUEST_TYPE_LEADERBOARD,
                 {&leaderboard}, [&](SNSRequest* request) {
                     // Six parameters: the leaderboard's name, four ints and the flag.
                     writeParamCount(request, 6);
                     writeParamString(request, leaderboard);
                     // The values are written in the order of the arguments, a to d.
                     for (int32_t value : {a, b, c, d}) writeParamInt(request, value);
                     writeParamBool(request, flag);
                 });
}

bool ClientSNSInterface::postScore(int32_t network, const std::string& leaderboard, int32_t score) {
    return Queue(network, SNS_REQUEST_TYPE_POST_SCORE, SNS_REQUEST_TYPE_POST_SCORE, {&leaderboard},
                 [&](SNSRequest* request) {
                     // Two parameters, the leaderboard's name and then the score.
                     writeParamCount(request, 2);
                     writeParamString(request, leaderboard);
                     writeParamInt(request, score);
                 });
}

bool ClientSNSInterface::getPlayerRank(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_PLAYER_RANK, SNS_REQUEST_TYPE_PLAYER_RANK, {}, nullptr);
}

bool ClientSNSInterface::getPlayerScore(int32_t network) {
    return Queue(network, SNS_REQUEST_TYPE_PLAYER_SCORE, SNS_REQUEST_TYPE_PLAYER_SCORE, {},
                 nullptr);
}

std::string ClientSNSInterface::getCurrentRequestString() const {
    // An empty string can mean an empty queue as well as an empty result, so a caller who must
    // tell them apart has to look at the request itself.
    return HeadField(Head(), &SNSRequest::stringResult, std::string());
}

std::list<std::string> ClientSNSInterface::getCurrentRequestStringList() const {
    return HeadField(Head(), &SNSRequest::stringListResult, std::list<std::string>());
}

std::map<std::string, SNSUserData> ClientSNSInterface::getCurrentRequestUserData() const {
    // Copies the whole map, so it is better called once per finished request than once per entry.
    return HeadField(Head(), &SNSRequest::userDataResult, std::map<std::string, SNSUserData>());
}

std::map<std::string, std::string> ClientSNSInterface::getCurrentRequestNames() const {
    return HeadField(Head(), &SNSRequest::namesResult, std::map<std::string, std::string>());
}

bool ClientSNSInterface::getCurrentRequestBool() const {
    // False stands both for an empty queue and for a result of false.
    return HeadField(Head(), &SNSRequest::boolResult, false);
}

SNSGrowableBuffer ClientSNSInterface::getCurrentRequestBytes() const {
    // The buffer is returned by value, which lets the caller keep it after popFinishedRequest has
    // destroyed the request.
    return HeadField(Head(), &SNSRequest::bytesResult, SNSGrowableBuffer());
}

std::list<SNSLeaderboardRow> ClientSNSInterface::getCurrentRequestLeaderboard() const {
    return HeadField(Head(), &SNSRequest::leaderboardResult, std::list<SNSLeaderboardRow>());
}

int32_t ClientSNSInterface::getCurrentRequestInt() const {
    // -1 marks an empty queue; a request whose own result is -1 looks the same.
    return HeadField(Head(), &SNSRequest::intResult, int32_t{-1});
}

SNSRequest ClientSNSInterface::getCurrentRequestCopy() const {
    // With a head, its present state is copied whether or not it is finished; later changes to the
    // request do not reach the copy.
    if (const SNSRequest* head = Head()) return *head;
    // Without a head the caller gets a failed request with the error network and type, so the
    // usual error handling works without a null test. It is not put in the queue, so there is
    // nothing to pop for it.
    SNSRequest placeholder;
    placeholder.network = CLIENT_SNS_ERROR;
    placeholder.type = SNS_REQUEST_TYPE_ERROR;
    placeholder.Fail("ClientSNSInterface ERROR: No requests to get!\n");
    return placeholder;
}
