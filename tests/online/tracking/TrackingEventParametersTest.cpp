/*
 * Checks how the manager reads its event parameters and how its instance pointer follows its
 * lifetime. Records are separated by bars, and the number before the first semicolon is the key.
 */
#include "online/tracking/TrackingManager.h"
#include "tests/online/tracking/TrackingTestFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(TrackingManagerTest, ReadsTheEventParametersOfTheApplicationFolder) {
    TrackingTestFolder folder;
    // The empty record between the two bars is skipped, leaving four. Only the first semicolon
    // splits, so 7 keeps "x;y", and "9", having none, serves as both key and value.
    folder.dir.Write("event_parameters", "3;abc|7;x;y||9|3020;level;money");
    tralo::TrackingManager manager("1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION);
    EXPECT_EQ(tralo::TrackingManager::GetInstance(), &manager);
    EXPECT_STREQ(manager.GetGameVersion(), "1.0.3");
    EXPECT_STREQ(manager.GetGameId(), "1851");
    EXPECT_EQ(manager.GetEventParameterCount(), 4u);
    EXPECT_EQ(manager.GetEventParameters(3), "abc");
    EXPECT_EQ(manager.GetEventParameters(7), "x;y");
    EXPECT_EQ(manager.GetEventParameters(9), "9");
    EXPECT_EQ(manager.GetEventParameters(3020), "level;money");
    // A type without a record gets an empty one.
    EXPECT_EQ(manager.GetEventParameters(5), "");
    // Asking for type 5 added its empty record, so a lookup changes the count.
    EXPECT_EQ(manager.GetEventParameterCount(), 5u);
}

TEST(TrackingManagerTest, MissingConfigurationAndLaterRecordsReplace) {
    TrackingTestFolder folder;
    {
        tralo::TrackingManager manager("v", 1, tralo::TRACKING_SERVER_BETA);
        EXPECT_EQ(manager.GetEventParameterCount(), 0u);
        manager.ParseEventParameters("4;a|4;b");
        EXPECT_EQ(manager.GetEventParameters(4), "b");
        // Keys that are no number in the int range are skipped, not read as some other type.
        manager.ParseEventParameters("x;c|4294967300;d|-2147483649;e");
        EXPECT_EQ(manager.GetEventParameterCount(), 1u);
        manager.pushEventToMessageQueue("one");
        // A null event is ignored, and its neighbours keep their order.
        manager.pushEventToMessageQueue(nullptr);
        manager.pushEventToMessageQueue("two");
        EXPECT_EQ(manager.GetQueuedEvents(), (std::vector<std::string>{"one", "two"}));
    }
    EXPECT_EQ(tralo::TrackingManager::GetInstance(), nullptr);
}

} // namespace
