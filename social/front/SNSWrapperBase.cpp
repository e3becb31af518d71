/*
 * Supplies the default behaviour a network's wrapper inherits, the shared failure messages and the
 * mapping from request type to operation. The defaults finish the request at once: some complete
 * it with a simple answer, the rest fail it through a report function. Reports build their text
 * from the request's network and type and store it with Fail, so the caller reads it from
 * stringResult.
 */
#include "social/front/SNSWrapperBase.h"

#include "social/front/SNSNames.h"

namespace {
// The message with the network's name for the first %s and the type's for the second.
std::string Report(const char* before, const char* middle, const char* after,
                   const SNSRequest* request) {
    std::string message = before;
    message += SNSNetworkName(request->network);
    // A null middle leaves out the type's name as well. For network 3 and type 16 the unsupported
    // report reads "ERROR: CLIENT_SNS_FACEBOOK does not support request or it hasn't been
    // implemented yet: SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG!" and a line break.
    if (middle) {
        message += middle;
        message += SNSRequestTypeName(request->type);
    }
    message += after;
    return message;
}
} // namespace

void SNSWrapperBase::getPermission(SNSRequest* request) {
    // Grants the permission without asking anyone; a network with real permissions has to override
    // this.
    request->boolResult = true;
    request->Complete();
}

void SNSWrapperBase::getName(SNSRequest* request) {
    // Counts as success with an empty name, so a caller cannot tell from the status that the
    // network has none.
    request->stringResult.clear();
    request->Complete();
}

void SNSWrapperBase::getAvatar(SNSRequest* request) {
    request->stringResult.clear();
    request->Complete();
}

void SNSWrapperBase::getAppId(SNSRequest* request) {
    request->stringResult.clear();
    request->Complete();
}

void SNSWrapperBase::getPlatformFriends(SNSRequest* request) {
    // An empty list with status done, not a failure.
    request->stringListResult.clear();
    request->Complete();
}

// This and the other operations that only report are optional: a wrapper that does not override
// one fails such a request in the same call.
void SNSWrapperBase::postToWallWithoutDialog(SNSRequest* request) {
    reportRequestNotSupported(request);
}

void SNSWrapperBase::sendMessage(SNSRequest* request) {
    reportRequestNotSupported(request);
}

void SNSWrapperBase::sendIntCommand(SNSRequest* request) {
    reportRequestNotSupported(request);
}

void SNSWrapperBase::getLeaderboard(SNSRequest* request) {
    reportRequestNotSupported(request);
}

void SNSWrapperBase::postScore(SNSRequest* request) {
    reportRequestNotSupported(request);
}

void SNSWrapperBase::getPlayerRank(SNSRequest* request) {
    // Fail changes the result kind from int to string, so callers must look at the status before
    // they use intResult.
    reportRequestNotSupported(request);
}

void SNSWrapperBase::getPlayerScore(SNSRequest* request) {
    reportRequestNotSupported(request);
}

// Leaves the request's status untouched, so a wrapper whose requests end through host completions
// must override this.
void SNSWrapperBase::applyCompletion(SNSRequest*, const SNSHostCompletion&) {}

void SNSWrapperBase::reportRequestNotSupported(SNSRequest* request) {
    request->Fail(Report("ERROR: ", " does not support request or it hasn't been implemented yet: ",
                         "!\n", request));
}

void SNSWrapperBase::reportNotMarkedSupported(SNSRequest* request) {
    // The null middle means that this message names the network but not the request type.
    request->Fail(Report("ERROR: You didn't mark SNS ", nullptr,
                         " in snsconfig.xml as being supported or Device/OS Firmware doesn't "
                         "currently support it!\n",
                         request));
}

void SNSWrapperBase::reportIsHtmlNotSupported(SNSRequest* request) {
    request->Fail(
        Report("ERROR: ", " SNS doesn't support the isHtml flag for request: ", "!\n", request));
}

void SNSWrapperBase::reportParamConversionFailed(SNSRequest* request) {
    request->Fail(Report(
        "ERROR: ", " SNS parameter conversion from string to Int failed for request : ", "!\n",
        request));
}

// Does not test the log-in itself; the calling wrapper decides that and then returns without
// starting the operation.
void SNSWrapperBase::reportNotLoggedIn(SNSRequest* request) {
    request->Fail(Report("ERROR: User is not logged into ",
                         " SNS so they can't make request : ", "!\n", request));
}

// The pointers name virtual functions, so a call through one on a wrapper object runs that
// wrapper's override. A new request type needs a case here and, unless it answers with a string,
// one in SNSResultKindOf.
SNSHandler SNSHandlerOf(int32_t type) {
    switch (type) {
    case SNS_REQUEST_TYPE_UID:
        return &SNSWrapperBase::getUid;
    case SNS_REQUEST_TYPE_FRIENDS:
        return &SNSWrapperBase::getFriends;
    case SNS_REQUEST_TYPE_PERMISSION:
        return &SNSWrapperBase::getPermission;
    case SNS_REQUEST_TYPE_USER_DATA:
        return &SNSWrapperBase::getUserData;
    case SNS_REQUEST_TYPE_USER_NAMES:
        return &SNSWrapperBase::getUserNames;
    case SNS_REQUEST_TYPE_NAME:
        return &SNSWrapperBase::getName;
    case SNS_REQUEST_TYPE_AVATAR:
        return &SNSWrapperBase::getAvatar;
    case SNS_REQUEST_TYPE_APP_ID:
        return &SNSWrapperBase::getAppId;
    case SNS_REQUEST_TYPE_PLATFORM_FRIENDS:
        return &SNSWrapperBase::getPlatformFriends;
    case SNS_REQUEST_TYPE_LIKE:
        return &SNSWrapperBase::like;
    case SNS_REQUEST_TYPE_POST_TO_WALL:
        return &SNSWrapperBase::postToWall;
    case SNS_REQUEST_TYPE_LOGIN:
        return &SNSWrapperBase::login;
    case SNS_REQUEST_TYPE_LOGOUT:
        return &SNSWrapperBase::logout;
    case SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG:
        return &SNSWrapperBase::postToWallWithoutDialog;
    case SNS_REQUEST_TYPE_SEND_MESSAGE:
        return &SNSWrapperBase::sendMessage;
    case SNS_REQUEST_TYPE_INT_COMMAND:
        return &SNSWrapperBase::sendIntCommand;
    case SNS_REQUEST_TYPE_LEADERBOARD:
        return &SNSWrapperBase::getLeaderboard;
    case SNS_REQUEST_TYPE_POST_SCORE:
        return &SNSWrapperBase::postScore;
    case SNS_REQUEST_TYPE_PLAYER_RANK:
        return &SNSWrapperBase::getPlayerRank;
    case SNS_REQUEST_TYPE_PLAYER_SCORE:
        return &SNSWrapperBase::getPlayerScore;
    // NONE, ERROR and INIT end up here, as do unknown numbers; test for null before calling
    // through the result.
    default:
        return nullptr;
    }
}
