// A level-up in the demo level: the gameplay state shows the level-up screen in its next step,
// and the level-up event reaches the tracking queue with the level, the play time since the
// previous level-up and the count, under the names the tracking manager gives its type.
#include "app/game/TimerRegistry.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/quests/Quest.h"
#include "game/script/LuaManager.h"
#include "gui/InterfaceManager.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <json/reader.h>

#include <map>
#include <sstream>
#include <string>

namespace {

class PlayerLevelUpTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        // The level's start script holds the level-up screen back: it is over here.
        World::GetInstance()->GetLuaHost()->StopAllThreads();
        tracking = tralo::TrackingManager::GetInstance();
        tracking->ParseEventParameters("2697;level;seconds;count");
        tracking->ClearQueuedEvents();
    }
    // The data members of the last level-up event, "ver" left out; empty when there is none.
    std::map<std::string, int32_t> LastLevelUpData() {
        std::map<std::string, int32_t> data;
        for (const std::string& text : tracking->GetQueuedEvents()) {
            std::istringstream in(text);
            Json::Value root;
            std::string errors;
            EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors))
                << errors;
            if (root["type"].asInt() != 2697) continue;
            EXPECT_EQ(root["data"]["ver"].asString(), tracking->GetGameVersion());
            data.clear();
            for (const std::string& name : root["data"].getMemberNames())
                if (name != "ver") data[name] = root["data"][name].asInt();
        }
        return data;
    }

    tralo::TrackingManager* tracking = nullptr;
};

} // namespace

TEST_F(PlayerLevelUpTest, TheScreenFollowsAndTheEventCountsThePlayTimeSinceTheLastOne) {
    TimerRegistry::GetInstance()->Remove(Game::LevelUpTimer);
    player->LevelUp(1);
    // The first level-up has no timer to read: its 0 is left out and the count takes its name.
    const int32_t firstLevel = player->level + 3625;
    EXPECT_EQ(LastLevelUpData(),
              (std::map<std::string, int32_t>{{"level", firstLevel}, {"seconds", 1}}));
    // The level's start makes the timer.
    TimerRegistry::GetInstance()->GetOrCreate(Game::LevelUpTimer)->Restart();
    EXPECT_TRUE(gameplay->levelUpPending);
    // The HUD's level button gets its badge: a countdown and the new level waiting.
    const PlayerController::TabBadge& badge = PlayerController::GetInstance()->tabBadges[1];
    EXPECT_GT(badge.countdownMs, 1000);
    EXPECT_EQ(badge.newItems, 1);
    Frame();
    EXPECT_FALSE(gameplay->levelUpPending);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudLevelUp);

    // Play goes on for 50 steps of 40 ms: the next level-up reports 2 seconds.
    InterfaceManager::GetInstance()->RequestCloseAll();
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    for (int i = 0; i < 50; ++i) Frame();
    player->LevelUp(1);
    EXPECT_EQ(LastLevelUpData(),
              (std::map<std::string, int32_t>{
                  {"level", player->level + 3625}, {"seconds", 2}, {"count", 1}}));
    EXPECT_FLOAT_EQ(TimerRegistry::GetInstance()->Find(Game::LevelUpTimer)->GetElapsed(), 0.0f);
}

// A quest seen for the first time lights the first badge button the way a level-up lights the
// second, and the countdown later starts the badge's blink.
TEST_F(PlayerLevelUpTest, ANewQuestLightsTheFirstBadge) {
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(Quest::gameHooks.newQuestSeen, nullptr);
    Quest::gameHooks.newQuestSeen();
    const PlayerController::TabBadge& badge = controller->tabBadges[0];
    EXPECT_GT(badge.countdownMs, 1000);
    EXPECT_EQ(badge.newItems, 1);
    EXPECT_EQ(controller->tabBadges[1].newItems, 0);
    for (int i = 0; i < 200 && badge.blinkMs == 0; ++i) Frame();
    EXPECT_GT(badge.blinkMs, 0);
    EXPECT_LE(badge.countdownMs, 1000);
}
