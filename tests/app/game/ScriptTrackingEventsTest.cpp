// The dream-catcher event of level scripts as the tracking queue holds it: the values under the
// names of the event's schema in turn, a zero value leaving its name to the next one.
#include "app/game/GameQuestServices.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "game/quests/QuestStep.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/game/script/ScriptLevel.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>
#include <string>

namespace {

class ScriptTrackingEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.ParseEventParameters("14539;linker;level;count;end");
        QuestServices::Install(std::make_unique<GameQuestServices>());
        step = script.Make<QuestStep>(8103, "S");
        quest = script.Make<Quest>(8101, "Q");
        linker = script.Make<QuestLinker>(8102, "L");
        quest->linker = linker;
        quest->steps = {step};
        step->quest = quest;
    }
    void TearDown() override { QuestServices::Install(nullptr); }

    Json::Value LastData() const {
        const auto events = manager.GetQueuedEvents();
        Json::Value root;
        Json::Reader reader;
        const std::string text = events.empty() ? std::string() : events.back();
        EXPECT_TRUE(reader.parse(text, root)) << text;
        EXPECT_EQ(root["type"].asInt(), 14539);
        return root["data"];
    }

    // The manager keeps its queue files in a folder of the test's own.
    struct Folder {
        TempDir dir;
        Folder() { SetApplicationPath(dir.Path()); }
        ~Folder() { SetApplicationPath(""); }
    } folder;
    tralo::TrackingManager manager{"1.0.3", 1851, tralo::TRACKING_SERVER_PRODUCTION};
    ScriptLevel script;
    QuestStep* step = nullptr;
    Quest* quest = nullptr;
    QuestLinker* linker = nullptr;
};

} // namespace

TEST_F(ScriptTrackingEventsTest, TheValuesTakeTheNamesInTurnAndZerosShiftTheRest) {
    linker->trackingId = 77;
    ASSERT_TRUE(script.Run("OnDreamCatcherHit('S', 0, 0)"));
    Json::Value data = LastData();
    EXPECT_EQ(data["linker"].asInt(), 77);
    EXPECT_EQ(data["level"].asInt(), 14668);
    // The count is 0: the end value takes its name.
    EXPECT_EQ(data["count"].asInt(), 14632);
    EXPECT_FALSE(data.isMember("end"));

    // Without a tracking id the level value comes first.
    linker->trackingId = 0;
    ASSERT_TRUE(script.Run("OnDreamCatcherHit('S', 0, 0)"));
    data = LastData();
    EXPECT_EQ(data["linker"].asInt(), 14668);
    EXPECT_EQ(data["level"].asInt(), 14632);
    EXPECT_FALSE(data.isMember("count"));
}
