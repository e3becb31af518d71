#include "online/platform/ZoltPlayerUserFriend.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Friends = ZoltPlayerUserFriend;

std::vector<RequestRow<Friends>> FriendRequestRows() {
    return {
        {[](Friends& f) { return f.sendGetUserFriendsCount(); }, "f|73|i|7|u|123|", "f|73|r|s|0|"},
        {[](Friends& f) { return f.sendGetUserFriends(1, 20); }, "f|61|i|7|u|123|a|1|c|20|",
         "f|61|r|s|"},
        {[](Friends& f) { return f.sendDelUserFriend("bob", true); }, "f|60|i|7|u|123|un|bob|",
         "f|60|r|s|"},
        {[](Friends& f) { return f.sendDelUserFriend("8", false); }, "f|60|i|7|u|123|n|8|",
         "f|60|r|s|"},
        {[](Friends& f) { return f.sendConfirmUserFriend("bob", true, true); },
         "f|62|i|7|u|123|un|bob|c|1|", "f|62|r|s|"},
        {[](Friends& f) { return f.sendAddUserFriend("8", "hi", false); },
         "f|59|i|7|u|123|n|8|m|hi|", "f|59|r|s|"},
        {[](Friends& f) { return f.sendAddUserFriend("bob", nullptr, true); },
         "f|59|i|7|u|123|un|bob|", "f|59|r|s|"},
    };
}

namespace {

class ZoltPlayerUserFriendTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.ConfigureService();
        friends = std::make_unique<Friends>();
        friends->RegisterObserver(&bed.observer);
        friends->SetUID("123");
    }

    std::string Exchange(const std::function<int(Friends&)>& send, const std::string& reply) {
        return bed.Exchange(*friends, send, reply);
    }

    void Load(const std::string& payload) {
        friends->processFriendsList(payload.c_str(), static_cast<int>(payload.size()));
    }

    PlatformTestBed bed;
    std::unique_ptr<Friends> friends;
};

TEST_F(ZoltPlayerUserFriendTest, ListRepliesFillTheFriends) {
    Exchange([](Friends& f) { return f.sendGetUserFriends(0, 10); },
             "f|61|r|s|x|2|y|7^ann^FR^4.5,1,9^120^1^g^3^fr^k1^d1|8^bob^US^0,0,0^0^0^^0^en^^|");
    ASSERT_EQ(friends->GetFriendsCount(), 2);
    EXPECT_STREQ(friends->GetUserNumber(0), "7");
    EXPECT_STREQ(friends->GetName(0), "ann");
    EXPECT_STREQ(friends->GetCountry(0), "FR");
    EXPECT_DOUBLE_EQ(friends->GetReputation(0), 4.5);
    EXPECT_EQ(friends->GetBadReputationCount(0), 1);
    EXPECT_EQ(friends->GetGoodReputationCount(0), 9);
    EXPECT_EQ(friends->GetTotalTrophyScore(0), 120);
    EXPECT_EQ(friends->GetState(0), 1);
    EXPECT_STREQ(friends->GetCurrentGame(0), "g");
    EXPECT_EQ(friends->GetTrophy(0), 3);
    EXPECT_STREQ(friends->GetLanguage(0), "fr");
    EXPECT_STREQ(friends->GetAvatarKey(0), "k1");
    EXPECT_STREQ(friends->GetAvatarLastUpdate(0), "d1");
    EXPECT_STREQ(friends->GetName(1), "bob");
    EXPECT_STREQ(friends->GetCurrentGame(1), "");
    EXPECT_STREQ(friends->GetAvatarKey(1), "");
    EXPECT_EQ(friends->GetName(2), nullptr);
    EXPECT_EQ(friends->GetUserNumber(2), nullptr);
    EXPECT_EQ(bed.observer.outcomes.back().functionId, Friends::GetFriendsFunction);
}

TEST_F(ZoltPlayerUserFriendTest, CountsAreBoundedByThePayload) {
    Load("x|3|y|7^ann|8^bob|");
    ASSERT_EQ(friends->GetFriendsCount(), 3);
    EXPECT_STREQ(friends->GetName(2), "");
    EXPECT_EQ(friends->GetState(2), 0);
    Load("x|0|y|7^ann|");
    EXPECT_EQ(friends->GetFriendsCount(), 0);
    for (const char* hostile : {"x|2147483647|y|", "x|-1|y|7^ann|", "x|99999999999|y|"}) {
        Load(hostile);
        EXPECT_LE(friends->GetFriendsCount(), 6) << hostile;
    }
    Load("x|1|y|" + std::string(2000, 'n') + "^" + std::string(600, 'm'));
    EXPECT_EQ(std::string(friends->GetUserNumber(0)).size(), 127u);
}

TEST_F(ZoltPlayerUserFriendTest, CountReplyLeavesNoRecords) {
    Load("x|1|y|7^ann|");
    Exchange([](Friends& f) { return f.sendGetUserFriendsCount(); }, "f|73|r|s|12|");
    EXPECT_EQ(friends->GetFriendsCount(), 12);
    EXPECT_EQ(friends->GetName(0), nullptr);
    EXPECT_EQ(friends->GetState(0), Friends::NoNumber);
    EXPECT_DOUBLE_EQ(friends->GetReputation(0), Friends::NoReputation);
}

TEST_F(ZoltPlayerUserFriendTest, OperationsSendTheirRequestTexts) {
    for (const RequestRow<Friends>& row : FriendRequestRows())
        EXPECT_EQ(Exchange(row.send, row.reply), row.text) << row.text;

    int connections = bed.server.Connections();
    bed.observer.outcomes.clear();
    EXPECT_EQ(friends->sendAddUserFriend("bob", "a|b", true), 0);
    ASSERT_EQ(bed.observer.outcomes.size(), 1u);
    EXPECT_EQ(bed.observer.outcomes[0].functionId, Friends::AddFriendFunction);
    EXPECT_EQ(bed.observer.outcomes[0].code, ZoltPlayerWebComponent::RefusedRequest);
    EXPECT_EQ(bed.server.Connections(), connections);
}

} // namespace
