// The test network's fixed answers.
#include "social/networks/TestSNSWrapper.h"
#include "social/front/SNSParams.h"

#include <gtest/gtest.h>

namespace {
SNSRequest Request(int32_t type) {
    SNSRequest request;
    request.network = CLIENT_SNS_TEST;
    request.type = type;
    request.resultKind = SNSResultKindOf(type);
    request.status = SNS_STATUS_IN_PROGRESS;
    return request;
}

SNSRequest Friends(int32_t filter, const std::list<std::string>& list) {
    SNSRequest request = Request(SNS_REQUEST_TYPE_FRIENDS);
    writeParamCount(&request, 2);
    writeParamInt(&request, filter);
    writeParamStringList(&request, list);
    return request;
}

SNSRequest Ids(int32_t type, const std::list<std::string>& ids) {
    SNSRequest request = Request(type);
    writeParamCount(&request, 1);
    writeParamStringList(&request, ids);
    return request;
}

using List = std::list<std::string>;
} // namespace

TEST(TestSNSWrapper, FriendsFollowTheFilter) {
    TestSNSWrapper wrapper;
    const List playing = {"playing_a", "playing_b", "playing_c", "playing_d"};
    const List notPlaying = {"not_playing_a", "not_playing_b", "not_playing_c", "not_playing_d"};
    const List all = {"all_a", "all_b", "all_c", "all_d"};
    const std::pair<int32_t, List> cases[] = {
        {0, playing}, {1, notPlaying}, {2, all}, {7, all}, {-1, all}};
    for (const auto& [filter, expected] : cases) {
        for (const List& given : {List{}, List{"x", "y"}}) {
            SNSRequest request = Friends(filter, given);
            wrapper.getFriends(&request);
            EXPECT_EQ(request.stringListResult, expected) << filter;
            EXPECT_EQ(request.status, SNS_STATUS_DONE);
        }
    }
    SNSRequest platform = Request(SNS_REQUEST_TYPE_PLATFORM_FRIENDS);
    wrapper.getPlatformFriends(&platform);
    EXPECT_EQ(platform.stringListResult, all);
}

TEST(TestSNSWrapper, UsersGetFakeDataAndNames) {
    TestSNSWrapper wrapper;
    SNSRequest data = Ids(SNS_REQUEST_TYPE_USER_DATA, {"42", "7", "42"});
    data.userDataResult["old"] = {};
    wrapper.getUserData(&data);
    ASSERT_EQ(data.userDataResult.size(), 2u);
    const std::map<std::string, std::string> fields = {{"birthday", "42_birthday"},
                                                       {"first_name", "42_first_name"},
                                                       {"hometown", "42_hometown"},
                                                       {"id", "42"},
                                                       {"picture", "42_picture"}};
    EXPECT_EQ(data.userDataResult["42"].fields, fields);
    EXPECT_EQ(data.userDataResult["42"].picture.GetLength(), 0u);

    SNSRequest none = Ids(SNS_REQUEST_TYPE_USER_DATA, {});
    wrapper.getUserData(&none);
    EXPECT_TRUE(none.userDataResult.empty());
    EXPECT_EQ(none.status, SNS_STATUS_DONE);

    SNSRequest names = Ids(SNS_REQUEST_TYPE_USER_NAMES, {"abc", std::string(600, 'u')});
    wrapper.getUserNames(&names);
    EXPECT_EQ(names.namesResult["abc"], "name_abc");
    EXPECT_EQ(names.namesResult[std::string(600, 'u')], "name_" + std::string(600, 'u'));
}

TEST(TestSNSWrapper, FixedTextsAndDefaults) {
    TestSNSWrapper wrapper;
    struct Case {
        int32_t type;
        void (SNSWrapperBase::*op)(SNSRequest*);
        int32_t status;
        const char* text;
    };
    const Case cases[] = {
        {SNS_REQUEST_TYPE_UID, &SNSWrapperBase::getUid, SNS_STATUS_DONE, "TesterMan"},
        {SNS_REQUEST_TYPE_NAME, &SNSWrapperBase::getName, SNS_STATUS_DONE, "TesterMan"},
        {SNS_REQUEST_TYPE_AVATAR, &SNSWrapperBase::getAvatar, SNS_STATUS_DONE, "TesterMan.png"},
        {SNS_REQUEST_TYPE_APP_ID, &SNSWrapperBase::getAppId, SNS_STATUS_DONE, "TestAppID"},
        {SNS_REQUEST_TYPE_POST_TO_WALL, &SNSWrapperBase::postToWall, SNS_STATUS_DONE, ""},
        {SNS_REQUEST_TYPE_LOGOUT, &SNSWrapperBase::logout, SNS_STATUS_DONE, ""},
        {SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG, &SNSWrapperBase::postToWallWithoutDialog,
         SNS_STATUS_FAILED,
         "ERROR:  does not support request or it hasn't been implemented yet: "
         "SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG!\n"},
        {SNS_REQUEST_TYPE_LEADERBOARD, &SNSWrapperBase::getLeaderboard, SNS_STATUS_FAILED,
         "ERROR:  does not support request or it hasn't been implemented yet: !\n"},
    };
    for (const Case& c : cases) {
        SNSRequest request = Request(c.type);
        (wrapper.*c.op)(&request);
        EXPECT_EQ(request.status, c.status) << c.type;
        EXPECT_EQ(request.stringResult, c.text) << c.type;
        EXPECT_EQ(request.bytesResult.GetLength(), 0u);
    }
    SNSRequest permission = Request(SNS_REQUEST_TYPE_PERMISSION);
    wrapper.getPermission(&permission);
    EXPECT_TRUE(permission.boolResult);
    EXPECT_TRUE(wrapper.isLoggedIn());
}
