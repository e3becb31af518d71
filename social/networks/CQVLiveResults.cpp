// The answering half of the QVLive library: the components' outcomes complete or fail the
// front's current network-5 request, or, before the configuration, queue a failed one.
#include "social/networks/CQVLive.h"

#include "online/net/Base64Text.h"
#include "online/platform/ZoltPlayerLeaderboard.h"
#include "online/platform/ZoltPlayerLogin.h"
#include "online/platform/ZoltPlayerMessage.h"
#include "online/platform/ZoltPlayerUser.h"
#include "online/platform/ZoltPlayerUserFriend.h"
#include "platform/AndroidLog.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSParams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {
const char* LogTag = "KESTRIN";
constexpr const char* ConfigFailedPrefix = "ServerConfig failed! Because: ";

// Online function ids the library reacts to.
enum Function : int {
    FunctionUploadScoreOld = 0,
    FunctionGetWebConfig = 1,
    FunctionRegisterUser = 11,
    FunctionRankingsOld = 12,
    FunctionRankingsAroundOld = 13,
    FunctionLoginUser = 15,
    FunctionKeepAlive = 16,
    FunctionLogoutUser = 17,
    FunctionRetrievalPassword = 52,
    FunctionAddUserFriend = 59,
    FunctionGetUserFriends = 61,
    FunctionGetUserAvatar = 70,
    FunctionSendMessage = 77,
    FunctionApnsInfo = 83,
    FunctionAwardTrophy = 85,
    FunctionSetUserState = 97,
    FunctionDownloadUserAvatar = 101,
    FunctionUploadScore = 110,
    FunctionRankings = 111,
    FunctionAppleUserInfo = 115,
    FunctionPostOnMyWall = 128,
};

struct ErrorText {
    int id;
    const char* text;
};

// An id without a row gets the numbered fallback of GetErrorText. ErrorMissingFields (40) is one
// of these.
constexpr ErrorText ErrorTexts[] = {
    {27, "No response from server."},
    {41, "Timeout."},
    {46, "No username."},
    {47, "No password."},
    {49, "Invalid username or password."},
    {67, "Username doesn't exist."},
    {16398, "Too many players."},
    {16464, "Same account login."},
    {-2, "Connection failed."},
};

struct SuccessLine {
    int id;
    const char* text;
};

constexpr SuccessLine SuccessLines[] = {
    {FunctionUploadScoreOld, "   ---> FUNCTION_UPLOAD_SCORE success\n"},
    {FunctionGetWebConfig, "   ---> FUNCTION_GET_WEBCONFIG success\n"},
    {FunctionRegisterUser, "   ---> QV_ZOLTNET_FUNCTION_REGISTER success\n"},
    {FunctionRankingsOld, "   ---> FUNCTION_GET_RANKINGS success\n"},
    {FunctionRankingsAroundOld, "   ---> FUNCTION_GET_RANKINGS_AROUND_PLAYER success\n"},
    {FunctionLoginUser, "   ---> QV_ZOLTNET_FUNCTION_LOGIN success\n"},
    {FunctionLogoutUser, "   ---> QV_ZOLTNET_FUNCTION_LOGOUT success\n"},
    {FunctionRetrievalPassword, "   ---> FUNCTION_RETRIEVAL_PASSWORD success\n"},
    {FunctionGetUserAvatar, "   ---> FUNCTION_GET_USER_AVATAR SUCCESS\n"},
    {FunctionSendMessage, "   ---> FUNCTION_SEND_MESSAGE success\n"},
    {FunctionApnsInfo, "   ---> FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER success\n"},
    {FunctionAwardTrophy, "   ---> FUNCTION_AWARD_TROPHY success\n"},
    {FunctionSetUserState, "   ---> FUNCTION SET USER STATE SUCCESS\n"},
    {FunctionDownloadUserAvatar, "   ---> FUNCTION_DOWNLOAD_USER_AVATAR SUCCESS\n"},
    {FunctionUploadScore, "   ---> FUNCTION_UPLOAD_SCORE_NEW success\n"},
    {FunctionRankings, "   ---> FUNCTION_GET_RANKINGS_NEW success\n"},
    {FunctionAppleUserInfo, "   ---> FUNCTION_ADD_APPLE_USER_INFO success\n"},
    {FunctionPostOnMyWall, "   ---> FUNCTION_POST_ON_MY_WALL success\n"},
};

// The picture of the avatar text: its first character is not part of the Base64 text. A text
// outside the alphabet gives no bytes, with a log line.
std::string DecodeAvatar(const char* text) {
    // Stays empty on each path without a picture, so callers need no separate failure flag and an
    // empty result means no avatar.
    std::string bytes;
    if (!text || !*text) return bytes;
    // Skipping one character is valid because the empty text has already returned; a text of one
    // character passes an empty string to the decoder.
    if (!DecodeBase64(text + 1, bytes)) {
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "QVLiveQVSocialLib: the avatar is not Base64 text, no picture");
        bytes.clear();
    }
    return bytes;
}

// Clears before the size test, so an empty picture replaces older content instead of leaving it in
// the buffer.
void SetBytes(SNSGrowableBuffer& buffer, const std::string& bytes) {
    buffer.Clear();
    if (!bytes.empty()) buffer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}
} // namespace

std::string CQVLive::GetErrorText(int errorId) {
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.id == errorId) return entry.text;
    }
    // The fixed text takes 49 characters and an int at most 11, so the longest result fits with
    // its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "No error string avaliable, lookup by error code: %d",
                  errorId);
    return text;
}

// Does nothing unless the current request has this type, so an answer whose request is already
// over, or has been followed by one of another type, completes nothing.
void CQVLive::CompleteCurrent(int32_t type) {
    if (SNSRequest* request = Current(type)) request->Complete();
}

// Books the outcome first and dispatches afterwards. A keep-alive answer resets the request state
// but leaves the error and last function id alone, so IsLastCallSuccessful goes on describing the
// last real call.
void CQVLive::OnRequestSuccess(int functionId, const char*, int) {
    m_requestState = RequestIdle;
    if (functionId != FunctionKeepAlive) {
        m_errorID = 0;
        m_lastFunctionID = functionId;
        // Functions without a row, such as adding a friend, are logged only by the general line at
        // the end.
        for (const SuccessLine& line : SuccessLines) {
            if (line.id == functionId) __android_log_write(ANDROID_LOG_DEBUG, LogTag, line.text);
        }
        switch (functionId) {
        case FunctionUploadScoreOld:
        case FunctionRankingsOld:
        case FunctionRankingsAroundOld:
        case FunctionSetUserState:
            m_requestState = RequestAnswered;
            break;
        case FunctionGetWebConfig:
            // From here on ReportError fails the current request instead of queueing a failed
            // configuration. The flag is set even when there is no front to inform.
            m_isConfigured = true;
            if (ClientSNSInterface* front = ClientSNSInterface::PeekInstance())
                front->setInitialized(CLIENT_SNS_QVLIVE);
            break;
        case FunctionLoginUser:
            OnLoggedIn();
            break;
        case FunctionLogoutUser:
            CompleteCurrent(SNS_REQUEST_TYPE_LOGOUT);
            break;
        case FunctionAddUserFriend:
            // Only raises the flag, which the next friends list lowers again; no front request is
            // completed by this answer.
            m_friendAdded = true;
            break;
        case FunctionGetUserFriends:
            OnFriendsList();
            break;
        case FunctionGetUserAvatar:
            // An avatar takes two round trips: this answer supplies the key, and the key starts
            // the download. The front's request stays in progress until OnAvatarDownloaded.
            if (m_user) m_user->sendDownloadUserAvatar(m_user->getOtherAvatarKey());
            break;
        case FunctionAwardTrophy:
            CompleteCurrent(SNS_REQUEST_TYPE_INT_COMMAND);
            break;
        case FunctionDownloadUserAvatar:
            OnAvatarDownloaded();
            break;
        case FunctionUploadScore:
            // The old upload id also marks the state as answered, but only this one completes the
            // front's score request.
            m_requestState = RequestAnswered;
            CompleteCurrent(SNS_REQUEST_TYPE_POST_SCORE);
            break;
        case FunctionRankings:
            m_requestState = RequestAnswered;
            OnLeaderboardRows();
            break;
        case FunctionPostOnMyWall:
            CompleteCurrent(SNS_REQUEST_TYPE_POST_TO_WALL);
            break;
        // Registration, password retrieval, messages, push information and Apple user information
        // end here: their success shows only in the log and the state fields.
        default:
            break;
        }
    }
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "QVLiveQVSocialLib::OnRequestSuccess-- func_id: %d\n", functionId);
}

// Takes the user id from the login component, keeps a copy and hands it to the components that
// need it. The request completes last, so whoever reacts to the completed login finds those
// components already set.
void CQVLive::OnLoggedIn() {
    const char* uid = m_login ? m_login->GetUID() : nullptr;
    // Zeroing the whole array provides the terminator, since the copy below moves only the
    // characters of the id. It also removes the previous user's id when the new one is missing or
    // refused.
    std::memset(m_uid, 0, sizeof m_uid);
    // The comparison leaves room for the terminator: 99 characters fit in the 100 bytes, 100 are
    // refused.
    if (uid && std::strlen(uid) >= sizeof m_uid) {
        // The user id does not fit its buffer: the login is refused rather than cut.
        __android_log_write(ANDROID_LOG_DEBUG, LogTag,
                            "QVLiveQVSocialLib: the login's user id is too long, refused");
        // Overwrites the 0 that OnRequestSuccess has just stored, so IsLastCallSuccessful reports
        // false although the platform accepted the login.
        m_errorID = ErrorMissingFields;
        // The component exists on this path, because a non-null id can only have come from it.
        m_login->m_isLoggedIn = false;
        FailCurrent(GetErrorText(ErrorMissingFields));
        return;
    }
    if (uid) std::memcpy(m_uid, uid, std::strlen(uid));
    m_pgi = m_login ? m_login->GetPGI() : 0;
    if (m_friends) m_friends->SetUID(m_uid);
    if (m_user) m_user->SetUID(m_uid);
    if (m_message) {
        m_message->SetUID(m_uid);
        m_message->SetPGI(m_pgi);
    }
    CompleteCurrent(SNS_REQUEST_TYPE_LOGIN);
}

void CQVLive::OnFriendsList() {
    int count = m_friends ? m_friends->GetFriendsCount() : 0;
    // State and flag are updated before the request is looked up, so they also change when no
    // friends request is waiting.
    m_requestState = RequestAnswered;
    m_friendAdded = false;
    SNSRequest* request = Current(SNS_REQUEST_TYPE_FRIENDS);
    // Two request types take the same answer and have the same parameter layout; the plain friends
    // request is tried first.
    if (!request) request = Current(SNS_REQUEST_TYPE_PLATFORM_FRIENDS);
    if (!request) return;
    request->stringListResult.clear();
    // The readers work through the parameters in sequence: the count once, then a tag before each
    // value. Leaving out a tag read would shift the reads after it.
    readParamCount(request);
    readParamTag(request);
    int32_t filter = readParamInt(request);
    readParamTag(request);
    std::list<std::string> uids = readParamStringList(request);
    // Without the component the count is 0, so the loop body can use m_friends without a check.
    for (int index = 0; index < count; ++index) {
        const char* text = m_friends->GetName(index);
        std::string name = text ? text : "";
        bool listed = std::find(uids.begin(), uids.end(), name) != uids.end();
        // Filter 0 keeps the listed names, 1 keeps the others, and another value keeps all. With
        // friends u1 and u2 and the list holding u1, filter 0 gives u1, 1 gives u2 and 2 gives
        // both.
        if ((filter == 0 && !listed) || (filter == 1 && listed)) continue;
        request->stringListResult.push_back(name);
    }
    request->Complete();
}

// Serves either of two request types with the same picture. A picture that is missing or can't be
// decoded still completes the request, with empty bytes.
void CQVLive::OnAvatarDownloaded() {
    const std::string bytes = DecodeAvatar(m_user ? m_user->getUserAvatarData() : nullptr);
    if (SNSRequest* request = Current(SNS_REQUEST_TYPE_AVATAR)) {
        SetBytes(request->bytesResult, bytes);
        request->Complete();
        return;
    }
    SNSRequest* request = Current(SNS_REQUEST_TYPE_USER_DATA);
    if (!request) return;
    request->userDataResult.clear();
    readParamCount(request);
    readParamTag(request);
    std::list<std::string> uids = readParamStringList(request);
    // The platform's answer is not asked whose picture it is: the first id of the request's own
    // list names the entry. An empty list gives an entry under the empty key.
    const std::string uid = uids.empty() ? std::string() : uids.front();
    SNSUserData data;
    SetBytes(data.picture, bytes);
    data.fields["id"] = uid;
    data.fields["name"] = uid;
    request->userDataResult[uid] = data;
    request->Complete();
}

// Copies the component's rows into the request in index order, so the result no longer depends on
// the component once the request is complete.
void CQVLive::OnLeaderboardRows() {
    SNSRequest* request = Current(SNS_REQUEST_TYPE_LEADERBOARD);
    if (!request || !m_leaderboard) return;
    request->leaderboardResult.clear();
    for (int index = 0; index < m_leaderboard->getLeaderboardSize(); ++index) {
        SNSLeaderboardRow row;
        row.position = m_leaderboard->getLeaderboardEntryPlayerPosition(index);
        const char* name = m_leaderboard->getLeaderboardEntryPlayerName(index);
        // A std::string must not be assigned from a null pointer, so a missing name or country
        // becomes empty text.
        row.name = name ? name : "";
        row.displayName = row.name;
        row.score = m_leaderboard->getLeaderboardEntryPlayerScore(index);
        const char* country = m_leaderboard->getLeaderboardEntryPlayerCountry(index);
        row.country = country ? country : "";
        request->leaderboardResult.push_back(row);
    }
    request->Complete();
}

// With exempt set, a failed keep-alive or Apple user information call leaves the current request
// alone, as that request is waiting for something else. The exemption counts only after the
// configuration; before it, each error is queued as a failed configuration.
void CQVLive::ReportError(int functionId, int errorId, bool exempt) {
    if (m_isConfigured) {
        if (!exempt || (functionId != FunctionKeepAlive && functionId != FunctionAppleUserInfo))
            FailCurrent(GetErrorText(errorId));
        return;
    }
    // The inner parentheses matter: two plain character pointers can't be added, so the error's
    // std::string has to join first. A timeout gives "QVLiveQVSocialLib:ERROR: ServerConfig
    // failed! Because: Timeout."
    if (ClientSNSInterface* front = ClientSNSInterface::PeekInstance())
        front->queueErrorRequest(CLIENT_SNS_QVLIVE, SNS_REQUEST_TYPE_INIT,
                                 ErrorPrefix + (ConfigFailedPrefix + GetErrorText(errorId)));
}

void CQVLive::OnRequestFailure(int functionId, int errorId) {
    m_lastFunctionID = functionId;
    m_errorID = errorId;
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "QVLiveQVSocialLib::OnRequestFailure-- func_id: %d, errorid: %d\n",
                        functionId, errorId);
    ReportError(functionId, errorId, true);
}

void CQVLive::OnRequestTimeout(int functionId) {
    // Logged before the assignment below, so the line shows the error left by the previous call,
    // not 41.
    __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                        "CQVLive::OnRequestTimeout-- func_id: %d, m_errorID: %d\n", functionId,
                        m_errorID);
    m_lastFunctionID = functionId;
    m_errorID = ErrorTimeout;
    ReportError(functionId, ErrorTimeout, true);
}

void CQVLive::OnNetworkError() {
    __android_log_print(ANDROID_LOG_DEBUG, LogTag, "CQVLive::OnNetworkError-- m_errorID: %d\n",
                        m_errorID);
    m_errorID = ErrorConnectionFailed;
    // A lost connection belongs to no single function. The negative id makes IsLastCallSuccessful
    // false by itself, and passing exempt as false lets the error fail whichever network-5 request
    // is in progress.
    m_lastFunctionID = -1;
    ReportError(-1, ErrorConnectionFailed, false);
}
