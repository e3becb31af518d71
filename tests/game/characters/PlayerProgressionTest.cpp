// The player's experience with the rested pool, level-ups and what they refill and announce, the
// rested bonus over time away, regeneration in wall-clock time (clocks that jump included), the
// bought health upgrade and the outfit bonus.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/PlayerServices.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/QuestLinker.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The clock's starting time in seconds; the rested-bonus cases give their save times relative to
// it.
constexpr int64_t Now = 1700000000;

// Records what a level-up asks of the game.
struct RecordingServices : PlayerServices {
    struct Event {
        int32_t type, first, second, third;
    };
    void AnnounceLevelUp() override { ++announced; }
    void SaveCommon() override { ++saves; }
    // Hands back what the test put in timerSeconds, which must then turn up as the second value of
    // the tracking event.
    int32_t RestartLevelUpTimer() override { return timerSeconds; }
    void SendTrackingEvent(int32_t type, int32_t first, int32_t second, int32_t third) override {
        events.push_back({type, first, second, third});
    }
    int32_t announced = 0;
    int32_t saves = 0;
    int32_t timerSeconds = 0;
    std::vector<Event> events;
};

// A player with a three-level table, tied to a controller that shows the gains, an inventory that
// receives the level-up cash and services that record the announcements. Tests call the player
// directly and no controller step runs.
class PlayerProgressionTest : public ::testing::Test {
protected:
    PlayerProgressionTest() {
        // Three levels: 100, 200 and 300 experience; energy 2, 1, 0; health 100, 20, 30.
        def.levels.levels = {{100, 2, 100.0f}, {200, 1, 20.0f}, {300, 0, 30.0f}};
        def.regenDelayMs = 5000;
        def.regenSpeed = 10.0f;
        player.definition = &def;
        player.maxHealth = player.health = 100.0f;
        // Ownership passes to PlayerServices; the plain pointer is kept to read the records and is
        // good until the destructor installs null.
        auto owned = std::make_unique<RecordingServices>();
        services = owned.get();
        PlayerServices::Install(std::move(owned));
    }
    ~PlayerProgressionTest() override {
        PlayerServices::Install(nullptr);
        // Static state that would otherwise carry over into the next test.
        QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
    }

    // Declared first, so the clock exists before the other members are built and outlives them.
    TestClock clock{Now};
    PlayerDef def;
    Player player;
    PlayerController controller{&player};
    Inventory inventory;
    RecordingServices* services = nullptr;
};

} // namespace

TEST_F(PlayerProgressionTest, ThePoolDoublesWhatItCovers) {
    // Raised from 100, because the second case reaches exactly 100 and would otherwise complete
    // the level.
    def.levels.levels[0].experience = 1000;
    const struct {
        int32_t experience, pool, gain;
        bool usePool;
        int32_t experienceAfter, poolAfter;
    } cases[] = {
        {0, 30, 50, true, 80, 0},
        {0, 80, 50, true, 100, 30},
        {0, 30, 50, false, 50, 30},
        // A loss draws nothing from the pool.
        {20, 30, -20, true, 0, 30},
    };
    for (const auto& c : cases) {
        player.experience = c.experience;
        player.bonusXpPool = c.pool;
        player.AddExperience(c.gain, c.usePool);
        EXPECT_EQ(player.experience, c.experienceAfter) << c.pool << " " << c.gain;
        EXPECT_EQ(player.bonusXpPool, c.poolAfter) << c.pool << " " << c.gain;
        // The displayed gain includes the pool's share, and is negative for a loss.
        EXPECT_EQ(controller.xpGainValue, c.experienceAfter - c.experience);
        EXPECT_EQ(controller.xpGainDisplayMs, 2000);
        EXPECT_EQ(player.level, 0);
    }
}

TEST_F(PlayerProgressionTest, ALevelUpCarriesTheRestUndoubledAndRefillsEverything) {
    inventory.AddMoney(5, Inventory::Cash);
    services->timerSeconds = 321;
    player.experience = 90;
    player.health = 40.0f;
    player.energy = 1;
    controller.xpGainElapsedMs = 500;
    // 90 + 40 = 130 against a need of 100, so the level goes up and 30 carry over. The display
    // then shows those 30, not the 40 gained.
    player.AddExperience(40, false);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.experience, 30);
    EXPECT_EQ(controller.xpGainValue, 30);
    EXPECT_EQ(controller.xpGainElapsedMs, 0);
    EXPECT_FLOAT_EQ(player.maxHealth, 120.0f);
    EXPECT_FLOAT_EQ(player.health, 120.0f);
    // Filled to the new maximum of 2 + 1, as health is to 100 + 20, whatever was left of either.
    EXPECT_EQ(player.energy, 3);
    EXPECT_EQ(player.maxEnergy, 3);
    EXPECT_EQ(player.energyRefillMs, 240000);
    EXPECT_EQ(inventory.GetCash(), 6);
    EXPECT_EQ(services->announced, 1);
    EXPECT_EQ(services->saves, 1);
    ASSERT_EQ(services->events.size(), 1u);
    EXPECT_EQ(services->events[0].type, 2697);
    EXPECT_EQ(services->events[0].first, 3626);
    EXPECT_EQ(services->events[0].second, 321);
    EXPECT_EQ(services->events[0].third, 1);

    // A pooled gain that completes the level: only the gain is doubled, not the rest carried.
    player.bonusXpPool = 150;
    player.energyRefillMs = 0;
    // The need is now 200. The gain of 150 is doubled by the pool to 300, and 30 + 300 - 200
    // leaves 130.
    player.AddExperience(150, true);
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.experience, 130);
    EXPECT_EQ(player.bonusXpPool, 0);
    EXPECT_EQ(controller.xpGainValue, 130);
    // Level 2 adds no energy: no refill.
    EXPECT_EQ(player.energyRefillMs, 0);
    EXPECT_EQ(services->events.size(), 2u);
    // The last level keeps a full bar.
    player.AddExperience(1000, false);
    // 130 + 1000 is cut to the 300 of the last level, with no further level-up event.
    EXPECT_EQ(player.experience, 300);
    EXPECT_EQ(services->events.size(), 2u);
}

TEST_F(PlayerProgressionTest, LevelUpStaysWithinTheTable) {
    const struct {
        int32_t from, by, to;
    } cases[] = {{0, 5, 2},
                 {1, -9, 0},
                 {2, std::numeric_limits<int32_t>::max(), 2},
                 {999, 1, 2},
                 {0, std::numeric_limits<int32_t>::min(), 0}};
    for (const auto& c : cases) {
        player.level = c.from;
        player.LevelUp(c.by);
        EXPECT_EQ(player.level, c.to) << c.from << " " << c.by;
        // A direct level-up starts the new level with an empty bar.
        EXPECT_EQ(player.experience, 0);
    }
    // Without levels the table counts as one level of zeros.
    def.levels.levels.clear();
    player.maxHealthBonus = 10;
    player.LevelUp(1);
    EXPECT_EQ(player.level, 0);
    // The table gives 0, so the bonus of 10 is all the health there is.
    EXPECT_FLOAT_EQ(player.maxHealth, 10.0f);
    // The need reads as 0 here, yet the gain neither raises the level nor stays in the bar.
    player.AddExperience(50, false);
    EXPECT_EQ(player.level, 0);
    EXPECT_EQ(player.experience, 0);
}

TEST_F(PlayerProgressionTest, TimeAwayFillsTheRestedPool) {
    constexpr int64_t Day = 86400;
    // The rows fit 5000 points per two days with the first hour not counted and fractions dropped:
    // 3700 s leave 100 s, or 2.89, giving 2, and two days leave 169200 s, giving 4895. Longer
    // absences add no more, and the pool itself stops at 5000, so 4000 + 4895 is cut.
    const struct {
        int64_t since;
        int32_t pool, poolAfter;
    } cases[] = {
        {Now - 3600, 0, 0},
        {Now - 3700, 0, 2},
        {Now - (2 * Day - 1), 0, 4895},
        {Now - 2 * Day, 0, 4895},
        {Now - 10 * Day, 0, 4895},
        {Now - 10 * Day, 4000, 5000},
        {Now - 3700, 4999, 5000},
        // A clock set back gives nothing; save times far outside the clock's range do not wrap.
        {Now + 100000, 7, 7},
        {std::numeric_limits<int64_t>::max(), 7, 7},
        {std::numeric_limits<int64_t>::min(), 0, 4895},
    };
    for (const auto& c : cases) {
        player.bonusXpPool = c.pool;
        player.AddRestedBonus(c.since);
        EXPECT_EQ(player.bonusXpPool, c.poolAfter) << Now - c.since << " " << c.pool;
    }
}
