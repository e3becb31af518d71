// What a pause and a resume in play tell the host and the tracking service about the player:
// the low-health and free-item reminders beside the come-back ones, and the session events
// with the player's level and health.
#include "app/game/NamedTimer.h"
#include "app/game/TimerRegistry.h"
#include "engine/core/EventManager.h"
#include "engine/core/GameEvent.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "online/tracking/TrackingManager.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <string>
#include <vector>

namespace {

class GameplayRemindersTest : public DemoGameplayTest {
protected:
    // Outlives the game, which the fixture's tear-down stops.
    ItemDef item;

    std::vector<std::string> ScheduledIds() const {
        std::vector<std::string> ids;
        for (const auto& notification : bed.host.notifications) ids.push_back(notification.id);
        return ids;
    }
    static std::vector<std::string> QueuedOf(int32_t type) {
        std::vector<std::string> found;
        const std::string marker = "\"type\" : " + std::to_string(type);
        for (const std::string& event : tralo::TrackingManager::GetInstance()->GetQueuedEvents())
            if (event.find(marker) != std::string::npos) found.push_back(event);
        return found;
    }
};

TEST_F(GameplayRemindersTest, APauseInPlayRemindsOfLowHealthAndOfFreeItems) {
    const std::vector<std::string> comeBack(6, "13734");
    player->health = player->maxHealth = 100.0f;
    game->Pause();
    EXPECT_EQ(ScheduledIds(), comeBack) << "full health and no free item";
    game->OnFocusGained();

    player->health = 10.0f;
    item.LoadProperties();
    item.freePeriodMs = 3600000.0f;
    Inventory* inventory = Inventory::GetInstance();
    inventory->AddEntry({&item, 1, 0, 0});
    inventory->StartFreeItemTimer(inventory->GetEntry(&item));
    const int32_t toFullHealth = player->GetMsToFullHealth() / 1000;
    const int32_t toFree = inventory->GetEntry(&item)->freeTimeLeft / 1000;
    game->Pause();
    std::vector<std::string> expected = {"13735", "13736"};
    expected.insert(expected.end(), comeBack.begin(), comeBack.end());
    ASSERT_EQ(ScheduledIds(), expected);
    EXPECT_EQ(bed.host.notifications[0].delaySeconds, toFullHealth);
    EXPECT_EQ(bed.host.notifications[1].delaySeconds, toFree);
    game->OnFocusGained();

    // A running quest keeps the low-health reminder back.
    Quest quest;
    Quest::runningMainQuest = &quest;
    game->Pause();
    Quest::runningMainQuest = nullptr;
    EXPECT_EQ(ScheduledIds().front(), "13736");
    game->OnFocusGained();
}

TEST_F(GameplayRemindersTest, TheSessionEventsCarryThePlayersLevelAndHealth) {
    tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
    ASSERT_EQ(QueuedOf(2698).size(), 1u) << "the level's progress was loaded on the way in";
    tracking->ParseEventParameters("2698;play_time;coins;cash;level;max_health|"
                                   "2699;play_time;coins;cash;level;max_health");
    tracking->ClearQueuedEvents();
    // Zeros use up no name: every value is set, so that each lands under its own.
    player->maxHealth = 150.0f;
    Inventory::GetInstance()->AddMoney(120, Inventory::Coins);
    Inventory::GetInstance()->AddMoney(7, Inventory::Cash);
    TimerRegistry::GetInstance()->Find("playTimeSession")->AddTime(30.0f);
    const std::string level = "\"level\" : " + std::to_string(player->level + 3625);
    // The next load of the progress starts a session again.
    EventManager::GetInstance()->Dispatch(std::make_shared<game::common::GameEvent<1>>());
    const std::vector<std::string> started = QueuedOf(2698);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find(level), std::string::npos) << started[0];
    EXPECT_NE(started[0].find("\"max_health\" : 150.0"), std::string::npos) << started[0];

    TimerRegistry::GetInstance()->Find("playTimeSession")->AddTime(30.0f);
    game->OnContextRestored();
    const std::vector<std::string> restored = QueuedOf(2699);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_NE(restored[0].find(level), std::string::npos) << restored[0];
    EXPECT_NE(restored[0].find("\"max_health\" : 150,"), std::string::npos) << restored[0];
}

} // namespace
