// Quest linkers: their iterations, rewards and tracking events, and the round trip through a
// quest level of their own.
#include "game/quests/QuestLinker.h"
#include "app/game/GameQuestServices.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestServices.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestClock.h"

#include <json/reader.h>
#include <json/value.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using definition_level::Keys;

namespace {

constexpr int LinkerType = 20, IterationType = 21;

// Records what the linkers ask of the game.
struct RecordingServices : QuestServices {
    struct Event {
        int32_t type;
        std::vector<int32_t> values;
    };
    void SaveProgress() override { calls.push_back("SaveProgress"); }
    void SaveCommon() override { calls.push_back("SaveCommon"); }
    void ChangeLevel(const std::string& name) override { calls.push_back("ChangeLevel " + name); }
    std::string GetLastLevelName() override { return lastLevel; }
    // Answers for a single name, by default "Q", the name that Linked gives its quests. For
    // another name it returns false and leaves seconds as it was.
    bool GetTimerSeconds(const std::string& name, float& seconds) override {
        if (name != timerName) return false;
        seconds = timerSeconds;
        return true;
    }
    void SendTrackingEvent(int32_t type, const std::vector<int32_t>& values) override {
        events.push_back({type, values});
    }

    // One list for saves and level changes, so tests check their order too: progress must be saved
    // before the level changes.
    std::vector<std::string> calls;
    std::vector<Event> events;
    std::string lastLevel;
    std::string timerName = "Q";
    float timerSeconds = 0.0f;
};

class QuestLinkerTest : public ::testing::Test {
protected:
    // Install takes ownership, so a plain pointer is kept for looking at the records. It may be
    // used as long as this instance stays installed.
    void SetUp() override {
        auto owned = std::make_unique<RecordingServices>();
        services = owned.get();
        QuestServices::Install(std::move(owned));
        Reset();
    }
    // Services and linker state are static and would otherwise leak into the next test.
    void TearDown() override {
        QuestServices::Install(nullptr);
        Reset();
    }
    // Also called inside tests, between rounds that have to begin as if no quest level had been
    // entered.
    static void Reset() {
        QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
        QuestLinker::returnLevelName.clear();
        QuestLinker::returnLinkerName.clear();
        QuestLinker::questLevelLinker = nullptr;
        Quest::runningMainQuest = nullptr;
    }
    // A linker named name, linked to a quest named "Q" of that many levels.
    QuestLinker& Linked(const char* name, int32_t numLevels = 3) {
        // The linker is given a pointer to its name. Held through unique_ptr, the name stays at
        // its address while the vector grows, as do linkers and quests, to which tests keep
        // references.
        names.push_back(std::make_unique<PooledString>(name));
        linkers.push_back(std::make_unique<QuestLinker>());
        QuestLinker& linker = *linkers.back();
        linker.SetName(names.back().get());
        quests.push_back(std::make_unique<Quest>());
        Quest& quest = *quests.back();
        quest.SetName(&questName);
        quest.numLevels = numLevels;
        // The link goes both ways: the quest reports to its linker through this pointer, and
        // LinkQuest makes the quest known to the linker.
        quest.linker = &linker;
        QuestLinker::LinkQuest(&linker, &quest);
        return linker;
    }
    // Iterations and cooldown ends are parallel lists, so both are set together at equal length.
    // An end of 0 means that no cooldown has begun.
    static void Pay(QuestLinker& linker, std::vector<QuestLinker::Iteration> iterations) {
        linker.iterations = std::move(iterations);
        linker.cooldownEnds.assign(linker.iterations.size(), 0);
    }

    RecordingServices* services = nullptr;
    // The time that linkers see; 5000 is what a cooldown started in these tests is reckoned from.
    TestClock clock{5000, 0};
    PooledString questName{"Q"};
    // Members are destroyed in reverse order: quests first, then linkers, then the names they
    // point to.
    std::vector<std::unique_ptr<PooledString>> names;
    std::vector<std::unique_ptr<QuestLinker>> linkers;
    std::vector<std::unique_ptr<Quest>> quests;
};

Keys Iteration(int32_t energy, int32_t cooldown, int32_t experience, int32_t reward) {
    Keys keys;
    return keys.Int("energy", energy)
        .Int("cooldown", cooldown)
        .Int("experience", experience)
        .Int("reward", reward);
}

TEST_F(QuestLinkerTest, LoadingReadsTheIterationsAndDropsTheirCooldowns) {
    definition_level::DefinitionLevel level;
    level.AddType(LinkerType, "QuestLinker");
    level.AddType(IterationType, "SoundList");
    level.Add(LinkerType, 1, "Paid",
              Keys()
                  .Embedded("QUESTITERATION", IterationType,
                            {Iteration(3, 3600, 100, 40), Iteration(4, 60, 200, 80)})
                  .Text("nameTextID", "NO_SUCH_TEXT")
                  .Text("levelToLoad", "a06_ponddungeon")
                  .Int("trackingId", 77)
                  .Int("type", 2)
                  .Int("enableCloseButton", 1));
    // The key is present but its list is empty, which is a different case from a linker without
    // the key.
    level.Add(LinkerType, 2, "Unpaid", Keys().Raw("questIteration", "object", "[]"));
    World world;
    ASSERT_TRUE(level.LoadInto(world));
    const QuestLinker* paid = definition_level::Find<QuestLinker>(world, 1);
    QuestLinker* unpaid = definition_level::Find<QuestLinker>(world, 2);
    ASSERT_TRUE(paid && unpaid);

    ASSERT_EQ(paid->iterations.size(), 2u);
    EXPECT_EQ(paid->cooldownEnds.size(), 2u);
    EXPECT_EQ(paid->iterations[0].energy, 3);
    // The level gives cooldowns of 3600 and 60. Both come out as 0, while energy, experience and
    // reward keep their values.
    EXPECT_EQ(paid->iterations[0].cooldown, 0);
    EXPECT_EQ(paid->iterations[1].cooldown, 0);
    EXPECT_EQ(paid->iterations[1].experience, 200);
    EXPECT_EQ(paid->iterations[1].reward, 80);
    // A text name that is not in the table and a text key that is missing both end as -1.
    EXPECT_EQ(paid->nameTextID, -1);
    EXPECT_EQ(paid->descriptionTextID, -1);
    EXPECT_STREQ(paid->levelToLoad.c_str(), "a06_ponddungeon");
    EXPECT_EQ(paid->trackingId, 77);
    EXPECT_EQ(paid->type, 2);
    EXPECT_TRUE(paid->enableCloseButton);
    // An empty list (it holds one value that is no object) pays nothing, and paying nothing
    // leaves the clock alone.
    EXPECT_TRUE(unpaid->iterations.empty());
    unpaid->StartCooldown();
    unpaid->GiveReward();
    EXPECT_EQ(unpaid->nextAvailableTime, 0);
}

TEST_F(QuestLinkerTest, ACooldownEndsTheMomentItStarts) {
    QuestLinker& linker = Linked("L");
    // Each row is energy, cooldown, experience, reward.
    Pay(linker, {{0, 0, 10, 5}, {0, 0, 20, 6}});
    linker.currentIteration = 7; // out of range: the first iteration
    linker.StartCooldown();
    EXPECT_EQ(linker.currentIteration, 0);
    // The cooldown is 0, so 5000 + 0 = 5000 is already reached and nothing remains. The slot of
    // the second iteration stays 0, as it was not used.
    EXPECT_EQ(linker.nextAvailableTime, 5000);
    EXPECT_EQ(linker.cooldownEnds, (std::vector<int32_t>{5000, 0}));
    EXPECT_EQ(linker.GetCooldownRemaining(), 0);
    // Started at -1 so that the checks show both being written, even when no time is left.
    int32_t minutes = -1, seconds = -1;
    EXPECT_EQ(linker.GetCooldownRemainingParts(minutes, seconds), 0);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(seconds, 0);
}

TEST_F(QuestLinkerTest, EachLevelPaysItsIterationAndThePastTheEndOnePaysTheFirst) {
    World world;
    Player player;
    // One level that the rewards do not complete; the rested pool is empty, so nothing doubles.
    PlayerDef def;
    def.levels.levels = {{10000, 0, 0.0f}};
    player.definition = &def;
    world.SetPlayer(&player);
    Inventory inventory;
    QuestLinker& linker = Linked("L");
    Quest& quest = *quests.back();
    Pay(linker, {{0, 0, 10, 5}, {0, 0, 20, 6}});
    // Each row: the quest's level after its finish, then what the reward leaves.
    const struct {
        // Experience and coins are running totals: 10, then 10 + 20 = 30, then 30 + 10 = 40, with
        // coins 5, 11 and 16. The third row leaves 2 again, not 1, so the next iteration agrees
        // with the quest's level and is not counted up from the one just paid.
        int32_t questLevel, experience, coins, nextIteration;
    } finishes[] = {
        {1, 10, 5, 1},
        {2, 30, 11, 2}, // one past the end: kept until the next use
        {2, 40, 16, 2}, // paid with iteration 0
    };
    for (const auto& f : finishes) {
        quest.level = f.questLevel;
        // One bit for each level from bit 0 up: at level 1 the masks are 1 and 3, at level 2 they
        // are 3 and 7. The linker must take over both as they are.
        quest.completedLevels = (uint64_t(1) << f.questLevel) - 1;
        quest.unlockedLevels = (uint64_t(1) << (f.questLevel + 1)) - 1;
        linker.GiveReward();
        EXPECT_EQ(player.experience, f.experience) << f.questLevel;
        EXPECT_EQ(inventory.GetCoins(), f.coins) << f.questLevel;
        EXPECT_EQ(linker.currentIteration, f.nextIteration) << f.questLevel;
        EXPECT_EQ(linker.level, f.questLevel);
        EXPECT_EQ(linker.completedLevels, quest.completedLevels);
        EXPECT_EQ(linker.unlockedLevels, quest.unlockedLevels);
    }
    // The player is declared after the World and so is destroyed before it; the World must not
    // keep the pointer.
    world.SetPlayer(nullptr);
}

TEST_F(QuestLinkerTest, TheQuestStartsStopsAndPaysThroughItsLinker) {
    World world;
    Player player;
    PlayerDef def;
    def.levels.levels = {{10000, 0, 0.0f}};
    player.definition = &def;
    world.SetPlayer(&player);
    Inventory inventory;
    QuestLinker& linker = Linked("L");
    Quest& quest = *linker.quest;
    Pay(linker, {{0, 0, 10, 5}});
    linker.isNew = true;

    quest.Start();
    EXPECT_TRUE(linker.IsStarted());
    EXPECT_TRUE(linker.tracked);
    EXPECT_FALSE(linker.isNew);
    // A stop closes the tracking and hands the quest's state to the linker. It pays nothing, which
    // the totals after the finish confirm.
    quest.Stop();
    EXPECT_FALSE(linker.tracked);
    EXPECT_EQ(linker.state, quest.state);

    // Started again because the stop ended the first run; the reward is then paid once, for the
    // finish.
    quest.Start();
    quest.Finish();
    EXPECT_EQ(player.experience, 10);
    EXPECT_EQ(inventory.GetCoins(), 5);
    EXPECT_FALSE(linker.tracked);
    EXPECT_EQ(linker.state, quest.state);
    world.SetPlayer(nullptr);
}

TEST_F(QuestLinkerTest, TrackingEventsOpenOnceAndCloseOnce) {
    QuestLinker& linker = Linked("L");
    Pay(linker, {{0, 0, 10, 5}});
    linker.trackingId = 9;
    // Sent as whole seconds, so 12.9 arrives as 12 in the sixth value.
    services->timerSeconds = 12.9f;
    linker.OnQuestStarted();
    linker.OnQuestStarted(); // still open: no second start
    linker.TrackProgress();
    // Sends the reward and closes the tracking as well, so the next progress call has nothing to
    // report and a new start is needed.
    linker.GiveReward();
    linker.TrackProgress(); // closed: nothing
    linker.TrackStart();
    linker.TrackEnd();
    linker.TrackEnd();
    linker.TrackStart();
    linker.OnQuestStopped();
    // Ten calls make seven events: the second start, the progress after the reward and the second
    // end send nothing. The reward event carries 5 coins and 10 experience in its fourth and fifth
    // values, which are 0 in the others. Each way of ending has its own code: 3620 for the reward,
    // 11720 for TrackEnd and 11719 for a stop.
    const std::vector<std::vector<int32_t>> expected = {
        {9, 3619, 3625, 0, 0, 12, 0},  {9, 3621, 3625, 0, 0, 12, 0},  {9, 3620, 3625, 5, 10, 12, 0},
        {9, 3619, 3625, 0, 0, 12, 0},  {9, 11720, 3625, 0, 0, 12, 5}, {9, 3619, 3625, 0, 0, 12, 0},
        {9, 11719, 3625, 0, 0, 12, 0},
    };
    ASSERT_EQ(services->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(services->events[i].type, QuestLinker::TrackingEventType);
        EXPECT_EQ(services->events[i].values, expected[i]) << i;
    }
    EXPECT_FALSE(linker.tracked);

    // A negative id sends nothing, though the linker still opens and closes; without a timer
    // the quest time is 0.
    services->events.clear();
    linker.trackingId = -1;
    linker.OnQuestStarted();
    EXPECT_TRUE(linker.tracked);
    linker.OnQuestStopped();
    EXPECT_FALSE(linker.tracked);
    EXPECT_TRUE(services->events.empty());
    // 0 is a usable id, unlike the negative one above, so an event goes out again.
    linker.trackingId = 0;
    services->timerName = "other";
    linker.TrackStart();
    ASSERT_EQ(services->events.size(), 1u);
    EXPECT_EQ(services->events[0].values[5], 0);
}

// The game's services queue the events through the tracking manager.
TEST_F(QuestLinkerTest, TheGameQueuesStartAndRewardAsJson) {
    TempDir dir;
    // The path is set before the manager is made and put back after it is gone, so it points into
    // the temporary folder for the manager's whole life.
    SetApplicationPath(dir.Path());
    {
        tralo::TrackingManager manager("1.2.0", 1851, tralo::TRACKING_SERVER_PRODUCTION);
        // The event type comes first, then one name for each of the seven values in the order in
        // which the linker sends them.
        manager.ParseEventParameters("3024;quest;value;level;reward;xp;time;quit");
        // Takes the place of the recording services, so services must not be used from here on.
        QuestServices::Install(std::make_unique<GameQuestServices>());
        QuestLinker& linker = Linked("L");
        Pay(linker, {{0, 0, 0, 250}});
        linker.trackingId = 4;
        linker.OnQuestStarted();
        linker.GiveReward();
        const std::vector<std::string> queued = manager.GetQueuedEvents();
        ASSERT_EQ(queued.size(), 2u);
        Json::Value events[2];
        for (size_t i = 0; i < 2; ++i) {
            Json::CharReaderBuilder builder;
            std::string errors;
            std::istringstream text(queued[i]);
            ASSERT_TRUE(Json::parseFromStream(builder, text, &events[i], &errors)) << errors;
            EXPECT_EQ(events[i]["type"].asInt(), 3024);
            EXPECT_EQ(events[i]["data"]["ver"].asString(), "1.2.0");
            EXPECT_EQ(events[i]["data"]["quest"].asInt(), 4);
            EXPECT_EQ(events[i]["data"]["level"].asInt(), 3625);
        }
        EXPECT_EQ(events[0]["data"]["value"].asInt(), 3619);
        // The start event has 0 in the reward's place, and zeros are not written.
        EXPECT_FALSE(events[0]["data"].isMember("reward"));
        EXPECT_EQ(events[1]["data"]["value"].asInt(), 3620);
        // The linker's id, the code, the level and then 250 make four values in a row without a
        // zero, so 250 takes the fourth name. With the version that gives the five members counted
        // below.
        EXPECT_EQ(events[1]["data"]["reward"].asInt(), 250);
        // Zeros are left out and take no name: nothing follows the reward.
        EXPECT_EQ(events[1]["data"].size(), 5u);
        QuestServices::Install(nullptr);
    }
    SetApplicationPath("");
}

TEST_F(QuestLinkerTest, AQuestLevelIsOnlyEnteredForAnotherSafeLevel) {
    World world;
    world.LoadLevel("levels/town.bquarn"); // no such file: the name is what counts
    // Rejected are an empty name, the level the player is already in, whatever its case, and names
    // that climb out of the level folder or start at the root.
    const struct {
        const char* levelToLoad;
        bool entered;
    } cases[] = {
        {"", false}, {"TOWN", false}, {"../town", false}, {"/abs", false}, {"mine", true},
    };
    for (const auto& c : cases) {
        // An entered level leaves static state behind, so each row starts from none.
        Reset();
        services->calls.clear();
        QuestLinker& linker = Linked("Heist");
        linker.levelToLoad = PooledString(c.levelToLoad);
        linker.LoadQuestLevel();
        EXPECT_EQ(QuestLinker::questLevelState == QuestLinker::QuestLevelPlaying, c.entered)
            << c.levelToLoad;
        EXPECT_EQ(services->calls.size(), c.entered ? 2u : 0u) << c.levelToLoad;
    }
    // Calls are cleared for each row, so these belong to the last one, the only row that enters a
    // level.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SaveProgress", "ChangeLevel mine"}));
    // Kept as a bare name, without the folder and the extension that the World was loaded with.
    EXPECT_EQ(QuestLinker::returnLevelName, "town");
    EXPECT_EQ(QuestLinker::returnLinkerName, "Heist");
    // Entering a quest level opens the tracking just as a normal start does.
    EXPECT_TRUE(linkers.back()->tracked);
}

// The level the quest was given in, the quest level and the way back, each with its own
// linker and quest of the same names.
TEST_F(QuestLinkerTest, AQuestLevelLeftUnfinishedFailsAndMakesTheQuestAvailableAgain) {
    for (bool won : {false, true}) {
        Reset();
        services->calls.clear();
        quests.clear();
        linkers.clear();
        {
            // Each level lives in its own scope, so its World is gone before the next is made.
            // What passes between them is the static state of QuestLinker.
            World given;
            given.LoadLevel("levels/town.bquarn");
            QuestLinker& linker = Linked("Heist");
            linker.levelToLoad = PooledString("mine");
            linker.LoadQuestLevel();
            // Quests and linkers go before their World, as they would when a level is left.
            quests.clear();
            linkers.clear();
        }
        {
            World questLevel;
            questLevel.LoadLevel("levels/mine.bquarn");
            QuestLinker& linker = Linked("Heist");
            Quest& quest = *quests.back();
            // The new linker has the name remembered on entry, "Heist", and that makes it the
            // linker of this quest level.
            linker.FinishInit();
            EXPECT_EQ(QuestLinker::questLevelLinker, &linker);
            // The quest level is still being played, so there is no result to apply yet.
            EXPECT_EQ(QuestLinker::ReturnFromQuestLevel(), QuestLinker::AfterReturn::Nothing);
            EXPECT_EQ(quest.state, Quest::StateAvailable) << "the quest level enables it";
            // Completing the linker of the quest level is what turns Playing into Won.
            if (won) QuestLinker::SetState(&linker, QuestLinker::StateCompleted);
            EXPECT_EQ(QuestLinker::questLevelState,
                      won ? QuestLinker::QuestLevelWon : QuestLinker::QuestLevelPlaying);
            // Leaving while the state is still Playing counts as failed; a state of Won is kept.
            QuestLinker::ReturnToPreviousLevel();
            EXPECT_EQ(QuestLinker::questLevelLinker, nullptr);
            quests.clear();
            linkers.clear();
        }
        EXPECT_EQ(QuestLinker::questLevelState,
                  won ? QuestLinker::QuestLevelWon : QuestLinker::QuestLevelFailed);
        World back;
        back.LoadLevel("levels/town.bquarn");
        QuestLinker& linker = Linked("Heist");
        Quest& quest = *quests.back();
        linker.FinishInit();
        // Applies the result to the linker of the remembered name, then clears the remembered
        // state. It has to follow FinishInit, so that the linker is ready.
        EXPECT_EQ(QuestLinker::ReturnFromQuestLevel(), QuestLinker::AfterReturn::SaveProgress);
        // Left with its result (3 or 4), the quest is enabled again, and its linker with it.
        EXPECT_EQ(quest.state, Quest::StateAvailable) << won;
        EXPECT_EQ(linker.state, QuestLinker::StateAvailable) << won;
        EXPECT_EQ(QuestLinker::questLevelState, QuestLinker::QuestLevelNone);
        EXPECT_EQ(QuestLinker::questLevelLinker, nullptr);
        EXPECT_TRUE(QuestLinker::returnLinkerName.empty());
        // The whole trip in order: progress is saved on the way in, the common data on the way
        // out. The calls are recorded across all three levels.
        EXPECT_EQ(services->calls, (std::vector<std::string>{"SaveProgress", "ChangeLevel mine",
                                                             "SaveCommon", "ChangeLevel town"}));
        // A normal level afterwards asks for the last-level file.
        EXPECT_EQ(QuestLinker::ReturnFromQuestLevel(), QuestLinker::AfterReturn::SaveLastLevel);
    }
}

TEST_F(QuestLinkerTest, WithoutAReturnLevelTheLastLevelIsTakenOrThePlayerStays) {
    // Set by hand, without a linker or a return level, so the way back has to come from the
    // services.
    QuestLinker::questLevelState = QuestLinker::QuestLevelPlaying;
    services->lastLevel = "a04";
    QuestLinker::ReturnToPreviousLevel();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SaveCommon", "ChangeLevel a04"}));
    services->calls.clear();
    // With no last level either there is nowhere to go: the common data is saved and no level
    // change is asked for.
    services->lastLevel.clear();
    QuestLinker::ReturnToPreviousLevel();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SaveCommon"}));
    EXPECT_EQ(QuestLinker::questLevelState, QuestLinker::QuestLevelWon);
}

// The offers among the linked quests: colour 1 is limited to two, and a quest seen for the
// first time is sorted just before the least-completed quests of its colour.
TEST_F(QuestLinkerTest, OffersHoldAtMostTwoOfColourOneAndSeedNewQuestsBelowTheLeast) {
    Entity location;
    // Gives a quest what the pick looks for: a location, the available state and a map icon of 0.
    // The linker comes from Linked.
    auto Offerable = [&](const char* name, int32_t colour) -> Quest& {
        Quest& quest = *Linked(name).quest;
        quest.location = &location;
        quest.state = Quest::StateAvailable;
        quest.mapIcon = 0;
        quest.questColor = colour;
        return quest;
    };
    // Three candidates for two places, so one of them has to miss out in each round.
    Quest* limited[] = {&Offerable("A", 1), &Offerable("B", 1), &Offerable("C", 1)};
    Quest& other = Offerable("D", 0);
    // Every draw of the tie-break keeps the limit.
    for (int round = 0; round < 20; ++round) {
        // Offers last from one pick to the next, so they are taken back for each draw to start
        // afresh.
        for (Quest* quest : limited) quest->offered = false;
        other.offered = false;
        Quest::PickRandomAvailableQuest();
        int32_t colourOne = 0;
        for (const Quest* quest : limited) colourOne += quest->offered ? 1 : 0;
        EXPECT_EQ(colourOne, 2) << round;
        EXPECT_TRUE(other.offered) << round;
    }

    // With a least of 4 the new quest gets 4 - 1 = 3. With a least of 0 it stays at 0 and does not
    // go negative.
    for (const auto& [least, seeded] : {std::pair{4, 3}, std::pair{0, 0}}) {
        for (Quest* quest : limited) {
            quest->completions = least + 2;
            quest->offered = false;
        }
        // One quest holds the least and the others stand two higher, so the seed must come from
        // the lowest count, not from the first or the average.
        limited[1]->completions = least;
        Quest& fresh = Offerable(least ? "E" : "F", 1);
        // A count of its own that must be replaced, since the quest has not been seen before.
        fresh.completions = 7;
        Quest::PickRandomAvailableQuest();
        EXPECT_TRUE(fresh.completionsInitialized);
        EXPECT_EQ(fresh.completions, seeded) << least;
        EXPECT_TRUE(fresh.isNew);
        fresh.state = Quest::StateInactive; // out of the next round
    }
}

} // namespace
