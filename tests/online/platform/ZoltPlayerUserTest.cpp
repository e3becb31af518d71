#include "online/platform/ZoltPlayerUser.h"
#include "online/net/ZoltPlayerHttp.h"
#include "platform/AndroidLog.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using User = ZoltPlayerUser;

std::vector<UserRequestRow> UserRequestRows() {
    static const int awarded[] = {3, 7, 9};
    static const int single[] = {4};
    return {
        {[](User& u) { return u.sendChangeUserName("ann", "hunter2", "anna", true); },
         "f|14|i|7|u|ann|p|hunter2|nu|anna|o|1|"},
        {[](User& u) { return u.sendChangePassword("ann", "hunter2", "s3cret", "s3cret"); },
         "f|50|i|7|u|ann|p|hunter2|np|s3cret|vp|s3cret|"},
        {[](User& u) { return u.sendChangeEmail("ann", "hunter2", "a@b.c"); },
         "f|51|i|7|u|ann|p|hunter2|ne|a@b.c|"},
        {[](User& u) { return u.sendRetrievalPassword("ann", 1, "udid-9"); },
         "f|52|i|7|u|ann|push|1|udid|udid-9|"},
        {[](User& u) { return u.sendRetrievalPassword("ann", 0, "dev1"); }, "f|52|i|7|u|ann|"},
        {[](User& u) { return u.sendGetCountry("ann", "bob", true); },
         "f|53|i|7|u|ann|n|bob|nf|1|"},
        {[](User& u) { return u.sendGetCountry("ann", nullptr, false); }, "f|53|i|7|u|ann|nf|0|"},
        {[](User& u) { return u.sendChangeCountry("ann", "hunter2", "FR"); },
         "f|54|i|7|u|ann|p|hunter2|nc|FR|"},
        {[](User& u) { return u.sendGetUsedApp(nullptr); }, "f|57|i|7|u|123|"},
        {[](User& u) { return u.sendGetUsedApp("bob"); }, "f|57|i|7|u|bob|"},
        {[](User& u) { return u.sendGetUserUID("bob", true); }, "f|58|i|7|u|123|un|bob|"},
        {[](User& u) { return u.sendGetUserUID("8", false); }, "f|58|i|7|u|123|n|8|"},
        {[](User& u) { return u.sendGetUserGameList(nullptr, 0, 10, false); },
         "f|63|i|7|u|123|d|0|l|10"},
        {[](User& u) { return u.sendGetUserGameList("bob", 1, 5, true); },
         "f|63|i|7|u|123|d|1|l|5|un|bob|"},
        {[](User& u) { return u.sendGetUserState(nullptr, false); }, "f|64|i|7|u|123"},
        {[](User& u) { return u.sendGetUserState("bob", true); }, "f|64|i|7|u|123|un|bob|"},
        {[](User& u) { return u.sendGetUserStoreData("k1", nullptr, false); },
         "f|65|i|7|u|123|k|k1"},
        {[](User& u) { return u.sendGetUserStoreData("k1", "8", false); },
         "f|65|i|7|u|123|k|k1|n|8|"},
        {[](User& u) { return u.sendSetUserStoreData("k1", "data"); },
         "f|66|i|7|u|123|k|k1|d|data|"},
        {[](User& u) { return u.sendGetReputation(nullptr, true); }, "f|67|i|7|u|123"},
        {[](User& u) { return u.sendPointUserReputation("bob", 5, true); },
         "f|68|i|7|u|123|un|bob|r|5|"},
        {[](User& u) { return u.sendPointUserReputation("8", 1, false); },
         "f|68|i|7|u|123|n|8|r|1|"},
        {[](User& u) { return u.sendGetUserBestScore("8", false); }, "f|69|i|7|u|123|n|8|"},
        {[](User& u) { return u.sendGetUserAvatar(nullptr, false); }, "f|70|i|7|u|123|"},
        {[](User& u) { return u.sendGetUserAvatar("bob", true); }, "f|70|i|7|u|123|un|bob|"},
        {[](User& u) { return u.sendUploadUserAvatar("AAAA"); }, "f|71|i|7|u|123|d|AAAA|"},
        {[](User& u) { return u.sendDelUserStoreData("k1"); }, "f|72|i|7|u|123|k|k1|"},
        {[](User& u) { return u.sendGetUserInfo(nullptr, false); }, "f|81|i|7|u|123"},
        {[](User& u) {
             return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, 1, nullptr);
         },
         "f|82|i|7|u|123|sex|1"},
        {[](User& u) { return u.sendUpdateUserInfo("a@b", 1, "FR", "Ann", "Lee", 0, "2000"); },
         "f|82|i|7|u|123|email|a@b|email_flag|1|country|FR|firstname|Ann|lastname|Lee|sex|0|"
         "birthday|2000|"},
        {[](User& u) { return u.sendGetTrophyIcon(4, 2); }, "f|84|i|7|u|123|t|4|rt|2|"},
        {[](User& u) { return u.sendAwardTrophy(awarded, 3); }, "f|85|i|7|u|123|t|3,7,9|"},
        {[](User& u) { return u.sendAwardTrophy(single, 1); }, "f|85|i|7|u|123|t|4|"},
        {[](User& u) { return u.sendGetGameTrophyList(-1); }, "f|86|i|7|u|123|"},
        {[](User& u) { return u.sendGetGameTrophyList(5); }, "f|86|i|7|u|123|p|5|"},
        {[](User& u) { return u.sendGetUserGameTrophyList(5, nullptr, false); },
         "f|87|i|7|u|123|p|5"},
        {[](User& u) { return u.sendGetUserGameTrophyList(-1, "bob", true); },
         "f|87|i|7|u|123|un|bob|"},
        {[](User& u) { return u.sendGetAdvRSS(5); }, "f|88|i|7|u|123|p|5|"},
        {[](User& u) { return u.sendGetAdvAttachment(3); }, "f|89|i|7|u|123|a|3|"},
        {[](User& u) { return u.sendGetGameIcon(-1, "zolt"); }, "f|90|i|7|u|123|pn|zolt|"},
        {[](User& u) { return u.sendGetGameIcon(4, nullptr); }, "f|90|i|7|u|123|p|4|"},
        {[](User& u) { return u.sendSetUserState(3); }, "f|97|i|7|u|123|a|3|"},
        {[](User& u) { return u.sendGetGeneralConditions("EN"); }, "f|98|i|7|u|123|l|EN|"},
        {[](User& u) { return u.sendGetChatWarning(); }, "f|99|i|7|u|123|"},
        {[](User& u) { return u.sendDownloadUserAvatar("key9"); }, "f|101|i|7|u|123|d|key9|"},
        {[](User& u) { return u.sendDelUserAvatar("key9"); }, "f|102|i|7|u|123|d|key9|"},
        {[](User& u) { return u.sendGetUserAvatarList(); }, "f|103|i|7|u|123|"},
        {[](User& u) { return u.sendPostOnMyWall("hello"); }, "f|128|i|7|u|123|m|hello|"},
        {[](User& u) { return u.sendGetNotifySetting("dev1"); }, "f|219|i|7|u|123|d|dev1|"},
        {[](User& u) { return u.sendAppleUserInfo("udid-9", "push-token", true, "EN"); },
         "f|115|i|7|u|Quorvel|d|push-token|udid|udid-9|s|free|l|EN|"},
        {[](User& u) { return u.sendAppleUserInfo("udid-9", "push-token", false, "EN"); },
         "f|115|i|7|u|Quorvel|d|push-token|udid|udid-9|s|full|l|EN|"},
        {[](User& u) { return u.sendGetOnlineUserCount(); }, "f|116|i|7|u|Quorvel|"},
        {[](User& u) {
             return u.sendDelayedNotification("ann", "fb", 2, 0, {"a", "b"}, 9, nullptr);
         },
         "f|126|i|7|u|ann|site|fb|pt|2|id|9|ul|a,b"},
        {[](User& u) { return u.sendDelayedNotification("ann", "fb", 0, 0, {"a"}, 9, "x"); },
         "f|126|i|7|u|ann|site|fb|pt|0|id|9|ul|a|extra|x"},
        {[](User& u) { return u.sendGetPromoRss(nullptr, 1, 2, "EN"); },
         "f|204|i|7|y|1|nid|2|l|EN|"},
        {[](User& u) { return u.sendGetPromoRss("ann", 1, 2, "EN"); },
         "f|204|i|7|y|1|nid|2|l|EN|u|ann|"},
        {[](User& u) { return u.sendGetPromoAttachment("ann", 3); }, "f|205|i|7|a|3|u|ann|"},
        {[](User& u) { return u.sendGetPromoAttachment(nullptr, 3); }, "f|205|i|7|a|3|"},
        {[](User& u) { return u.sendGetFirstPlayedGame("ann"); }, "f|217|i|7|u|ann"},
        {[](User& u) { return u.sendSetNotifySetting("ann", "dev1", "on", 2); },
         "f|218|i|7|d|dev1|s|on|n|2|u|ann|"},
    };
}

namespace {

using Send = std::function<int(User&)>;

class ZoltPlayerUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.ConfigureService();
        user = std::make_unique<User>();
        user->RegisterObserver(&bed.observer);
        user->SetUID("123");
    }

    void Reply(int functionId, const std::string& payload) {
        PlatformTestBed::FeedSuccess(*user, functionId, payload);
    }

    PlatformTestBed bed;
    std::unique_ptr<User> user;
};

TEST_F(ZoltPlayerUserTest, OperationsSendTheirRequestTextsAndLogNoSecret) {
    AndroidLogClearCapture();
    for (const UserRequestRow& row : UserRequestRows())
        EXPECT_EQ(bed.Exchange(*user, row.send, "f|1|r|s|"), row.text) << row.text;
    for (const char* secret : {"hunter2", "s3cret", "udid-9", "push-token"})
        EXPECT_FALSE(AndroidLogContains("KESTRIN", secret)) << secret;
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "ZoltPlayerUser::sendChangePassword before "
                                              "String2Blob -> buffer = f|50|i|7|u||p||np||vp||"));
    EXPECT_TRUE(AndroidLogContains(
        "KESTRIN", "ZoltPlayerUser::sendSetUserStoreData before String2Blob -> buffer length= 27"));
    EXPECT_TRUE(AndroidLogContains(
        "KESTRIN", "ZoltPlayerUser::sendAppleUserInfo -> buffer = f|115|i|7|u||d||udid||s|"));
    std::vector<std::string> requests = bed.server.Requests();
    ASSERT_FALSE(requests.empty());
    size_t posts = 0;
    for (const std::string& captured : requests) posts += captured.rfind("POST ", 0) == 0;
    // 66, 71, 88, 98 and both 204 rows.
    EXPECT_EQ(posts, 6u);
}

TEST_F(ZoltPlayerUserTest, LongValuesArePostedWholeAndAnOverlongGetFails) {
    // Posted data is sized from its length, not cut at a fixed buffer.
    const std::string data(20000, 'd');
    const std::string posted = "f|66|i|7|u|123|k|k1|d|" + data + "|";
    EXPECT_EQ(bed.Exchange(
                  *user, Send([&](User& u) { return u.sendSetUserStoreData("k1", data.c_str()); }),
                  "f|66|r|s|"),
              posted);
    EXPECT_EQ(bed.Exchange(*user,
                           Send([&](User& u) { return u.sendUploadUserAvatar(data.c_str()); }),
                           "f|71|r|s|"),
              "f|71|i|7|u|123|d|" + data + "|");
    EXPECT_FALSE(AndroidLogContains("KESTRIN", data.substr(0, 64).c_str()));
    // A GET whose head outgrows the client's request buffer fails as a network error, unsent.
    size_t requests = bed.server.Requests().size();
    bed.observer.outcomes.clear();
    const std::string message(ZoltPlayerHttp::MaxRequestHead, 'm');
    ASSERT_EQ(user->sendPostOnMyWall(message.c_str()), 1);
    ASSERT_TRUE(bed.RunToOutcome(*user));
    ASSERT_EQ(bed.observer.outcomes.size(), 1u);
    EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::NetworkError);
    EXPECT_FALSE(user->IsPending());
    // The connection may have opened; no request went over it.
    std::vector<std::string> captured = bed.server.Requests();
    for (size_t index = requests; index < captured.size(); ++index)
        EXPECT_EQ(captured[index].find("GET"), std::string::npos);
}

TEST_F(ZoltPlayerUserTest, RefusedRequestsSendNothing) {
    const int none[] = {1};
    struct Row {
        Send send;
        int functionId;
        int code;
    };
    const int refused = ZoltPlayerWebComponent::RefusedRequest;
    const std::vector<Row> rows = {
        {[](User& u) { return u.sendChangeUserName("ann", nullptr, "anna", false); }, 14, refused},
        {[](User& u) { return u.sendChangePassword("ann", "hunter2", "s3cret", "s3cre7"); }, 50,
         refused},
        {[](User& u) { return u.sendChangePassword("ann", "hunter2", nullptr, nullptr); }, 50,
         refused},
        {[](User& u) { return u.sendChangeEmail("ann", "hunter2", nullptr); }, 51, refused},
        {[](User& u) { return u.sendRetrievalPassword("", 1, "dev1"); }, 52, User::MissingUser},
        {[](User& u) { return u.sendRetrievalPassword(nullptr, 0, nullptr); }, 52,
         User::MissingUser},
        {[](User& u) { return u.sendGetCountry(nullptr, "bob", true); }, 53, refused},
        {[](User& u) { return u.sendChangeCountry("ann", "hunter2", nullptr); }, 54, refused},
        {[](User& u) { return u.sendGetUserUID(nullptr, true); }, 58, refused},
        {[](User& u) { return u.sendGetUserGameList(nullptr, -1, 10, false); }, 63, refused},
        {[](User& u) { return u.sendGetUserGameList(nullptr, 0, -1, false); }, 63, refused},
        {[](User& u) { return u.sendGetUserStoreData(nullptr, "bob", true); }, 65, refused},
        {[](User& u) { return u.sendSetUserStoreData("k1", nullptr); }, 66, refused},
        {[](User& u) { return u.sendPointUserReputation("bob", 2, true); }, 68, refused},
        {[](User& u) { return u.sendPointUserReputation(nullptr, 5, true); }, 68, refused},
        {[](User& u) { return u.sendUploadUserAvatar(nullptr); }, 71, refused},
        {[](User& u) { return u.sendDelUserStoreData(nullptr); }, 72, refused},
        {[](User& u) {
             return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr);
         },
         82, refused},
        {[&](User& u) { return u.sendAwardTrophy(none, 0); }, 85, refused},
        {[](User& u) { return u.sendAwardTrophy(nullptr, 2); }, 85, refused},
        {[](User& u) { return u.sendSetUserState(1); }, 97, refused},
        {[](User& u) { return u.sendSetUserState(4); }, 97, refused},
        {[](User& u) { return u.sendDelUserAvatar(nullptr); }, 102, refused},
        {[](User& u) { return u.sendPostOnMyWall("hi|u|0"); }, 128, refused},
        {[](User& u) { return u.sendGetNotifySetting(nullptr); }, 219, User::MissingValue},
        {[](User& u) { return u.sendAppleUserInfo("dev1", "tok", true, nullptr); }, 115,
         User::MissingValue},
        {[](User& u) { return u.sendDelayedNotification("ann", "fb", 1, 0, {}, 9, nullptr); }, 126,
         User::MissingValue},
        {[](User& u) { return u.sendDelayedNotification("ann", "fb", 4, 0, {"a"}, 9, nullptr); },
         126, User::MissingValue},
        {[](User& u) { return u.sendDelayedNotification(nullptr, "fb", 1, 0, {"a"}, 9, nullptr); },
         126, User::MissingValue},
        {[](User& u) { return u.sendGetFirstPlayedGame(nullptr); }, 217, User::MissingValue},
        {[](User& u) { return u.sendSetNotifySetting("ann", "dev1", "on", 0); }, 218,
         User::MissingValue},
        {[](User& u) { return u.sendSetNotifySetting("ann", nullptr, "on", 1); }, 218,
         User::MissingValue},
    };
    AndroidLogClearCapture();
    for (const Row& row : rows) {
        bed.observer.outcomes.clear();
        EXPECT_EQ(row.send(*user), 0) << row.functionId;
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << row.functionId;
        EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::Failure);
        EXPECT_EQ(bed.observer.outcomes[0].functionId, row.functionId);
        EXPECT_EQ(bed.observer.outcomes[0].code, row.code) << row.functionId;
        EXPECT_FALSE(user->IsPending()) << row.functionId;
    }
    bed.observer.outcomes.clear();
    EXPECT_EQ(user->sendGetTrophyIcon(4, 3), 0);
    EXPECT_TRUE(bed.observer.outcomes.empty());
    EXPECT_EQ(user->GetTrophyIconKind(), -1);
    EXPECT_EQ(bed.server.Connections(), 0);
    EXPECT_TRUE(AndroidLogCapture().empty());
}

TEST_F(ZoltPlayerUserTest, RepliesAboutTheOwnOrAnotherAccount) {
    struct Row {
        int functionId;
        const char* payload;
        std::function<void(const User&)> check;
    };
    const std::vector<Row> rows = {
        {69, "1500",
         [](const User& u) {
             EXPECT_EQ(u.getUserBestScore(), 1500);
             EXPECT_EQ(u.getOtherUserName(), nullptr);
         }},
        {69, "n|bob|1500",
         [](const User& u) {
             EXPECT_EQ(u.getUserBestScore(), 1500);
             EXPECT_STREQ(u.getOtherUserName(), "bob");
         }},
        {63, "n|bob|P1^Racing^4|P2^Golf^0",
         [](const User& u) {
             ASSERT_EQ(u.getNumberUserGameList(), 2);
             EXPECT_STREQ(u.getUserGamePID(1), "P2");
             EXPECT_STREQ(u.getUserGameName(0), "Racing");
             EXPECT_EQ(u.getUserGameTrophy(0), 4);
             EXPECT_EQ(u.getUserGamePID(2), nullptr);
             EXPECT_EQ(u.getUserGameTrophy(2), -1);
             EXPECT_STREQ(u.getOtherUserName(), "bob");
         }},
        {63, "P1^Racing^4|",
         [](const User& u) {
             ASSERT_EQ(u.getNumberUserGameList(), 2);
             EXPECT_STREQ(u.getUserGamePID(1), "");
             EXPECT_STREQ(u.getUserGameName(1), "");
             EXPECT_EQ(u.getUserGameTrophy(1), 0);
             EXPECT_EQ(u.getOtherUserName(), nullptr);
         }},
        {64, "un|bob|t|2|x",
         [](const User& u) {
             EXPECT_EQ(u.getCurrentUserState(), 2);
             EXPECT_STREQ(u.getOtherUserName(), "bob");
         }},
        {64, "q|3", [](const User& u) { EXPECT_EQ(u.getCurrentUserState(), -1); }},
        {65, "n|bob|stored|rest", [](const User& u) { EXPECT_STREQ(u.getUserData(), "stored"); }},
        {67, "4.5,2,11",
         [](const User& u) {
             EXPECT_DOUBLE_EQ(u.getUserReputation(), 4.5);
             EXPECT_EQ(u.getUserBadReputationCount(), 2);
             EXPECT_EQ(u.getUserGoodReputationCount(), 11);
         }},
        {70, "d|k1|t|2026|url|http://a/b.png",
         [](const User& u) {
             EXPECT_STREQ(u.getUserAvatarKey(), "k1");
             EXPECT_STREQ(u.getUserAvatarLastUpdate(), "2026");
             EXPECT_STREQ(u.getUserAvatarURL(), "http://a/b.png");
         }},
        {70, "x|t|2027|url|http://a/c.png",
         [](const User& u) {
             EXPECT_STREQ(u.getUserAvatarKey(), "k1");
             EXPECT_STREQ(u.getUserAvatarLastUpdate(), "2027");
             EXPECT_STREQ(u.getUserAvatarURL(), "http://a/c.png");
         }},
        {70, "n|bob|d|k2|t|2028|url|http://a/d.png",
         [](const User& u) {
             EXPECT_STREQ(u.getOtherAvatarKey(), "k2");
             EXPECT_STREQ(u.getOtherAvatarLastUpdate(), "2028");
             EXPECT_STREQ(u.getOtherAvatarURL(), "http://a/d.png");
             EXPECT_STREQ(u.getUserAvatarKey(), "k1");
         }},
        {101, "#QUJD|more", [](const User& u) { EXPECT_STREQ(u.getUserAvatarData(), "#QUJD"); }},
        {53, "x|DE", [](const User& u) { EXPECT_STREQ(u.getCountry(), "DE"); }},
        {58, "77|x", [](const User& u) { EXPECT_STREQ(u.GetUidAnswer(), "77|x"); }},
        {103, "a1^t1^1|a2^t2^0",
         [](const User& u) {
             ASSERT_EQ(u.getNumberAvatarList(), 2);
             EXPECT_STREQ(u.getAvatarKey(1), "a2");
             EXPECT_STREQ(u.getAvatarLastUpdate(0), "t1");
             EXPECT_EQ(u.getAvatarStatus(0), 1);
             EXPECT_EQ(u.getAvatarKey(2), nullptr);
             EXPECT_EQ(u.getAvatarStatus(-1), 0);
         }},
        {90, "x|icon.png|y|TAG45678|z|6",
         [](const User& u) {
             EXPECT_STREQ(u.GetGameIcon(), "icon.png");
             EXPECT_STREQ(u.GetGameIconTag(), "TAG4567");
             EXPECT_EQ(u.GetGameIconNumber(), 6);
         }},
        {217, "cd|first|pgi|31",
         [](const User& u) {
             EXPECT_EQ(u.GetFirstPlayedGamePgi(), 31);
             EXPECT_STREQ(u.GetFirstPlayedGameCd(), "first");
         }},
        {219, "a|b", [](const User& u) { EXPECT_EQ(u.getNotifySetting(), "a|b"); }},
        {89, "feed", [](const User& u) { EXPECT_STREQ(u.GetAdvAttachment(), "feed"); }},
        {89, "", [](const User& u) { EXPECT_EQ(u.GetAdvAttachment(), nullptr); }},
        {205, "promo", [](const User& u) { EXPECT_STREQ(u.GetPromoAttachment(), "promo"); }},
        {99, "be kind", [](const User& u) { EXPECT_STREQ(u.GetChatWarning(), "be kind"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.functionId) + " " + row.payload);
        Reply(row.functionId, row.payload);
        row.check(*user);
        EXPECT_EQ(bed.observer.outcomes.back().data, row.payload);
    }
    // About another account, the avatar data is not kept.
    Reply(101, "n|bob|#QUJD");
    EXPECT_STREQ(user->getOtherUserName(), "bob");
    User fresh;
    EXPECT_EQ(fresh.getUserAvatarData(), nullptr);
    PlatformTestBed::FeedSuccess(fresh, 101, "n|bob|#QUJD");
    EXPECT_EQ(fresh.getUserAvatarData(), nullptr);
    EXPECT_STREQ(fresh.getOtherUserName(), "bob");
}

TEST_F(ZoltPlayerUserTest, UserInformationIsReadByPosition) {
    const std::string own = "k1|x|k2|ann|k3|a@b.c|k4|1|k5|FR|k6|av|k7|2026|k8|12|k9|Ann|k10|Lee|"
                            "k11|1|k12|2000-01-01|k13|360|k14|9";
    Reply(81, own);
    EXPECT_STREQ(user->getUserName(), "ann");
    EXPECT_STREQ(user->getEmail(), "a@b.c");
    EXPECT_TRUE(user->getEmailFlag());
    EXPECT_STREQ(user->getCountry(), "FR");
    EXPECT_STREQ(user->getUserAvatarKey(), "av");
    EXPECT_STREQ(user->getUserAvatarLastUpdate(), "2026");
    EXPECT_DOUBLE_EQ(user->getUserReputation(), 12.0);
    EXPECT_STREQ(user->getFirstName(), "Ann");
    EXPECT_STREQ(user->getLastName(), "Lee");
    EXPECT_TRUE(user->getSex());
    EXPECT_STREQ(user->getBirthday(), "2000-01-01");
    EXPECT_EQ(user->getOnlineTime(), 360);
    EXPECT_EQ(user->getTotalTrophy(), 9);
    Reply(81, "n|bob|" + own);
    EXPECT_STREQ(user->getOtherUserName(), "bob");
    EXPECT_STREQ(user->getUserName(), "ann");
    EXPECT_EQ(user->getTotalTrophy(), 9);
    // A long name is cut to the user name's length.
    Reply(81, "k1|x|k2|" + std::string(40, 'z'));
    EXPECT_EQ(std::string(user->getUserName()), std::string(15, 'z'));
    EXPECT_EQ(user->getTotalTrophy(), 0);
    user->clearUserInformation();
    EXPECT_EQ(user->getUserName(), nullptr);
    EXPECT_FALSE(user->getEmailFlag());
    user->setPassword("hunter2");
    EXPECT_STREQ(user->getPassword(), "hunter2");
}

TEST_F(ZoltPlayerUserTest, TrophyIconsFollowTheRequestedKind) {
    struct Row {
        int kind;
        const char* payload;
        const char* first;
        const char* second;
    };
    const std::vector<Row> rows = {
        {0, "one", "one", nullptr},
        {1, "two", "one", "two"},
        {2, "a|b|c|d", "d", "b"},
        {2, "", "d", "b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payload);
        std::string reply = std::string("f|84|r|s|") + row.payload;
        bed.Exchange(*user, Send([&](User& u) { return u.sendGetTrophyIcon(1, row.kind); }), reply);
        EXPECT_EQ(user->GetTrophyIconKind(), row.kind);
        EXPECT_STREQ(user->GetFirstTrophyIcon(), row.first);
        EXPECT_STREQ(user->GetSecondTrophyIcon(), row.second);
    }
}

TEST_F(ZoltPlayerUserTest, CursorRepliesHandOnTheRest) {
    bed.Exchange(*user, Send([](User& u) { return u.sendGetGeneralConditions("EN"); }),
                 "f|98|r|s|d|Terms|t|2026|tail");
    EXPECT_STREQ(user->GetGeneralConditionsD(), "Terms");
    EXPECT_STREQ(user->GetGeneralConditionsT(), "2026");
    EXPECT_EQ(bed.observer.outcomes.back().data, "tail");
    bed.Exchange(*user, Send([](User& u) { return u.sendGetOnlineUserCount(); }),
                 "f|116|r|s|420|x");
    EXPECT_EQ(user->GetOnlineUserCount(), 420);
    EXPECT_EQ(bed.observer.outcomes.back().data, "x");
    EXPECT_EQ(bed.observer.outcomes.back().functionId, User::GetOnlineUserCountFunction);
}

TEST_F(ZoltPlayerUserTest, HostileRepliesStayBounded) {
    const std::string longText(5000, 'q');
    for (int id : {63, 64, 65, 67, 69, 70, 81, 84, 90, 101, 103, 217}) {
        Reply(id, "n|" + longText + "|" + longText + "^" + longText + "|" + longText);
        Reply(id, "n");
        Reply(id, "");
    }
    Reply(70, "d|" + longText + "|t|" + longText + "|url|" + longText);
    EXPECT_EQ(std::string(user->getUserAvatarKey()).size(), 31u);
    EXPECT_EQ(std::string(user->getUserAvatarURL()).size(), 1023u);
    Reply(103, longText);
    ASSERT_EQ(user->getNumberAvatarList(), 1);
    EXPECT_EQ(std::string(user->getAvatarKey(0)).size(), 31u);
    Reply(63, std::string(2000, '|'));
    EXPECT_EQ(user->getNumberUserGameList(), 2001);
}

} // namespace
