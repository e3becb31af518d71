#include "app/game/GameNpcHooks.h"
#include "app/game/TrackItemEvent.h"
#include "game/quests/ItemDef.h"
#include "tests/online/tracking/TrackingEventTest.h"

#include <gtest/gtest.h>
#include <json/reader.h>

namespace {

// The item event: the tracking id and the context, then the health amount and the two prices
// as texts ("-" for 0), then the category text.
TEST_F(TrackingEventTest, ItemEventDescribesTheItemInTexts) {
    manager.ParseEventParameters("2693;id;context;amount;coins;cash;category");
    ItemDef item;
    item.trackingId = 41;
    item.cashPrice = 3;
    item.categoryText = 650;
    item.itemType = ItemDef::TypeConsumable;
    item.amount = 25;
    TrackItemEvent(manager, item, 11728);
    for (const char* part :
         {"\"id\" : 41,", "\"context\" : 11728,", "\"amount\" : \"25\",", "\"coins\" : \"-\",",
          "\"cash\" : \"3\",", "\"category\" : 650", "\"type\" : 2693"})
        EXPECT_NE(Last().find(part), std::string::npos) << part << " in " << Last();
    // Only a health item tells its amount.
    item.stat = ItemDef::StatExperience;
    TrackItemEvent(manager, item, 11728);
    EXPECT_NE(Last().find("\"amount\" : \"-\","), std::string::npos) << Last();
}

// The NPC kill event under the names data/event_parameters.json gives its type.
class KillEventTest : public TrackingEventTest {
protected:
    void SetUp() override { manager.ParseEventParameters("13730;money;experience;level;context"); }
    Json::Value Data() const {
        Json::Value root;
        Json::Reader reader;
        EXPECT_TRUE(reader.parse(Last(), root)) << Last();
        return root["data"];
    }
};

TEST_F(KillEventTest, TheValuesTakeTheNamesInTurnAndShiftWhenTheMoneyIsZero) {
    SendKillEvent(&manager, 13730, 15, 20, 3627, 14670);
    Json::Value data = Data();
    EXPECT_EQ(data["ver"].asString(), "1.0.3");
    EXPECT_EQ(data["money"].asInt(), 15);
    EXPECT_EQ(data["experience"].asInt(), 20);
    EXPECT_EQ(data["level"].asInt(), 3627);
    EXPECT_EQ(data["context"].asInt(), 14670);

    // No money: the experience takes the first name, the context the third.
    SendKillEvent(&manager, 13730, 0, 20, 3627, 14671);
    data = Data();
    EXPECT_EQ(data["money"].asInt(), 20);
    EXPECT_EQ(data["experience"].asInt(), 3627);
    EXPECT_EQ(data["level"].asInt(), 14671);
    EXPECT_FALSE(data.isMember("context"));
}

} // namespace
