/*
 * Connects the game's social requests to the online library's login, user, friends, message,
 * leaderboard and server-configuration objects. Each object is created when first needed,
 * registers this class as its observer and is stepped by Update. Operations send through these
 * objects, while results and errors go into the front's current request, reached through Current
 * and FailCurrent. Credentials, registration data and user info are stored by setters that must
 * run before the operation that sends them.
 */
#include "social/networks/CQVLive.h"

#include "online/ZoltPlayerSereverConfig.h"
#include "online/platform/ZnApi.h"
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
const char* LogTag = "KESTRIN";
constexpr const char* LoginLanguage = "EN";
constexpr const char* InvitationGame = "Veltmoor";
constexpr const char* InvitationSentence = "has invited you to play.";
constexpr int LoginO = 1;
constexpr int ScoreKind = 1;
constexpr int NoLevel = -1;

// Kept outside the object, so the size outlasts any single instance.
int friendsPageSize = CQVLive::DefaultFriendsPageSize;

// Takes the array by reference so that sizeof covers the whole buffer. At most capacity minus one
// characters are copied, which keeps the last byte zero; longer text is cut, and null leaves an
// empty credential.
void CopyCredential(char (&target)[CQVLive::CredentialCapacity], const char* text) {
    std::memset(target, 0, sizeof target);
    if (text) std::strncpy(target, text, sizeof target - 1);
}
} // namespace

LazyInstance<CQVLive> CQVLive::instance;

CQVLive::CQVLive() = default;

CQVLive::~CQVLive() {
    // The objects were given this as their observer, so they are released while it is still whole,
    // in an order that does not depend on how the members are declared.
    m_serverConfig.reset();
    m_login.reset();
    m_user.reset();
    m_friends.reset();
    m_message.reset();
    m_leaderboard.reset();
    // The credentials do not outlive the library in freed memory.
    std::memset(m_userName, 0, sizeof m_userName);
    std::memset(m_password, 0, sizeof m_password);
    std::memset(m_uid, 0, sizeof m_uid);
}

void CQVLive::SetFriendsPageSize(int count) {
    // Zero and negative counts select the default.
    friendsPageSize = count > 0 ? count : DefaultFriendsPageSize;
}

int CQVLive::GetFriendsPageSize() {
    return friendsPageSize;
}

// Gives the front's current request if it belongs to this network, has the wanted type and is in
// progress; otherwise null. An answer arriving late therefore cannot alter a finished request or
// one of another kind.
SNSRequest* CQVLive::Current(int32_t type) {
    ClientSNSInterface* front = ClientSNSInterface::PeekInstance();
    if (!front || !front->IsCurrentRequest(CLIENT_SNS_QVLIVE, type)) return nullptr;
    SNSRequest* request = front->GetCurrentRequest();
    return request->status == SNS_STATUS_IN_PROGRESS ? request : nullptr;
}

void CQVLive::FailCurrent(const std::string& text) {
    ClientSNSInterface* front = ClientSNSInterface::PeekInstance();
    SNSRequest* request = front ? front->GetCurrentRequest() : nullptr;
    // Unlike Current, this accepts any type. The status test keeps an answer already given from
    // being overwritten by an error.
    if (request && request->network == CLIENT_SNS_QVLIVE &&
        request->status == SNS_STATUS_IN_PROGRESS)
        request->Fail(ErrorPrefix + text);
}

void CQVLive::CreateServerConfig() {
    // The version text is a temporary that ends with this statement, so the constructor must copy
    // what it wants to keep.
    m_serverConfig = std::make_unique<ZoltPlayerSereverConfig>(LoadGameVersion().c_str(), 0);
    m_serverConfig->RegisterObserver(this);
}

// Assigning a new object destroys the one held before, so callers of the Create methods first test
// that the member is null.
void CQVLive::CreateLogin() {
    m_login = std::make_unique<ZoltPlayerLogin>();
    m_login->RegisterObserver(this);
}

void CQVLive::CreateUser() {
    m_user = std::make_unique<ZoltPlayerUser>();
    m_user->RegisterObserver(this);
}

void CQVLive::CreateFriends() {
    m_friends = std::make_unique<ZoltPlayerUserFriend>();
    m_friends->RegisterObserver(this);
}

void CQVLive::CreateMessage() {
    m_message = std::make_unique<ZoltPlayerMessage>();
    m_message->RegisterObserver(this);
}

void CQVLive::CreateLeaderboard() {
    __android_log_write(ANDROID_LOG_DEBUG, LogTag, "init zoltnet leaderboard\n");
    m_leaderboard = std::make_unique<ZoltPlayerLeaderboard>();
    m_leaderboard->RegisterObserver(this);
}

void CQVLive::Update() {
    // Both are reset before the objects run, so a value seen afterwards was not left over from an
    // earlier step. IsLastCallFinished relies on this.
    m_lastFunctionID = -1;
    m_errorID = 0;
    // Objects not created yet are skipped.
    if (m_serverConfig) m_serverConfig->Update();
    if (m_login) m_login->Update();
    if (m_user) m_user->Update();
    if (m_friends) m_friends->Update();
    if (m_message) m_message->Update();
    if (m_leaderboard) m_leaderboard->Update();
}

int CQVLive::SendServerConfig() {
    if (!m_serverConfig) CreateServerConfig();
    m_requestState = RequestSent;
    __android_log_write(ANDROID_LOG_DEBUG, LogTag, "--> send server config");
    int status = 0;
    // The status filled in by the call is dropped; the caller gets just the return value.
    return m_serverConfig->SendGetServerConfig(status);
}

bool CQVLive::IsConfigurationPending() const {
    return m_serverConfig && m_serverConfig->IsPending();
}

void CQVLive::Login() {
    if (!m_login) CreateLogin();
    // Login does not use these three itself; creating them here has them registered before the
    // log-in is sent.
    if (!m_user) CreateUser();
    if (!m_friends) CreateFriends();
    if (!m_message) CreateMessage();
    // Set before sending, so a state change made during the send is not overwritten.
    m_requestState = RequestSent;
    m_login->SendLogin(m_userName, m_password, nullptr, LoginO, nullptr, LoginLanguage, true,
                       nullptr);
}

void CQVLive::Register() {
    if (!m_login) CreateLogin();
    m_requestState = RequestSent;
    // Uses the stored user name and password plus what SetRegisterInfo kept; an email or country
    // that was not given goes out as null.
    m_login->sendRegister(m_userName, m_password, m_registerEmail.get(), m_registerCountry.get(),
                          m_registerEF, nullptr, true, nullptr, true);
}

void CQVLive::GetAPNSInfo() {
    if (!m_login) CreateLogin();
    m_requestState = RequestSent;
    m_login->SendGetAPNSInfo(0);
}

void CQVLive::Logout() {
    if (m_login && m_login->m_isLoggedIn) {
        // The request stays in progress after the send; only the case of not being logged in ends
        // it here.
        m_login->SendLogout();
        return;
    }
    FailCurrent(NotLoggedInText);
}

// Returns to idle and settles the next action. With force, both actions are dropped and a log-out
// is sent if a login object exists. Without it, a waiting action becomes the current one and the
// session is kept; a log-out is sent only when nothing waits and the user is logged in.
void CQVLive::ResetLogin(bool force) {
    m_requestState = RequestIdle;
    if (force) {
        if (m_login) m_login->SendLogout();
        m_action = ActionNone;
    } else {
        if (m_pendingAction == ActionNone && m_login && m_login->m_isLoggedIn)
            m_login->SendLogout();
        m_action = m_pendingAction;
    }
    // Cleared last, because the branch above still reads it.
    m_pendingAction = ActionNone;
}

void CQVLive::GetFriends() {
    // The friends request finishes on the list's answer, so the list is asked for.
    if (!m_friends) CreateFriends();
    m_requestState = RequestSent;
    // The page size is read at this moment; a later change affects the next call.
    m_friends->sendGetUserFriends(0, friendsPageSize);
}

void CQVLive::AddFriend(const char* name) {
    if (!m_friends) CreateFriends();
    m_requestState = RequestSent;
    m_friends->sendAddUserFriend(name, nullptr, false);
}

void CQVLive::SetUserState(int state) {
    if (!m_user) CreateUser();
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "Handling event set user state: %i", state);
    m_requestState = RequestSent;
    m_user->sendSetUserState(state);
}

void CQVLive::PostToWall(const char* message) {
    if (!m_user) CreateUser();
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "QVLIVE POST TO WALL msg: %s", message);
    m_requestState = RequestSent;
    m_user->sendPostOnMyWall(message);
}

void CQVLive::SendInvitation(const char* recipient) {
    if (!m_message) CreateMessage();
    m_messageType = InvitationType;
    char text[InvitationCapacity] = {};
    // The text opens with the stored user name, so "player1" gives "player1 has invited you to
    // play." snprintf cuts a longer result to the buffer and still ends it with a zero.
    std::snprintf(text, sizeof text, "%s %s", m_userName, InvitationSentence);
    m_requestState = RequestSent;
    m_message->SendOnlineMessage(recipient, m_messageType, InvitationGame, text, NoLevel, false);
}

void CQVLive::GetMyAvatar() {
    if (!m_user) CreateUser();
    // Without a login object the user number is passed as null. The request state is left alone
    // here, unlike in most sends.
    m_user->sendGetUserAvatar(m_login ? m_login->m_userNumber.c_str() : nullptr, false);
}

void CQVLive::GetUserAvatar(const std::string& uid) {
    if (!m_user) CreateUser();
    m_user->sendGetUserAvatar(uid.c_str(), false);
}

void CQVLive::GetLeaderboard(int id, int first, int count, int kind, bool withCountry) {
    if (!m_leaderboard) CreateLeaderboard();
    if (m_login) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "getting leaderboard m_uid from login m_uid");
        // The leaderboard needs the player's id before it sends, so it is copied from the login
        // object on each call.
        m_leaderboard->SetUID(m_login->GetUID());
    } else {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "QVLive login is null, can not get m_uid from it for leaderboard\n");
        ClientSNSInterface* front = ClientSNSInterface::PeekInstance();
        // Without a login object, the call stops if the front has a current request, and fails
        // that request if it is this network's and in progress. With no current request it goes on
        // without setting an id.
        if (front && front->GetCurrentRequest()) {
            FailCurrent(NotLoggedInText);
            return;
        }
    }
    m_requestState = RequestSent;
    // A negative start becomes 0, and the end is counted from the corrected start: first -3 with
    // count 10 sends 0 and 10, first 20 sends 20 and 30.
    int x = std::max(first, 0);
    m_leaderboard->sendRankGet(id, x, x + count, kind, withCountry, false);
}

void CQVLive::PostScore(int id, int score) {
    // Tested before the leaderboard is created, so a refused score leaves no new object behind.
    if (!m_login) {
        FailCurrent(NotLoggedInText);
        return;
    }
    if (!m_leaderboard) CreateLeaderboard();
    __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                        "getting leaderboard m_uid from login m_uid and sending score");
    m_leaderboard->SetUID(m_login->GetUID());
    // The library takes the score before the id, the reverse of this method's parameters.
    m_leaderboard->sendHighScore(score, id, ScoreKind, false);
}

void CQVLive::SendAppleUserInfo() {
    if (!m_user) CreateUser();
    // Sends what SetUserInfo or SetLoginInfo stored last.
    m_user->sendAppleUserInfo(m_infoUdid.c_str(), m_infoD.c_str(), m_infoFree, m_infoL.c_str());
}

void CQVLive::AwardTrophy(int trophy) {
    // The award request finishes on the award's answer, so the award is sent.
    if (!m_user) CreateUser();
    // Passed as an array of one; the address is that of the parameter and is valid only during
    // this call.
    m_user->sendAwardTrophy(&trophy, 1);
}

void CQVLive::FillNameRequest() {
    SNSRequest* request = Current(SNS_REQUEST_TYPE_NAME);
    // A UID request is answered here too when no NAME request is in progress, with the login's
    // user number in both cases.
    if (!request) request = Current(SNS_REQUEST_TYPE_UID);
    if (!request) return;
    request->stringResult = m_login ? m_login->m_userNumber : std::string();
    request->Complete();
}

void CQVLive::FillUidRequest() {
    SNSRequest* request = Current(SNS_REQUEST_TYPE_UID);
    if (!request) return;
    const char* uid = m_user ? m_user->GetUID() : nullptr;
    // A null id becomes empty text, since a std::string must not be assigned from null.
    request->stringResult = uid ? uid : "";
    request->Complete();
}

// Answers from the leaderboard already held and sends nothing, so the request ends within this
// call. GetLeaderboard or PostScore must have created the object first.
void CQVLive::GetPlayerRank() {
    if (!m_leaderboard) {
        FailCurrent("getCurrentPlayerLeaderboardRank need to load a leaderboard first.");
        return;
    }
    if (SNSRequest* request = Current(SNS_REQUEST_TYPE_PLAYER_RANK)) {
        request->intResult = m_leaderboard->getCurrentPlayerLeaderboardPosition();
        request->Complete();
    }
}

void CQVLive::GetPlayerScore() {
    if (!m_leaderboard) {
        FailCurrent("getCurrentPlayerLeaderboardScore need to load a leaderboard first.");
        return;
    }
    // With no matching request in progress, the score is not even looked up.
    if (SNSRequest* request = Current(SNS_REQUEST_TYPE_PLAYER_SCORE)) {
        request->intResult = m_leaderboard->getCurrentPlayerLeaderboardScore();
        request->Complete();
    }
}

bool CQVLive::IsLoggedIn() const {
    return m_login && m_login->m_isLoggedIn;
}

// Searches the friends list held at the moment, by exact, case-sensitive name. Before the friends
// object exists the answer is false, which does not prove that the name is no friend.
bool CQVLive::IsFriend(const char* name) const {
    if (!m_friends || !name) return false;
    for (int index = 0; index < m_friends->GetFriendsCount(); ++index) {
        const char* friendName = m_friends->GetName(index);
        if (friendName && std::strcmp(friendName, name) == 0) return true;
    }
    return false;
}

bool CQVLive::IsLastCallFinished() const {
    // This holds until the next Update resets both fields, so it has to be asked within the same
    // step.
    if (m_lastFunctionID >= 0 && m_errorID != 0) return true;
    // No operation sets this state: kept as the platform's library has it.
    constexpr int FinishedState = 3;
    return m_requestState == FinishedState;
}

void CQVLive::SetUserName(const char* text) {
    CopyCredential(m_userName, text);
}

void CQVLive::SetPassword(const char* text) {
    CopyCredential(m_password, text);
}

void CQVLive::SetUserInfo(const std::string& udid, const std::string& d, bool free,
                          const std::string& l) {
    m_infoUdid = udid;
    m_infoD = d;
    m_infoFree = free;
    m_infoL = l;
}

void CQVLive::SetLoginInfo(const char* userName, const char* password, const std::string& udid,
                           const std::string& d, bool free, const std::string& l) {
    SetUserName(userName);
    SetPassword(password);
    SetUserInfo(udid, d, free, l);
}

void CQVLive::SetRegisterInfo(const char* email, const char* country, bool ef) {
    // Stores copies, so the caller's text may go away after the call; null drops an earlier value.
    m_registerEmail.reset(email ? ZN_API_STRNEW(email) : nullptr);
    m_registerCountry.reset(country ? ZN_API_STRNEW(country) : nullptr);
    m_registerEF = ef;
}

void CQVLive::SetAction(int action, int pending) {
    m_action = action;
    // Stays waiting until ResetLogin either makes it the current action or drops it.
    m_pendingAction = pending;
    m_requestState = RequestIdle;
}

void CQVLive::ReleaseLeaderboard() {
    // From here on the size reads 0 and rank or score requests fail, until GetLeaderboard or
    // PostScore creates a new object.
    m_leaderboard.reset();
}

int CQVLive::GetLeaderboardSize() const {
    return m_leaderboard ? m_leaderboard->getLeaderboardSize() : 0;
}

int CQVLive::GetCurrentPlayerPosition() const {
    return m_leaderboard ? m_leaderboard->getCurrentPlayerLeaderboardPosition()
                         : ZoltPlayerLeaderboard::NotHeld;
}

int CQVLive::GetCurrentPlayerScore() const {
    return m_leaderboard ? m_leaderboard->getCurrentPlayerLeaderboardScore()
                         : ZoltPlayerLeaderboard::NotHeld;
}

int CQVLive::GetEntryScore(int index) const {
    return m_leaderboard ? m_leaderboard->getLeaderboardEntryPlayerScore(index)
                         : ZoltPlayerLeaderboard::NotHeld;
}

const char* CQVLive::GetEntryName(int index) const {
    return m_leaderboard ? m_leaderboard->getLeaderboardEntryPlayerName(index) : nullptr;
}

const char* CQVLive::GetEntryCountry(int index) const {
    return m_leaderboard ? m_leaderboard->getLeaderboardEntryPlayerCountry(index) : nullptr;
}

int CQVLive::GetEntry(int index, const char*& name, int& position, int& score) const {
    name = nullptr;
    // Position and score are not written on this path, so callers must check for 0 before reading
    // them.
    if (!m_leaderboard) return 0;
    const int* data = nullptr;
    int dataCount = 0;
    return m_leaderboard->getLeaderboardEntry(index, name, position, score, data, dataCount);
}

int CQVLive::GetEntryPosition(int index) {
    if (!m_leaderboard) {
        // Unlike the other entry getters, this one also fails this network's request in progress
        // when no leaderboard is held.
        FailCurrent("getLeaderboardEntryPosition need to load a leaderboard first.");
        return -1;
    }
    return m_leaderboard->getLeaderboardEntryPlayerPosition(index);
}
