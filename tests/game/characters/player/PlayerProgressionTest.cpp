// The player's experience with the rested pool, level-ups and what they refill and announce, the
// rested bonus over time away, regeneration in wall-clock time (clocks that jump included), the
// bought health upgrade and the outfit bonus.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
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

// Every time in the tests is set relative to this second. It must stay a constant that fits in 32
// bits, because the tests also store it in lastRegenTime, an int32_t, inside braced lists that
// reject narrowing.
constexpr int64_t Now = 1700000000;

// Records what a level-up asks of the game through the player's hooks.
struct LevelUpRecord {
    struct Event {
        int32_t type, first, second, third;
    };
    int32_t announced = 0;
    int32_t saves = 0;
    // Unlike the other fields this is an input: a test sets it, and the timer hook hands it back
    // to the level-up.
    int32_t timerSeconds = 0;
    std::vector<Event> events;
};
// The hook lambdas capture nothing, so they reach the running test's record through this pointer.
// It is valid only between the fixture's constructor and destructor.
LevelUpRecord* record = nullptr;

class PlayerProgressionTest : public ::testing::Test {
protected:
    PlayerProgressionTest() {
        // Three levels: 100, 200 and 300 experience; energy 2, 1, 0; health 100, 20, 30.
        def.levels.levels = {{100, 2, 100.0f}, {200, 1, 20.0f}, {300, 0, 30.0f}};
        def.regenDelayMs = 5000;
        def.regenSpeed = 10.0f;
        // The player points at the fixture's own definition, so a test that edits def afterwards
        // changes what the player's next call sees.
        player.definition = &def;
        player.maxHealth = player.health = 100.0f;
        record = &levelUps;
        Player::hooks.announceLevelUp = [] { ++record->announced; };
        Player::hooks.saveCommon = [] { ++record->saves; };
        Player::hooks.restartLevelUpTimer = [] { return record->timerSeconds; };
        Player::hooks.sendTrackingEvent = [](int32_t type, int32_t a, int32_t b, int32_t c) {
            record->events.push_back({type, a, b, c});
        };
    }
    ~PlayerProgressionTest() override {
        // The hooks and the quest level state are static and outlive the fixture. Without this
        // reset the next test would run with lambdas that write through a null record, or with
        // regeneration still held off.
        Player::hooks = PlayerHooks{};
        record = nullptr;
        QuestLinker::questLevelState = QuestLinker::QuestLevelNone;
    }

    // Members are built in this order and destroyed in reverse: the controller takes the player's
    // address, so the player has to come before it.
    TestClock clock{Now};
    PlayerDef def;
    Player player;
    PlayerController controller{&player};
    Inventory inventory;
    LevelUpRecord levelUps;
};

} // namespace

TEST_F(PlayerProgressionTest, ThePoolDoublesWhatItCovers) {
    // The first level is made longer so that no case completes it; the largest result here is 100,
    // which would end the usual first level.
    def.levels.levels[0].experience = 1000;
    // The pool adds one extra point for each point gained until it runs out. A gain of 50 with 30
    // in the pool gives 50 + 30 = 80 and empties it; with 80 in the pool it gives 100 and leaves
    // 30.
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
        // The displayed gain is the real change, with the pool's share included: 80 for a gain of
        // 50 in the first case, and -20 for the loss.
        EXPECT_EQ(controller.xpGainValue, c.experienceAfter - c.experience);
        EXPECT_EQ(controller.xpGainDisplayMs, 2000);
        EXPECT_EQ(player.level, 0);
    }
}

TEST_F(PlayerProgressionTest, ALevelUpCarriesTheRestUndoubledAndRefillsEverything) {
    inventory.AddMoney(5, Inventory::Cash);
    levelUps.timerSeconds = 321;
    player.experience = 90;
    player.health = 40.0f;
    player.energy = 1;
    controller.xpGainElapsedMs = 500;
    // 90 + 40 passes the 100 the first level needs, so 30 carries over. The displayed gain becomes
    // that remainder, not the 40 that was given.
    player.AddExperience(40, false);
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.experience, 30);
    EXPECT_EQ(controller.xpGainValue, 30);
    EXPECT_EQ(controller.xpGainElapsedMs, 0);
    // Maximums add up over the levels reached: health is 100 + 20 and energy 2 + 1. Health and
    // energy are then filled to them from 40 and 1.
    EXPECT_FLOAT_EQ(player.maxHealth, 120.0f);
    EXPECT_FLOAT_EQ(player.health, 120.0f);
    EXPECT_EQ(player.energy, 3);
    EXPECT_EQ(player.maxEnergy, 3);
    EXPECT_EQ(player.energyRefillMs, 240000);
    EXPECT_EQ(inventory.GetCash(), 6);
    EXPECT_EQ(levelUps.announced, 1);
    EXPECT_EQ(levelUps.saves, 1);
    ASSERT_EQ(levelUps.events.size(), 1u);
    EXPECT_EQ(levelUps.events[0].type, 2697);
    EXPECT_EQ(levelUps.events[0].first, 3626);
    // This is the value the timer hook returned, so the level-up has to pass it on to the event.
    EXPECT_EQ(levelUps.events[0].second, 321);
    EXPECT_EQ(levelUps.events[0].third, 1);

    // A pooled gain that completes the level: only the gain is doubled, not the rest carried.
    player.bonusXpPool = 150;
    // The first level-up left 240000 here; clearing it makes a refill by the second one visible.
    player.energyRefillMs = 0;
    // The 30 already held plus the doubled 150 makes 330; the level takes 200, leaving 130.
    // Doubling the carried rest as well would give a larger remainder.
    player.AddExperience(150, true);
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.experience, 130);
    EXPECT_EQ(player.bonusXpPool, 0);
    EXPECT_EQ(controller.xpGainValue, 130);
    // Level 2 adds no energy: no refill.
    EXPECT_EQ(player.energyRefillMs, 0);
    EXPECT_EQ(levelUps.events.size(), 2u);
    // The last level keeps a full bar.
    player.AddExperience(1000, false);
    // 130 + 1000 is cut to the 300 of the last level, and no further event is sent.
    EXPECT_EQ(player.experience, 300);
    EXPECT_EQ(levelUps.events.size(), 2u);
}

TEST_F(PlayerProgressionTest, LevelUpStaysWithinTheTable) {
    // The target level is clamped at both ends, even when the starting level is already outside
    // the table, as with 999. Adding the largest int32_t to level 2 does not fit in 32 bits, so
    // the sum must not wrap to a negative level.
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
        EXPECT_EQ(player.experience, 0);
    }
    // Without levels the table counts as one level of zeros.
    def.levels.levels.clear();
    // With no level to contribute health, the bonus of 10 is the whole maximum.
    player.maxHealthBonus = 10;
    player.LevelUp(1);
    EXPECT_EQ(player.level, 0);
    EXPECT_FLOAT_EQ(player.maxHealth, 10.0f);
    player.AddExperience(50, false);
    EXPECT_EQ(player.level, 0);
    EXPECT_EQ(player.experience, 0);
}

TEST_F(PlayerProgressionTest, TimeAwayFillsTheRestedPool) {
    constexpr int64_t Day = 86400;
    // The expected values fit 5000 points per two days, with the first hour not counted, time away
    // capped at two days and fractions dropped. 3700 s leaves 100 s, and 100 * 5000 / 172800 =
    // 2.89 gives 2; two days leave 169200 s, which gives 4895. The pool itself stops at 5000, so
    // 4000 + 4895 ends there.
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

TEST_F(PlayerProgressionTest, RegenerationHealsInWallClockTimeAfterTheDelay) {
    player.health = 50.0f;
    // The fraction matters: each frame is cut to 33 whole milliseconds before it is added, so two
    // frames make 66 and not 67.
    player.frameMs = 33.6f;
    // Six seconds since the last look: 1000 ms beyond the 5000 ms delay at 10 per second.
    player.lastRegenTime = Now - 6;
    player.UpdateRegeneration();
    EXPECT_FLOAT_EQ(player.health, 60.0f);
    // The accumulated time is held at the delay once the excess has been turned into health, so
    // the same excess is not healed twice.
    EXPECT_EQ(player.regenAccumMs, 5000);
    EXPECT_EQ(player.lastRegenTime, Now);
    EXPECT_TRUE(player.IsRegenerating());

    // Within the same second each call counts the frame; the next second counts 1000 ms.
    player.regenAccumMs = 0;
    player.UpdateRegeneration();
    player.UpdateRegeneration();
    EXPECT_EQ(player.regenAccumMs, 66);
    EXPECT_FALSE(player.IsRegenerating());
    clock.Set(Now + 1, 0);
    player.UpdateRegeneration();
    // When the clock's second has changed, the clock difference replaces the frame time instead of
    // adding to it: 66 + 1000, without another 33.
    EXPECT_EQ(player.regenAccumMs, 1066);
    EXPECT_FLOAT_EQ(player.health, 60.0f);
    // A clock set back counts as one frame.
    clock.Set(Now - 500, 0);
    player.UpdateRegeneration();
    EXPECT_EQ(player.regenAccumMs, 1099);
    // The stored time follows the clock backwards too. If it stayed at the later time, each call
    // would count as a single frame until the clock caught up.
    EXPECT_EQ(player.lastRegenTime, Now - 500);

    // A suspended minute heals on resume for all of it beyond the delay.
    clock.Set(Now + 60, 0);
    player.regenAccumMs = 0;
    player.lastRegenTime = Now;
    // The maximum is raised so that it does not hide the amount healed: 60 s less the 5 s delay is
    // 55 s, at 10 per second 550, on top of 10.
    player.maxHealth = 1000.0f;
    player.health = 10.0f;
    player.UpdateRegeneration();
    EXPECT_FLOAT_EQ(player.health, 560.0f);
}

TEST_F(PlayerProgressionTest, HostileClocksAndDefinitionsNeitherWrapNorHurt) {
    // A marker for the case in which the accumulated time must keep the 0 set before the call; no
    // real result is negative.
    constexpr int32_t Unchanged = -1;
    // The first two cases heal to the cap because their elapsed milliseconds are far too many for
    // 32 bits and must not wrap. A time ahead of the clock counts one frame of 16 ms. A negative
    // delay acts as zero, so one second heals 10, and a frame time that is not a number adds
    // nothing.
    const struct {
        const char* what;
        int32_t lastRegenTime;
        int32_t delay;
        float speed, frameMs;
        int32_t questLevelState;
        float healthAfter;
        int32_t accumAfter;
    } cases[] = {
        {"a save time long before the clock", std::numeric_limits<int32_t>::min(), 5000, 10.0f,
         16.0f, QuestLinker::QuestLevelNone, 100.0f, 5000},
        {"fifty years away", int32_t(Now - 50LL * 365 * 86400), 5000, 10.0f, 16.0f,
         QuestLinker::QuestLevelNone, 100.0f, 5000},
        {"a save time far ahead of the clock", std::numeric_limits<int32_t>::max(), 5000, 10.0f,
         16.0f, QuestLinker::QuestLevelNone, 50.0f, 16},
        {"no speed", Now - 60, 5000, 0.0f, 16.0f, QuestLinker::QuestLevelNone, 50.0f, 5000},
        {"a negative speed", Now - 60, 5000, -10.0f, 16.0f, QuestLinker::QuestLevelNone, 50.0f,
         5000},
        {"a negative delay", Now - 1, -300, 10.0f, 16.0f, QuestLinker::QuestLevelNone, 60.0f, 0},
        {"a frame time that is no number", Now, 5000, 10.0f,
         std::numeric_limits<float>::quiet_NaN(), QuestLinker::QuestLevelNone, 50.0f, 0},
        {"a quest level in play", Now - 60, 5000, 10.0f, 16.0f, QuestLinker::QuestLevelPlaying,
         50.0f, Unchanged},
    };
    for (const auto& c : cases) {
        def.regenDelayMs = c.delay;
        def.regenSpeed = c.speed;
        QuestLinker::questLevelState = c.questLevelState;
        player.frameMs = c.frameMs;
        player.health = 50.0f;
        player.regenAccumMs = 0;
        player.lastRegenTime = c.lastRegenTime;
        player.UpdateRegeneration();
        EXPECT_FLOAT_EQ(player.health, c.healthAfter) << c.what;
        EXPECT_EQ(player.regenAccumMs, c.accumAfter == Unchanged ? 0 : c.accumAfter) << c.what;
        // The stored time moves on even while a quest level blocks healing, so the time spent
        // there is not healed in one go afterwards.
        EXPECT_EQ(player.lastRegenTime, Now) << c.what;
    }
    QuestLinker::questLevelState = QuestLinker::QuestLevelPlaying;
    EXPECT_FALSE(player.IsRegenerating());
}

TEST_F(PlayerProgressionTest, TheTimeToFullHealthCountsTheRestOfTheDelay) {
    // The result is the delay still to run plus the missing health divided by the speed. At 1e-30
    // per second the 50 missing points take far longer than an int32_t can hold, so the result
    // saturates. Zero stands both for full health and for health that never returns.
    const struct {
        float health, speed;
        int32_t accum, ms;
    } cases[] = {
        {50.0f, 10.0f, 2000, 8000}, // 3000 ms of delay left, then 5 s of healing
        {50.0f, 10.0f, 5000, 5000},
        {100.0f, 10.0f, 5000, 0},
        // Health that never regenerates reports nothing.
        {50.0f, 0.0f, 0, 0},
        {50.0f, -1.0f, 0, 0},
        {50.0f, 1e-30f, 0, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        player.health = c.health;
        def.regenSpeed = c.speed;
        player.regenAccumMs = c.accum;
        EXPECT_EQ(player.GetMsToFullHealth(), c.ms) << c.health << " " << c.speed << " " << c.accum;
    }
}

TEST_F(PlayerProgressionTest, BoughtHealthRaisesTheMaximumOfTheLevelAndHeals) {
    controller.healthGaugeValue = 0.4f;
    player.health = 40.0f;
    player.level = 1;
    player.AddMaxHealth(25);
    EXPECT_EQ(player.maxHealthBonus, 25);
    // The first two levels give 100 + 20, and the 25 bought goes on top.
    EXPECT_FLOAT_EQ(player.maxHealth, 145.0f);
    EXPECT_FLOAT_EQ(player.health, 145.0f);
    // The gauge animation starts from the value on show, 0.4, so the bar does not jump when the
    // maximum changes.
    EXPECT_FLOAT_EQ(controller.healthGaugeStart, 0.4f);
    EXPECT_EQ(controller.healthGaugeAnimMs, 700);
    // Before the first level nothing of the table counts.
    player.level = -1;
    player.AddMaxHealth(5);
    // The bonuses add up over purchases: 25 + 5, with no level health.
    EXPECT_FLOAT_EQ(player.maxHealth, 30.0f);
    EXPECT_FLOAT_EQ(player.health, 30.0f);
    // The bonus saturates.
    player.AddMaxHealth(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(player.maxHealthBonus, std::numeric_limits<int32_t>::max());
}

TEST_F(PlayerProgressionTest, HealingStaysWithinZeroAndTheMaximum) {
    // A heal that is not a number must leave health as it was; letting it into the sum would make
    // health itself not a number.
    const struct {
        float amount, health;
    } cases[] = {{-30.0f, 70.0f},
                 {-500.0f, 0.0f},
                 {500.0f, 100.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 100.0f}};
    for (const auto& c : cases) {
        // Each case starts from full health, so the results do not build on one another.
        player.health = 100.0f;
        // The receiver's change of health is the player's heal.
        static_cast<DamageReceiver&>(player).AddHealth(c.amount);
        EXPECT_FLOAT_EQ(player.health, c.health) << c.amount;
    }
}

TEST_F(PlayerProgressionTest, OnlyWornOutfitItemsGiveTheirBonus) {
    struct Item {
        int32_t type, slot, part, owned;
        float bonus;
    };
    // An item counts only if it is an outfit, is owned, and its part is the one set for its slot.
    // The items that must not count carry 40, so a single one let through shows in the total.
    // Slots 5 and -1 have to be rejected before they index the player's parts.
    const Item items[] = {
        {ItemDef::TypeOutfit, 0, 3, 1, 10.5f}, // worn
        {ItemDef::TypeOutfit, 4, 1, 2, 5.7f},  // worn
        {ItemDef::TypeOutfit, 0, 2, 1, 40.0f}, // another hat
        {ItemDef::TypeOutfit, 2, 0, 0, 40.0f}, // none owned
        {ItemDef::TypeAmmunition, 1, 0, 1, 40.0f},
        {ItemDef::TypeOutfit, 5, 0, 1, 40.0f}, // slots the player has not
        {ItemDef::TypeOutfit, -1, 0, 1, 40.0f},
    };
    // The inventory is given raw pointers, so each definition is allocated on its own and keeps
    // its address when the vector grows.
    std::vector<std::unique_ptr<ItemDef>> defs;
    for (const Item& item : items) {
        auto& def = defs.emplace_back(std::make_unique<ItemDef>());
        def->itemType = item.type;
        def->outfitSlot = item.slot;
        def->outfitPart = item.part;
        def->bonus = item.bonus;
        inventory.AddEntry({def.get(), item.owned});
    }
    player.outfitParts[0] = 3;
    player.outfitParts[4] = 1;
    // Each addition truncates: 10 after the first, 15 after the second.
    EXPECT_EQ(player.GetOutfitBonus(), 15);
}
