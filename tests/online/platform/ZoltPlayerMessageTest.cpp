/*
 * Covers the message component: the text of its requests, the arguments it refuses, and the
 * parsing of counts and of received and sent headers. Request tests run a full exchange over the
 * test bed, while most parsing tests feed a payload directly to the component. Received and sent
 * headers share one list, so a reply of either kind replaces what the other left. Getters answer a
 * bad index with -1 or null, and tests with oversized or lying input check that the list stays
 * small.
 */
#include "online/platform/ZoltPlayerMessage.h"
#include "platform/AndroidLog.h"
#include "tests/online/platform/PlatformRequestRows.h"
#include "tests/online/platform/PlatformTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Messages = ZoltPlayerMessage;

// Message types are bits of a mask, written out as a comma list: 5 becomes 1,4. The count request
// drops bit 32, so 48 becomes 16 and 64 leaves an empty t, while the header request keeps 32. A
// mask of -1 leaves out t, and in the count request r as well. For messages, type 8 sends empty l
// and o whatever is passed, the last flag chooses un over n, and level -1 adds no level.
std::vector<MessageRequestRow> MessageRequestRows() {
    return {
        {[](Messages& m) { return m.SendGetMessageCount(-1, 3); }, "f|74|i|7|u|123|"},
        {[](Messages& m) { return m.SendGetMessageCount(48, 3); }, "f|74|i|7|u|123|t|16|r|3|"},
        {[](Messages& m) { return m.SendGetMessageCount(63, 0); },
         "f|74|i|7|u|123|t|1,2,4,8,16|r|0|"},
        {[](Messages& m) { return m.SendGetMessageCount(64, 1); }, "f|74|i|7|u|123|t||r|1|"},
        {[](Messages& m) { return m.SendGetMessageHeader(5, 1, 0, 10); },
         "f|75|i|7|u|123|t|1,4|r|1|a|0|c|10|"},
        {[](Messages& m) { return m.SendGetMessageHeader(32, 0, 2, 5); },
         "f|75|i|7|u|123|t|32|r|0|a|2|c|5|"},
        {[](Messages& m) { return m.SendGetMessageHeader(-1, 1, 0, 10); },
         "f|75|i|7|u|123|r|1|a|0|c|10|"},
        {[](Messages& m) { return m.SendReadMessage(41); }, "f|76|i|7|u|123|m|41|"},
        {[](Messages& m) { return m.SendOnlineMessage("bob", 8, "x", "y", -1, false); },
         "f|77|i|7|u|123|t|8|l||o||n|bob|"},
        {[](Messages& m) { return m.SendOnlineMessage("bob", 8, nullptr, nullptr, 4, true); },
         "f|77|i|7|u|123|t|8|l||o||un|bob|level|4|"},
        {[](Messages& m) { return m.SendOnlineMessage("9", 2, "EN", "hello", -1, false); },
         "f|77|i|7|u|123|t|2|l|EN|o|hello|n|9|"},
        {[](Messages& m) { return m.SendOnlineMessage("ann", 16, "", "hi", 3, true); },
         "f|77|i|7|u|123|t|16|l||o|hi|un|ann|level|3|"},
        {[](Messages& m) { return m.SendDeleteMessage(41); }, "f|78|i|7|u|123|m|41|"},
        {[](Messages& m) { return m.SendGetMySentMessageCount(); }, "f|91|i|7|u|123|"},
        {[](Messages& m) { return m.SendGetMySentMessageHeader(0, 20); },
         "f|92|i|7|u|123|a|0|c|20|"},
        {[](Messages& m) { return m.SendReadMySentMessage(7); }, "f|93|i|7|u|123|m|7|"},
        {[](Messages& m) { return m.SendDelMySentMessage(7); }, "f|94|i|7|u|123|m|7|"},
    };
}

namespace {

// Offers two ways in: Exchange makes a real request and plays a reply, Reply hands a payload to
// the parser without a request.
class ZoltPlayerMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.ConfigureService();
        messages = std::make_unique<Messages>();
        messages->RegisterObserver(&bed.observer);
        messages->SetUID("123");
    }

    std::string Exchange(const std::function<int(Messages&)>& send, const std::string& reply) {
        return bed.Exchange(*messages, send, reply);
    }

    void Reply(int functionId, const std::string& payload) {
        PlatformTestBed::FeedSuccess(*messages, functionId, payload);
    }

    PlatformTestBed bed;
    std::unique_ptr<Messages> messages;
};

TEST_F(ZoltPlayerMessageTest, OperationsSendTheirRequestTexts) {
    // The same bare reply serves each row. Its function id 1 matches none of the requests, which
    // is enough because only the request text is compared.
    for (const MessageRequestRow& row : MessageRequestRows())
        EXPECT_EQ(Exchange(row.send, "f|1|r|s|"), row.text) << row.text;
}

TEST_F(ZoltPlayerMessageTest, RefusedMessagesSendNothing) {
    // Type 8 needs a recipient but not its texts, type 1 cannot be sent, and type 2 needs
    // recipient, language and text. In the last row the bars in the text would add a second u
    // field to the request.
    const std::vector<std::function<int(Messages&)>> refused = {
        [](Messages& m) { return m.SendOnlineMessage(nullptr, 8, "x", "y", -1, false); },
        [](Messages& m) { return m.SendOnlineMessage("bob", 1, "EN", "hello", -1, true); },
        [](Messages& m) { return m.SendOnlineMessage("bob", 2, nullptr, "hello", -1, true); },
        [](Messages& m) { return m.SendOnlineMessage("bob", 2, "EN", "", -1, true); },
        [](Messages& m) { return m.SendOnlineMessage("bob", 2, "EN", nullptr, -1, true); },
        [](Messages& m) { return m.SendOnlineMessage(nullptr, 2, "EN", "hello", -1, true); },
        [](Messages& m) { return m.SendOnlineMessage("bob", 2, "EN", "a|u|0", -1, true); },
    };
    for (size_t row = 0; row < refused.size(); ++row) {
        bed.observer.outcomes.clear();
        EXPECT_EQ(refused[row](*messages), 0) << row;
        // The failure arrives during the call itself, and clearing the list beforehand ties it to
        // this row.
        ASSERT_EQ(bed.observer.outcomes.size(), 1u) << row;
        EXPECT_EQ(bed.observer.outcomes[0].kind, PlatformOutcome::Failure);
        EXPECT_EQ(bed.observer.outcomes[0].functionId, Messages::SendMessageFunction);
        EXPECT_EQ(bed.observer.outcomes[0].code, ZoltPlayerWebComponent::RefusedRequest);
        EXPECT_FALSE(messages->IsPending()) << row;
    }
    EXPECT_EQ(bed.server.Connections(), 0);
}

TEST_F(ZoltPlayerMessageTest, CountRepliesFillEachType) {
    Exchange([](Messages& m) { return m.SendGetMessageCount(-1, 0); },
             "f|74|r|s|x^1^2^3|x^4^5^6|^7|x^^9^10|||");
    // The entries belong to types 1, 2, 4, 8, 16 and 32 in that order, and the part before the
    // first ^ is not a count. For type 8, x^^9^10 therefore gives an empty first count, then 9 and
    // 10.
    EXPECT_EQ(messages->getMsgCount(1, 0), 1);
    EXPECT_EQ(messages->getMsgCount(1, 2), 3);
    EXPECT_EQ(messages->getMsgCount(2, 1), 5);
    EXPECT_EQ(messages->getMsgCount(4, 0), 7);
    // The entry ^7 holds one count only; the ones it lacks read as 0, not as -1.
    EXPECT_EQ(messages->getMsgCount(4, 1), 0);
    EXPECT_EQ(messages->getMsgCount(8, 1), 9);
    EXPECT_EQ(messages->getMsgCount(32, 2), 0);
    // -1 marks a question that makes no sense: a type that is not exactly one of the known bits,
    // such as 3 or 64, or a count index outside 0 to 2.
    for (auto [type, n] : {std::pair{3, 0}, {1, 3}, {1, -1}, {64, 0}, {0, 0}, {-1, 0}})
        EXPECT_EQ(messages->getMsgCount(type, n), -1) << type << "," << n;
    // The observer gets the payload undivided.
    EXPECT_EQ(bed.observer.outcomes.back().data, "x^1^2^3|x^4^5^6|^7|x^^9^10|||");

    Reply(Messages::GetSentCountFunction, "12|");
    EXPECT_EQ(messages->getMySentMsgCount(), 12);
    // Clearing touches the counts of received messages only; the sent count of 12 stays.
    messages->clearMsgCount();
    EXPECT_EQ(messages->getMsgCount(1, 0), 0);
    EXPECT_EQ(messages->getMySentMsgCount(), 12);
}

TEST_F(ZoltPlayerMessageTest, ReceivedHeadersFillTheList) {
    Reply(Messages::GetMessageHeaderFunction,
          "x|2|y|41^8^Join me^ann^7^2026-01-02^1|42^2^Hi^bob^8^2026-01-03^0|");
    // After the announced count and y, each entry holds id, type, title, sender, sender number,
    // time and read state, separated by ^.
    ASSERT_EQ(messages->getMsgListCount(), 2);
    EXPECT_EQ(messages->getMsgID(0), 41);
    EXPECT_EQ(messages->getMsgType(0), 8);
    EXPECT_STREQ(messages->getMsgTitle(0), "Join me");
    EXPECT_STREQ(messages->getMsgSender(0), "ann");
    EXPECT_STREQ(messages->getMsgSenderNumber(0), "7");
    EXPECT_STREQ(messages->getMsgCreatedTime(0), "2026-01-02");
    EXPECT_EQ(messages->getMsgReadState(0), 1);
    EXPECT_EQ(messages->getMsgReadState(1), 0);
    // Received headers carry no destinations, so these getters give null even for a valid index.
    EXPECT_EQ(messages->getMsgDesUserNumberList(0), nullptr);
    EXPECT_EQ(messages->getMsgDesUserName(0, 0), nullptr);
    EXPECT_EQ(messages->getMsgID(2), -1);
    EXPECT_EQ(messages->getMsgTitle(-1), nullptr);

    EXPECT_EQ(messages->getCurrentMsgPosition(), -1);
    // Sending the read request is what sets the current id. The position is where 42 stands in the
    // held list, index 1.
    Exchange([](Messages& m) { return m.SendReadMessage(42); }, "f|76|r|s|Hello|there");
    EXPECT_EQ(messages->getCurrentMsgID(), 42);
    EXPECT_EQ(messages->getCurrentMsgPosition(), 1);
    // The body is the whole payload, so a bar inside it survives.
    EXPECT_STREQ(messages->getMsgBody(), "Hello|there");

    // The announced count says two; the second entry is empty.
    Reply(Messages::GetMessageHeaderFunction, "x|2|y|43^1^One^cy^9^t^5");
    ASSERT_EQ(messages->getMsgListCount(), 2);
    // The reply's 5 is stored as 1: a nonzero read state is just "read".
    EXPECT_EQ(messages->getMsgReadState(0), 1);
    // The announced entry without data still takes a place, with id 0 and empty texts rather than
    // null ones.
    EXPECT_EQ(messages->getMsgID(1), 0);
    EXPECT_STREQ(messages->getMsgTitle(1), "");
    EXPECT_STREQ(messages->getMsgSender(1), "");
    // An empty payload empties the list; it does not keep the old one.
    Reply(Messages::GetMessageHeaderFunction, "");
    EXPECT_EQ(messages->getMsgListCount(), 0);
}

TEST_F(ZoltPlayerMessageTest, SentHeadersCarryTheirDestinations) {
    // Filled first with a received header, to show that the sent headers replace it and leave no
    // sender or type behind.
    Reply(Messages::GetMessageHeaderFunction, "x|1|y|41^8^Join me^ann^7^t^1|");
    Reply(Messages::GetSentHeaderFunction,
          "x|2|y|50^Party^7,8,19^ann,bob,averyveryverylongname^2026-02-01|51^Solo^9^cy^t2|");
    ASSERT_EQ(messages->getMsgListCount(), 2);
    EXPECT_EQ(messages->getMsgID(0), 50);
    EXPECT_STREQ(messages->getMsgTitle(0), "Party");
    EXPECT_STREQ(messages->getMsgDesUserNumberList(0), "7,8,19");
    EXPECT_STREQ(messages->getMsgCreatedTime(0), "2026-02-01");
    // The getter picks the third number out of 7,8,19 and returns it in an owning pointer, which
    // lives until the end of this statement.
    EXPECT_STREQ(messages->getMsgDesUserNumber(0, 2).get(), "19");
    EXPECT_STREQ(messages->getMsgDesUserName(0, 1).get(), "bob");
    // Names are cut to 15 characters, and index 3 below lies past the three names given.
    EXPECT_STREQ(messages->getMsgDesUserName(0, 2).get(), "averyveryverylo");
    EXPECT_EQ(messages->getMsgDesUserName(0, 3), nullptr);
    EXPECT_EQ(messages->getMsgDesUserName(2, 0), nullptr);
    EXPECT_STREQ(messages->getMsgDesUserName(1, 0).get(), "cy");
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(messages->getMsgReadState(index), 0);
        // Sent headers have no type, sender or read state of their own, so these read as -1, null
        // and 0.
        EXPECT_EQ(messages->getMsgType(index), -1);
        EXPECT_EQ(messages->getMsgSender(index), nullptr);
    }
    messages->clearMessageList();
    EXPECT_EQ(messages->getMsgListCount(), 0);
}

TEST_F(ZoltPlayerMessageTest, HostileListsStayBounded) {
    // The announced counts are the largest int, two negative ones and a number too large for an
    // int. The list must not be sized by them.
    for (const char* hostile :
         {"x|2147483647|y|1", "x|-1|y|1^2", "x|99999999999|y|", "x|-2147483648"}) {
        Reply(Messages::GetMessageHeaderFunction, hostile);
        EXPECT_LE(messages->getMsgListCount(), 4) << hostile;
    }
    const std::string longText(5000, 'w');
    // Cleared so that the notice about the cut can only come from the next reply.
    AndroidLogClearCapture();
    Reply(Messages::GetMessageHeaderFunction, "x|1|y|1^2^" + longText + "^" + longText);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "characters cut to 255"));
    ASSERT_EQ(messages->getMsgListCount(), 1);
    EXPECT_LE(std::string(messages->getMsgTitle(0)).size(), 127u);
    Reply(Messages::GetMessageCountFunction, "x^" + longText + "^" + longText);
    // A count field made of 5000 letters is no number and reads as 0.
    EXPECT_EQ(messages->getMsgCount(1, 0), 0);
}

} // namespace
