/*
 * Ends a request with an error text and tells which kind of result each request type answers with.
 */
#include "social/front/SNSRequest.h"

void SNSRequest::Fail(const std::string& message) {
    // Replaces the kind the type normally has, so a failed leaderboard request carries a string.
    resultKind = SNS_RESULT_STRING;
    stringResult = message;
    // Written last, so the message is in place once the status says failed.
    status = SNS_STATUS_FAILED;
}

int32_t SNSResultKindOf(int32_t type) {
    switch (type) {
    case SNS_REQUEST_TYPE_FRIENDS:
    case SNS_REQUEST_TYPE_PLATFORM_FRIENDS:
        return SNS_RESULT_STRING_LIST;
    case SNS_REQUEST_TYPE_PERMISSION:
        return SNS_RESULT_BOOL;
    case SNS_REQUEST_TYPE_USER_DATA:
        return SNS_RESULT_USER_DATA;
    case SNS_REQUEST_TYPE_USER_NAMES:
        return SNS_RESULT_NAMES;
    case SNS_REQUEST_TYPE_AVATAR:
        return SNS_RESULT_BYTES;
    case SNS_REQUEST_TYPE_LEADERBOARD:
        return SNS_RESULT_LEADERBOARD;
    case SNS_REQUEST_TYPE_PLAYER_RANK:
    case SNS_REQUEST_TYPE_PLAYER_SCORE:
        return SNS_RESULT_INT;
    case SNS_REQUEST_TYPE_LIKE:
    case SNS_REQUEST_TYPE_POST_TO_WALL:
    case SNS_REQUEST_TYPE_LOGIN:
    case SNS_REQUEST_TYPE_LOGOUT:
    case SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG:
    case SNS_REQUEST_TYPE_SEND_MESSAGE:
    case SNS_REQUEST_TYPE_INT_COMMAND:
    case SNS_REQUEST_TYPE_POST_SCORE:
        return SNS_RESULT_NONE;
    // Covers UID, NAME and APP_ID, as well as NONE, ERROR, INIT and unknown numbers.
    default:
        return SNS_RESULT_STRING;
    }
}
