// The rules NPC and player definitions share: the checked relation table, the level-scaling
// ramp and the bounded level table.
#include "game/characters/LevelScaling.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerLevelTable.h"
#include "game/characters/RelationTable.h"
#include "tests/game/characters/CharacterDefFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace character_level;

// Between start and end the result climbs from 1 to the factor in proportion to the level: level 4
// in 2..6 is halfway, so factor 3 gives 1 + 0.5 * 2 = 2. A factor below 1 falls the same way:
// level 3 is a quarter along, so 0.5 gives 1 - 0.25 * 0.5 = 0.875. In the widest case, end minus
// start is 2^32 - 1, which does not fit an int32_t.
TEST(LevelScalingTest, TheRampRunsFromStartToEndAndAnEmptyRampIsAStep) {
    const struct {
        int32_t level, start, end;
        float factor, expected;
    } cases[] = {
        {4, 2, 6, 3.0f, 2.0f},
        {1, 2, 6, 3.0f, 1.0f},
        {7, 2, 6, 3.0f, 3.0f},
        {2, 2, 6, 3.0f, 1.0f},
        {6, 2, 6, 3.0f, 3.0f},
        {3, 2, 6, 0.5f, 0.875f},
        // Start equal to end, or above it: 1 below the start, the full factor from it on.
        {4, 4, 4, 3.0f, 3.0f},
        {3, 4, 4, 3.0f, 1.0f},
        {5, 4, 4, 3.0f, 3.0f},
        {5, 6, 2, 3.0f, 1.0f},
        {6, 6, 2, 3.0f, 3.0f},
        // A ramp wider than the int range stays defined: halfway gives half the factor's rise.
        {0, INT32_MIN, INT32_MAX, 3.0f, 2.0f},
    };
    for (const auto& k : cases)
        EXPECT_FLOAT_EQ(LevelScalingFactor(k.level, k.start, k.end, k.factor), k.expected)
            << k.level << " in " << k.start << ".." << k.end;
}

TEST_F(CharacterDefTest, RelationsMarkEveryListedDefinitionAndReadZeroBeyondTheTable) {
    // Definitions 1 and 3 surround a deco; definition 5 is made after the table is sized.
    level.Add(NpcDefType, 1, "Wolf", Keys().Links("Preys", {2, 4, 999, 3}).Links("Empty", {}));
    level.Add(NpcDefType, 2, "Deer", Keys());
    // The wolf's list also names this weapon, which is no character definition, and 999, which is
    // no object of this level; neither may stop the marking of the entries around it, such as 4
    // after 999.
    level.Add(WeaponType, 3, "Rifle", Keys());
    level.Add(NpcDefType, 4, "Rabbit", Keys());
    ASSERT_TRUE(Load());
    const NPCDef* wolf = Get<NPCDef>(1);
    const int32_t deer = Get<NPCDef>(2)->GetDefinitionIndex();
    const int32_t rabbit = Get<NPCDef>(4)->GetDefinitionIndex();
    RelationTable table;
    // Sized to the rabbit's own index, the table ends just before it, so marking the rabbit must
    // grow it by one.
    table.Reset(rabbit);
    table.MarkFromList(*wolf, PooledString("Preys"), RelationTable::Preys);
    // An empty list and a missing key both mark nothing; the FriendFire check on the deer below
    // would show a stray mark.
    table.MarkFromList(*wolf, PooledString("Empty"), RelationTable::FriendFire);
    table.MarkFromList(*wolf, PooledString("Missing"), RelationTable::FriendFire);
    EXPECT_EQ(table.Get(deer), RelationTable::Preys);
    // The later definition grew the table; the wolf itself is no prey.
    EXPECT_EQ(table.Get(rabbit), RelationTable::Preys);
    EXPECT_EQ(table.Get(wolf->GetDefinitionIndex()), 0);
    EXPECT_EQ(table.GetSize(), rabbit + 1);
    for (int32_t outside : {-1, rabbit + 1, 1000, INT32_MAX, INT32_MIN})
        EXPECT_EQ(table.Get(outside), 0) << outside;
    // One bit of the mask is enough: the deer has Preys but not JoinAttack.
    EXPECT_TRUE(table.Has(deer, RelationTable::Preys | RelationTable::JoinAttack));
    EXPECT_FALSE(table.Has(deer, RelationTable::FriendFire));
    // A negative index is ignored rather than growing the table, and a negative size below counts
    // as zero.
    table.Mark(-5, RelationTable::JoinAttack);
    EXPECT_EQ(table.GetSize(), rabbit + 1);
    table.Reset(-3);
    EXPECT_EQ(table.GetSize(), 0);
}

// Energy and health are gains added up row by row, while experience is taken as written. Level 1
// therefore has energy 10 + 5 = 15 and health 100 + 20 = 120, but experience 250, not 350. Levels
// past the last row read the last one, and negative levels read the first.
TEST_F(CharacterDefTest, TheLevelTableSumsItsStepsAndStaysWithinItsLength) {
    auto Entry = [](int32_t experience, int32_t energy, double health) {
        Keys entry;
        return entry.Int("experience", experience).Int("energy", energy).Float("health", health);
    };
    level.Add(PlainType, 1, "Levels",
              Keys().Embedded("Levels", PlainType,
                              {Entry(100, 10, 100.0), Entry(250, 5, 20.0), Entry(600, 5, 30.0)}));
    level.Add(PlainType, 2, "NoLevels", Keys().Raw("Levels", "object", "[]"));
    ASSERT_TRUE(Load());
    PlayerLevelTable table;
    table.Read(Get<Entity>(1)->FindProperty("Levels"));
    ASSERT_EQ(table.GetCount(), 3);
    const struct {
        int32_t level, experience, energy;
        float health;
    } cases[] = {
        {0, 100, 10, 100.0f}, {1, 250, 15, 120.0f},         {2, 600, 20, 150.0f},
        {3, 600, 20, 150.0f}, {INT32_MAX, 600, 20, 150.0f}, {-1, 100, 10, 100.0f},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(table.GetExperience(k.level), k.experience) << k.level;
        EXPECT_EQ(table.GetMaxEnergy(k.level), k.energy) << k.level;
        EXPECT_FLOAT_EQ(table.GetMaxHealth(k.level), k.health) << k.level;
    }
    const EntityProperty* empty = Get<Entity>(2)->FindProperty("Levels");
    // The table still holds three rows when the empty property is read, so Read must drop old rows
    // before it looks for new ones. Every query on the empty table then gives zero, level 0
    // included.
    for (const EntityProperty* none : {empty, static_cast<const EntityProperty*>(nullptr)}) {
        table.Read(none);
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(table.GetExperience(0), 0);
        EXPECT_EQ(table.GetMaxEnergy(5), 0);
        EXPECT_FLOAT_EQ(table.GetMaxHealth(0), 0.0f);
    }
}
