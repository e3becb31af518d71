/*
 * Checks how the manager packs events into messages, numbers and deletes those messages, and takes
 * over the device's identity and the send frequency. Events pushed to the main queue are stamped,
 * then joined with commas into the first message that still has room, or put into a new one. Room
 * depends on the byte limit, the event limit and whether the message was sent. Message ids come
 * from static counters shared by all managers of the process, which TrackingTestFolder resets
 * before a manager is built.
 */
#include "online/tracking/TrackingManager.h"
#include "platform/AndroidLog.h"
#include "platform/HostDevice.h"
#include "tests/online/tracking/TrackingTestFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace {

using tralo::Message;
using tralo::TrackingManager;

// The folder is declared before the manager so that the application path, clock and counters are
// set when the manager is constructed, and are still in place when its destructor rewrites the
// queue files.
class TrackingMessagesTest : public ::testing::Test {
protected:
    TrackingTestFolder folder;
    TrackingManager manager{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};

    const Message& At(size_t i) const { return *manager.GetMessages().at(i); }
};

TEST_F(TrackingMessagesTest, EventsAreStampedFromOneClockReading) {
    folder.clock.Set(1700000000, 42);
    // Token and timestamp must agree on the second: the clock's 1700000000 and 42 give
    // "1700000000.000042" and "1700000000".
    manager.pushEventToMessageQueue(R"({"token":"INSERT_TOKEN_HERE","ts":"INSERT_TS_HERE"})");
    EXPECT_EQ(At(0).text, R"({"token":"1700000000.000042","ts":"1700000000"})");
    // Texts without the placeholders go in unchanged; only the first of each is replaced.
    manager.pushEventToMessageQueue("plain");
    manager.pushEventToMessageQueue("INSERT_TS_HERE INSERT_TS_HERE");
    EXPECT_EQ(manager.GetQueuedEvents(),
              (std::vector<std::string>{R"({"token":"1700000000.000042","ts":"1700000000"})",
                                        "plain", "1700000000 INSERT_TS_HERE"}));
}

// An event's number is the count of events already in its message, so it starts again with each
// message: the 99th event gets 98, the 100th opens a message and gets 0. These 99 short events
// stay far below the byte limit, so it is the event limit that closes the message.
TEST_F(TrackingMessagesTest, NinetyNineEventsFillAMessageAndTheHundredthOpensOne) {
    for (int i = 0; i < 100; ++i) manager.pushEventToMessageQueue("{\"nr\":INSERT_EVENT_NR}");
    ASSERT_EQ(manager.GetMessages().size(), 2u);
    EXPECT_EQ(At(0).eventCount, 99);
    const std::vector<std::string> events = manager.GetQueuedEvents();
    EXPECT_EQ(events[98], "{\"nr\":98}");
    EXPECT_EQ(events[99], "{\"nr\":0}");
    EXPECT_EQ(At(1).eventCount, 1);
    // The stored length has to follow the text as it grows, commas and replaced placeholders
    // included, since the check for room uses it.
    EXPECT_EQ(At(0).length, int32_t(At(0).text.size()));
}

// The 20 bytes would bring the first message to 5010, so they open a second one. The 5 bytes still
// fit the first, 4990 + 5 = 4995, and go there although a newer message exists.
TEST_F(TrackingMessagesTest, ASmallEventJoinsAnOlderMessageWithRoom) {
    manager.pushEventToMessageQueue(std::string(4990, 'a').c_str());
    manager.pushEventToMessageQueue(std::string(20, 'b').c_str());
    manager.pushEventToMessageQueue(std::string(5, 'c').c_str());
    ASSERT_EQ(manager.GetMessages().size(), 2u);
    EXPECT_EQ(At(0).text, std::string(4990, 'a') + "," + std::string(5, 'c'));
    EXPECT_EQ(At(1).text, std::string(20, 'b'));
    // A sent message takes no more events.
    manager.pushEventToMessageQueue(std::string(6000, 'd').c_str());
    EXPECT_EQ(manager.GetMessages().size(), 3u) << "one long event fills a message of its own";
}

TEST_F(TrackingMessagesTest, NumbersComeFromTheLastRecordedIdAndPriorityIdsAreZero) {
    manager.pushEventToMessageQueue("a");
    EXPECT_EQ(At(0).id, Message::Unnumbered) << "a fresh installation knows no number yet";
    TrackingManager::lastRecordedMessageId = 9;
    // 1 + 4999 bytes do not fit together, so this event opens a second message, which takes the
    // number after 9.
    manager.pushEventToMessageQueue(std::string(4999, 'x').c_str());
    EXPECT_EQ(At(1).id, 10);
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 10);
    // Two events of 3000 bytes exceed one message, so each push opens a priority message; none of
    // them uses up a number.
    for (int i = 0; i < 3; ++i) manager.pushEventToPrioMessageQueue(std::string(3000, 'p').c_str());
    ASSERT_EQ(manager.GetPrioMessages().size(), 3u);
    for (const auto& message : manager.GetPrioMessages()) EXPECT_EQ(message->id, 0);
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 10);
}

// Deleting up to 5 removes ids 3 and 5, the given id included. The message with -1 is not taken
// for an old one: it stays and gets the number after the last recorded 7, which is 8. The order in
// the queue does not change, so 8 now stands before 7.
TEST_F(TrackingMessagesTest, DeletingConfirmedMessagesNumbersTheUnnumbered) {
    const int32_t ids[] = {3, -1, 7, 5};
    for (int32_t id : ids) {
        // Texts of 4999 bytes keep the messages apart, so back() is the message just opened.
        manager.pushEventToMessageQueue(std::string(4999, 'x').c_str());
        manager.GetMessages().back()->id = id;
    }
    TrackingManager::lastRecordedMessageId = 7;
    manager.deleteMessagesOlderThan(5);
    ASSERT_EQ(manager.GetMessages().size(), 2u);
    EXPECT_EQ(At(0).id, 8);
    EXPECT_EQ(At(1).id, 7);
    EXPECT_EQ(TrackingManager::lastRecordedMessageId, 8);
    manager.ClearQueuedEvents();
    // On an emptied queue the call has nothing to delete or number.
    manager.deleteMessagesOlderThan(5);
    EXPECT_TRUE(manager.GetMessages().empty());
}

TEST_F(TrackingMessagesTest, EachEventJoinsTheFirstMessageWithRoomHoweverManyAreFullAhead) {
    // Events of mixed lengths, among them empty ones and ones too long for any message; now and
    // then the front message goes out (it takes no more events) or confirmed messages are
    // deleted. Each push must land where a walk from the front would put it.
    std::mt19937 random(7);
    // The fixed seed and the plain remainder give the same pushes in every run, so a failing push
    // number can be reproduced. The lengths around 4999 probe the edge of the byte limit.
    const size_t lengths[] = {0, 1, 40, 120, 900, 2500, 4998, 4999, 5200};
    // With 0 recorded, new messages are numbered from 1 at once, which lets the deletion below
    // work by id.
    TrackingManager::lastRecordedMessageId = 0;
    for (int push = 0; push < 3000; ++push) {
        const size_t length = lengths[random() % std::size(lengths)];
        const auto& queue = manager.GetMessages();
        size_t expected = 0;
        // The rule for room, restated independently of the manager. The joining comma is not
        // counted, so a joined text may become exactly as long as the limit.
        while (
            expected < queue.size() &&
            !(size_t(queue[expected]->length) + length < size_t(TrackingManager::MaxMessageBytes) &&
              queue[expected]->eventCount < TrackingManager::MaxEventsPerMessage &&
              !queue[expected]->sent))
            ++expected;
        // queue refers to the manager's own list, so size and count must be copied before the push
        // changes them.
        const size_t size = queue.size();
        const int32_t count = expected < size ? queue[expected]->eventCount : 0;
        manager.pushEventToMessageQueue(std::string(length, 'e').c_str());
        if (expected < size) {
            ASSERT_EQ(queue.size(), size) << "push " << push;
            ASSERT_EQ(queue[expected]->eventCount, count + 1) << "push " << push;
        } else {
            ASSERT_EQ(queue.size(), size + 1) << "push " << push;
        }
        const unsigned event = random() % 100;
        // Any message can be marked as sent, so closed ones also turn up in the middle of the
        // queue.
        if (event < 3 && !queue.empty()) queue[random() % queue.size()]->sent = true;
        if (event == 3 && !queue.empty()) manager.deleteMessagesOlderThan(queue.front()->id);
    }
    // Shows that the queue grew long enough for many full messages to stand ahead of one with
    // room.
    EXPECT_GT(manager.GetMessages().size(), 100u);
}

TEST(TrackingIdentityTest, LongIdentityTextsAreCutAndNeverLogged) {
    TrackingTestFolder folder;
    const std::string id(60, 'i');
    const std::string mac(30, 'm');
    // Must follow the folder, whose constructor sets a short identity of its own.
    SetHostDeviceIdentity(id, mac);
    AndroidLogClearCapture();
    TrackingManager manager("1.0.3", 1, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(std::string(manager.GetDeviceId()), id.substr(0, 48));
    EXPECT_EQ(std::string(manager.GetMacAddressText()), mac.substr(0, 26));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "device identifier is longer than 48"));
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "MAC address is longer than 26"));
    for (const AndroidLogLine& line : AndroidLogCapture()) {
        // Five letters in a row are enough to find even a shortened piece of the identity, and
        // neither expected warning contains such a run.
        EXPECT_EQ(line.text.find("iiiii"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("mmmmm"), std::string::npos) << line.text;
    }
}

// A frequency above the running timer leaves the timer alone: 5000 keeps 3000, while 1000 brings
// it down to 1000.
TEST(TrackingIdentityTest, SendFrequencyShortensTheTimer) {
    TrackingTestFolder folder;
    TrackingManager manager("1.0.3", 1, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(manager.GetSendTimer(), 3000);
    manager.SetSendFrequency(5000);
    EXPECT_EQ(manager.GetSendTimer(), 3000);
    manager.SetSendFrequency(1000);
    EXPECT_EQ(manager.GetSendTimer(), 1000);
    EXPECT_EQ(manager.GetSendFrequency(), 1000);
}

} // namespace
