/*
 * Turns ids into printable text by indexing two constant tables, whose row order must therefore
 * follow the enum values in SNSTypes.h.
 */
#include "social/front/SNSNames.h"

#include "social/front/SNSTypes.h"

namespace {
// Row 3 is CLIENT_SNS_FACEBOOK = 3. Giving fewer rows than the count would leave null pointers at
// the end.
constexpr const char* SNSNetworkNames[SNSNetworkCount] = {
    "",
    "",
    "",
    "CLIENT_SNS_FACEBOOK",
    "CLIENT_SNS_GAME_CENTER",
    "CLIENT_SNS_QVLIVE",
    "CLIENT_SNS_TWITTER",
    "",
    "",
};

// Rows 15 and 17 to 22 have no name.
constexpr const char* SNSRequestTypeNames[SNSRequestTypeCount] = {
    "Request Queue Empty",
    "SNS_REQUEST_TYPE_ERROR",
    "SNS_REQUEST_TYPE_UID",
    "SNS_REQUEST_TYPE_FRIENDS",
    "SNS_REQUEST_TYPE_PERMISSION",
    "SNS_REQUEST_TYPE_USER_DATA",
    "SNS_REQUEST_TYPE_USER_NAMES",
    "SNS_REQUEST_TYPE_NAME",
    "SNS_REQUEST_TYPE_AVATAR",
    "SNS_REQUEST_TYPE_APP_ID",
    "SNS_REQUEST_TYPE_PLATFORM_FRIENDS",
    "SNS_REQUEST_TYPE_LIKE",
    "SNS_REQUEST_TYPE_POST_TO_WALL",
    "SNS_REQUEST_TYPE_LOGIN",
    "SNS_REQUEST_TYPE_LOGOUT",
    "",
    "SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG",
    "",
    "",
    "",
    "",
    "",
    "",
};
} // namespace

const char* SNSNetworkName(int32_t network) {
    // The id is signed, so both bounds are tested before indexing.
    return network >= 0 && network < SNSNetworkCount ? SNSNetworkNames[network] : "";
}

const char* SNSRequestTypeName(int32_t type) {
    return type >= 0 && type < SNSRequestTypeCount ? SNSRequestTypeNames[type] : "";
}
