// Souls in a level the World loads: the pool binds its slots to the level's soul definition and
// the player, a soul scatters and slows, turns sideways toward the player's aim point and curves
// in, pays one coin when it arrives and gives back its effect and ribbon; the pool holds 100.
#include "game/objects/SoulPool.h"

#include "engine/core/MemoryStream.h"
#include "engine/core/Random.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailManager.h"
#include "game/characters/Player.h"
#include "game/objects/SoulDef.h"
#include "game/quests/Inventory.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using definition_level::DefinitionLevel;
using definition_level::Keys;

constexpr int SoulDefType = 11;
constexpr int32_t TravelId = 20, ImpactId = 21, TrailId = 22, SoulDefId = 23;
constexpr int32_t StepMs = 40;

// With {} as the second point this also gives the length of a vector, which the direction check
// uses.
float Distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Each test calls Load once, after any extra level.Add, since Load turns the records into bytes.
// Members are destroyed in reverse order, so the world goes before the level and the player.
class SoulTest : public ::testing::Test {
protected:
    SoulTest() {
        level.AddType(SoulDefType, "SoulDef");
        level.Add(definition_level::EffectType, TravelId, "Glow", Keys());
        level.Add(definition_level::EffectType, ImpactId, "Burst", Keys());
        level.Add(definition_level::TrailType, TrailId, "Ribbon", Keys());
        // A fixed seed makes the random scatter the same in each run.
        RandomSeed(11);
    }
    // The body runs before any member is destroyed, so the world lets go of the player while he
    // still exists.
    ~SoulTest() override { world.SetPlayer(nullptr); }

    // The level with the soul definition under the name given (none for an empty name).
    SoulPool& Load(const std::string& defName = "SoulDef") {
        if (!defName.empty()) {
            Keys keys;
            // The links name the ids that the constructor added to the level, so they can resolve
            // within the same load.
            keys.Link("TravelEffect", TravelId)
                .Link("ImpactEffect", ImpactId)
                .Link("TrailData", TrailId)
                .Float("TrailWidth", 0.25)
                .Text("CollectSoundLabel", "sfx_soul_collect")
                .Text("TravelSoundLabel", "sfx_soul_travel");
            level.Add(SoulDefType, SoulDefId, defName, keys);
        }
        RegisterBuiltinObjectClasses();
        // The stream reads from this buffer, so it has to stay alive through the load.
        const std::vector<uint8_t> bytes = level.Bytes();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("levels/w.bquarn"));
        EXPECT_TRUE(world.Load(stream));
        world.Init();
        player.SetTransform(Vec3{}, Quat(), Vec3{1, 1, 1});
        // The player is set before the level's init steps run, and by the time Load returns the
        // pool's slots have him as their target.
        world.SetPlayer(&player);
        while (!world.InitLevelStep()) {
        }
        while (!world.FinishLevelStep()) {
        }
        return *SoulPool::GetInstance();
    }
    // The player's aim point: 1.3 above his position, without a model.
    Vec3 Goal() const { return player.GetTargetPoint(); }
    int32_t Coins() const { return Inventory::GetInstance()->GetCoins(); }

    Player player;
    DefinitionLevel level;
    World world;
};

TEST_F(SoulTest, TheDefinitionResolvesItsLinksAndThePoolBindsItWithThePlayer) {
    SoulPool& pool = Load();
    const auto* def = definition_level::Find<SoulDef>(world, SoulDefId);
    ASSERT_NE(def, nullptr);
    EXPECT_NE(def->travelEffect, nullptr);
    EXPECT_NE(def->impactEffect, nullptr);
    EXPECT_NE(def->trail, nullptr);
    EXPECT_FLOAT_EQ(def->trailWidth, 0.25f);
    EXPECT_EQ(def->travelSound, PooledString("sfx_soul_travel"));
    EXPECT_EQ(def->collectSound, PooledString("sfx_soul_collect"));
    // The first and last slots stand for the whole pool.
    for (size_t i : {size_t(0), SoulPool::SlotCount - 1}) {
        EXPECT_EQ(pool.GetSlot(i).soulTemplate, def);
        EXPECT_EQ(pool.GetSlot(i).target, static_cast<const AimTarget*>(&player));
        EXPECT_FALSE(pool.GetSlot(i).active);
    }
}

TEST_F(SoulTest, ASoulSlowsTurnsSidewaysCurvesInAndPaysOneCoin) {
    SoulPool& pool = Load();
    const Vec3 goal = Goal();
    // The start differs from the goal in x alone, so the distances below can be worked out on one
    // axis.
    ASSERT_TRUE(pool.Spawn({goal.x + 10.0f, goal.y, goal.z}));
    Soul& soul = pool.GetSlot(0);
    EXPECT_TRUE(soul.active);
    EXPECT_EQ(soul.state, Soul::StateScattering);
    EXPECT_GE(soul.speed, 10.0f);
    EXPECT_LT(soul.speed, 20.0f);
    EXPECT_NEAR(Distance(soul.direction, {}), 1.0f, 1e-5f);
    EXPECT_GE(soul.direction.z, 0.0f);
    EXPECT_NE(soul.effect, nullptr);
    EXPECT_NE(soul.trail, nullptr);
    EXPECT_EQ(soul.sound.GetLabel(), PooledString("sfx_soul_travel"));

    // Straight away from the player at speed 10: 1.2 less per 40 ms step.
    soul.speed = 10.0f;
    soul.direction = soul.heading = {1.0f, 0.0f, 0.0f};
    for (float expected : {8.8f, 7.6f, 6.4f, 5.2f, 4.0f}) {
        pool.UpdateAll(StepMs);
        EXPECT_EQ(soul.state, Soul::StateScattering);
        EXPECT_NEAR(soul.speed, expected, 1e-4f);
    }
    // 2.8 is below 3 while still moving, 11.28 units out: homing starts, at a standstill,
    // sideways to the line toward the player.
    pool.UpdateAll(StepMs);
    EXPECT_EQ(soul.state, Soul::StateHoming);
    EXPECT_EQ(soul.speed, 0.0f);
    // The five scatter steps cover (8.8 + 7.6 + 6.4 + 5.2 + 4.0) * 0.04 = 1.28 units. So the speed
    // drops before the move, and the sixth step, which switches to homing, does not move the soul.
    EXPECT_NEAR(soul.position.x - goal.x, 11.28f, 1e-3f);
    // The player lies along -x, so a heading of +y is at a right angle to the line toward him.
    EXPECT_NEAR(soul.heading.x, 0.0f, 1e-6f);
    EXPECT_NEAR(soul.heading.y, 1.0f, 1e-6f);
    EXPECT_EQ(soul.trail->GetPointCount() > 0, true);

    int steps = 0;
    // The limit of 1000 steps, 40 seconds of flight, keeps a soul that never arrives from hanging
    // the test.
    while (soul.active && steps < 1000) {
        const float before = Distance(soul.position, goal);
        pool.UpdateAll(StepMs);
        ++steps;
        // A soul still active after a step must have begun it at the collect distance or farther,
        // because arrival is tested before the move.
        if (soul.active) {
            EXPECT_GE(before, Soul::CollectDistance);
        }
    }
    ASSERT_FALSE(soul.active);
    EXPECT_EQ(soul.state, Soul::StateCollected);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(soul.effect, nullptr);
    EXPECT_EQ(soul.trail, nullptr);
    EXPECT_EQ(soul.sound.GetLabel(), PooledString("sfx_soul_collect"));
    // Paid once: a collected slot stays out of the update.
    for (int i = 0; i < 10; ++i) pool.UpdateAll(StepMs);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(pool.GetActiveCount(), 0u);
}

TEST_F(SoulTest, AHomingSoulReachesTopSpeedAfterAbout1333Ms) {
    SoulPool& pool = Load();
    const Vec3 goal = Goal();
    ASSERT_TRUE(pool.Spawn({goal.x + 1000.0f, goal.y, goal.z}));
    Soul& soul = pool.GetSlot(0);
    // Setting the state by hand skips the scatter. From 1000 units out the soul cannot arrive
    // during the 35 steps, which cover less than 28 units.
    soul.state = Soul::StateHoming;
    soul.speed = 0.0f;
    // Homing gains 0.6 per step, so 33 steps (1320 ms) give 19.8. The 34th ends at 1360 ms, past
    // the 1333 ms mark, and is cut to exactly the top speed, hence the exact comparison.
    for (int i = 0; i < 33; ++i) pool.UpdateAll(StepMs);
    EXPECT_NEAR(soul.speed, 19.8f, 1e-3f);
    pool.UpdateAll(StepMs);
    EXPECT_EQ(soul.speed, Soul::TopSpeed);
    pool.UpdateAll(StepMs);
    EXPECT_EQ(soul.speed, Soul::TopSpeed);
}

TEST_F(SoulTest, ASoulIsCollectedOnTheFirstStepThatBeginsWithinHalfAUnit) {
    SoulPool& pool = Load();
    const Vec3 goal = Goal();
    const struct {
        float offset;
        bool collected;
    } cases[] = {{0.49f, true}, {0.51f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.offset);
        ASSERT_TRUE(pool.Spawn({goal.x + c.offset, goal.y, goal.z}));
        Soul& soul = pool.GetSlot(0);
        soul.state = Soul::StateHoming;
        // Moving away, so that only the distance at the start of the step counts.
        soul.speed = 20.0f;
        soul.heading = {1.0f, 0.0f, 0.0f};
        // Both cases share one inventory, so the coins are compared with the count before the
        // step.
        const int32_t coins = Coins();
        pool.UpdateAll(StepMs);
        EXPECT_EQ(!soul.active, c.collected);
        EXPECT_EQ(Coins(), coins + (c.collected ? 1 : 0));
        // Frees the slot if the soul was not collected, as each case expects its spawn in slot 0.
        soul.SetActive(false);
    }
}

TEST_F(SoulTest, TheHundredAndFirstSoulIsIgnoredAndACollectedSlotIsUsedAgain) {
    SoulPool& pool = Load();
    for (size_t i = 0; i < SoulPool::SlotCount; ++i) ASSERT_TRUE(pool.Spawn({50.0f, 0, 0}));
    EXPECT_EQ(pool.GetActiveCount(), SoulPool::SlotCount);
    // The trail manager has 32 ribbons: the others fly without one.
    EXPECT_EQ(TrailManager::GetInstance()->GetTakenCount(), TrailManager::SlotCount);
    // The last slot spawns after the ribbons have run out, so it shows that a soul is still
    // accepted without one.
    EXPECT_EQ(pool.GetSlot(SoulPool::SlotCount - 1).trail, nullptr);
    EXPECT_FALSE(pool.Spawn({50.0f, 0, 0}));
    EXPECT_EQ(pool.GetActiveCount(), SoulPool::SlotCount);

    // Collecting by hand pays the coin without a flight and leaves slot 7 as the one free slot, so
    // the next spawn has to land there.
    pool.GetSlot(7).Collect();
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(pool.GetActiveCount(), SoulPool::SlotCount - 1);
    ASSERT_TRUE(pool.Spawn({1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(pool.GetSlot(7).active);
    // The earlier spawn had y = 0, so 2 shows that the reused slot took the new position.
    EXPECT_EQ(pool.GetSlot(7).position.y, 2.0f);
}

TEST_F(SoulTest, WithoutADefinitionNoSoulSpawns) {
    // The level does hold a definition of the right type, but under a name the pool does not look
    // for.
    SoulPool& pool = Load("OtherName");
    EXPECT_EQ(pool.GetSlot(0).soulTemplate, nullptr);
    EXPECT_FALSE(pool.Spawn({1.0f, 0, 0}));
    EXPECT_EQ(pool.GetActiveCount(), 0u);
}

TEST_F(SoulTest, AnObjectNamedSoulDefOfAnotherTypeIsNoDefinition) {
    // The id is free for this object because Load with an empty name adds no definition of its
    // own.
    level.Add(definition_level::EffectType, SoulDefId, "SoulDef", Keys());
    SoulPool& pool = Load("");
    EXPECT_EQ(pool.GetSlot(0).soulTemplate, nullptr);
    EXPECT_FALSE(pool.Spawn({1.0f, 0, 0}));
}

TEST_F(SoulTest, ASoulWithoutATargetSkipsItsFlight) {
    SoulPool& pool = Load();
    ASSERT_TRUE(pool.Spawn({3.0f, 0, 0}));
    Soul& soul = pool.GetSlot(0);
    soul.target = nullptr;
    const Vec3 at = soul.position;
    // A scatter starts below 20 and loses 1.2 per step, so it would fall under 3 within 15 steps.
    // Still scattering after 50 shows that the slowing is skipped along with the movement.
    for (int i = 0; i < 50; ++i) pool.UpdateAll(StepMs);
    EXPECT_EQ(soul.position.x, at.x);
    EXPECT_EQ(soul.state, Soul::StateScattering);
    EXPECT_EQ(Coins(), 0);
}

} // namespace
