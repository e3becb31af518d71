/*
 * Fixes the numbers that tie the pieces together: network and type values index the tables in
 * SNSNames.cpp, a type selects its handler and result kind, and platform values key the
 * configuration table. Changing a value means changing those places with it.
 */
#pragma once
// The vocabulary every social-network piece shares: network ids, request types, request
// statuses, result kinds and platform ids.
#include <cstdint>

enum SNSNetwork : int32_t {
    CLIENT_SNS_NONE = 0,
    CLIENT_SNS_ERROR = 1, // the network of the placeholder answer of an empty queue
    CLIENT_SNS_TEST = 2,
    CLIENT_SNS_FACEBOOK = 3,
    CLIENT_SNS_GAME_CENTER = 4,
    CLIENT_SNS_QVLIVE = 5,
    CLIENT_SNS_TWITTER = 6,
    CLIENT_SNS_NETWORK_7 = 7,
    CLIENT_SNS_NETWORK_8 = 8,
};
// One above the highest network id; a new network needs this raised and a row in its name table.
inline constexpr int32_t SNSNetworkCount = 9;

// SNSHandlerOf gives null for NONE, ERROR and INIT.
enum SNSRequestType : int32_t {
    SNS_REQUEST_TYPE_NONE = 0,
    SNS_REQUEST_TYPE_ERROR = 1,
    SNS_REQUEST_TYPE_UID = 2,
    SNS_REQUEST_TYPE_FRIENDS = 3,
    SNS_REQUEST_TYPE_PERMISSION = 4,
    SNS_REQUEST_TYPE_USER_DATA = 5,
    SNS_REQUEST_TYPE_USER_NAMES = 6,
    SNS_REQUEST_TYPE_NAME = 7,
    SNS_REQUEST_TYPE_AVATAR = 8,
    SNS_REQUEST_TYPE_APP_ID = 9,
    SNS_REQUEST_TYPE_PLATFORM_FRIENDS = 10,
    SNS_REQUEST_TYPE_LIKE = 11,
    SNS_REQUEST_TYPE_POST_TO_WALL = 12,
    SNS_REQUEST_TYPE_LOGIN = 13,
    SNS_REQUEST_TYPE_LOGOUT = 14,
    SNS_REQUEST_TYPE_INIT = 15,
    SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG = 16,
    SNS_REQUEST_TYPE_SEND_MESSAGE = 17,
    SNS_REQUEST_TYPE_INT_COMMAND = 18,
    SNS_REQUEST_TYPE_LEADERBOARD = 19,
    SNS_REQUEST_TYPE_POST_SCORE = 20,
    SNS_REQUEST_TYPE_PLAYER_RANK = 21,
    SNS_REQUEST_TYPE_PLAYER_SCORE = 22,
};
inline constexpr int32_t SNSRequestTypeCount = 23;

// A new request starts as pending. IsFinished accepts just DONE and FAILED.
enum SNSStatus : int32_t {
    SNS_STATUS_PENDING = 0,
    SNS_STATUS_IN_PROGRESS = 1,
    SNS_STATUS_DONE = 2,
    SNS_STATUS_FAILED = 4, // 3 is not used
};

// Tells a reader which field of SNSRequest holds the answer, for example 8 for intResult. A
// failure switches it to STRING.
enum SNSResultKind : int32_t {
    SNS_RESULT_NONE = 0,
    SNS_RESULT_STRING = 1,
    SNS_RESULT_STRING_LIST = 2,
    SNS_RESULT_USER_DATA = 3,
    SNS_RESULT_BOOL = 4,
    SNS_RESULT_BYTES = 5,
    SNS_RESULT_NAMES = 6,
    SNS_RESULT_LEADERBOARD = 7,
    SNS_RESULT_INT = 8,
};

enum SNSPlatform : int32_t {
    SNS_PLATFORM_WIN32 = 0,
    SNS_PLATFORM_IPHONE = 1,
    SNS_PLATFORM_ANDROID = 2,
};
