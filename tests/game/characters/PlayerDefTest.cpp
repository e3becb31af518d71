// Player definitions read from levels written at run time: the sounds and thresholds, the level
// table with its summed energy and health, and what a definition without the table gives.
#include "game/characters/PlayerDef.h"
#include "game/combat/WeaponDef.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/game/characters/DefinitionKeySets.h"

#include <gtest/gtest.h>

using namespace character_level;

namespace {

// DecoId names an object that exists but is no weapon, for the test of bad weapon links.
constexpr int32_t PlayerDefId = 20, WeaponId = 70, SecondWeaponId = 71, ProjectileId = 80,
                  DecoId = 40;

// Fills a level with two weapons, their projectile and a plain object. A test adds the player
// definition with its own keys, loads the level and reads the result back by id.
class PlayerDefTest : public CharacterDefTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before this one adds its objects.
        CharacterDefTest::SetUp();
        level.Add(WeaponType, WeaponId, "Revolver", FirearmKeys(ProjectileId));
        level.Add(WeaponType, SecondWeaponId, "Rifle", FirearmKeys(ProjectileId));
        level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
        level.Add(ObjectType, DecoId, "Rock", Keys());
    }
    // Adds the definition before loading, as the loaded world is built from what the level holds
    // by then. A failed load is only noted here, since a function that returns a value cannot use
    // the fatal check, so callers test the pointer for null.
    PlayerDef* LoadPlayer(const Keys& keys) {
        level.Add(PlayerDefType, PlayerDefId, "Hero", keys);
        EXPECT_TRUE(Load());
        return Get<PlayerDef>(PlayerDefId);
    }
};

} // namespace

TEST_F(PlayerDefTest, StoresItsKeysAndTheLevelTable) {
    // Each level is given as experience, added energy and added health. The health values are
    // steps, not totals.
    Keys keys = PlayerKeys(PlainDefinitionKeys(), PlainType,
                           {{1000, 10, 100.0}, {2500, 5, 20.0}, {5000, 5, 30.5}});
    keys.Int("DamageScreenStart", 40)
        .Int("RegenDelay", 3000)
        .Float("RegenSpeed", 12.5)
        .Int("npcGender", 1)
        .Int("BigHurtPercent", 25)
        .Text("DeadSound", "player_dead")
        .Int("MaxIdleSoundTime", 9000)
        .Float("Health", 400)
        .Link("WeaponDefault", WeaponId)
        .Links("Weapon", {WeaponId, SecondWeaponId});
    const PlayerDef* player = LoadPlayer(keys);
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetTypeName()->c_str(), "PlayerDef");
    EXPECT_EQ(player->damageScreenStart, 40);
    EXPECT_EQ(player->regenDelayMs, 3000);
    EXPECT_FLOAT_EQ(player->regenSpeed, 12.5f);
    EXPECT_EQ(player->GetGender(), 1);
    EXPECT_EQ(player->bigHurtPercent, 25);
    EXPECT_STREQ(player->deadSound.c_str(), "player_dead");
    EXPECT_EQ(player->maxIdleSoundTime, 9000);
    // The link resolves to the very object loaded for the weapon's id, not to a copy.
    EXPECT_EQ(player->defaultWeapon, Get<WeaponDef>(WeaponId));
    EXPECT_EQ(player->GetWeaponCount(), 2);
    // The first level's health, whatever "Health" says.
    EXPECT_FLOAT_EQ(player->GetMaxHealth(), 100.0f);
    ASSERT_EQ(player->levels.GetCount(), 3);
    // Steps summed up to the level.
    const struct {
        int32_t level;
        int32_t energy;
        float health;
        int32_t experience;
    } cases[] = {{0, 10, 100.0f, 1000},
                 {1, 15, 120.0f, 2500},
                 {2, 20, 150.5f, 5000},
                 {7, 20, 150.5f, 5000},
                 {-1, 10, 100.0f, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(player->levels.GetMaxEnergy(c.level), c.energy) << c.level;
        EXPECT_FLOAT_EQ(player->levels.GetMaxHealth(c.level), c.health) << c.level;
        EXPECT_EQ(player->levels.GetExperience(c.level), c.experience) << c.level;
    }
}

// "WeaponDefault" naming no weapon leaves it null and the rest of the definition loads.
TEST_F(PlayerDefTest, ADefaultWeaponThatNamesNoWeaponIsNull) {
    // Three ways to miss: id 0, an id the level does not contain, and one that belongs to an
    // object of another type.
    for (int32_t id : {0, 999, DecoId}) {
        SCOPED_TRACE(id);
        // A fresh copy for each id, or the player definition would be added again under the same
        // id. Loading into its own world keeps the passes apart as well.
        DefinitionLevel one = level;
        Keys keys = PlayerKeys(PlainDefinitionKeys(), PlainType, {{100, 10, 80.0}});
        one.Add(PlayerDefType, PlayerDefId, "Hero",
                keys.Link("WeaponDefault", id).Links("Weapon", {SecondWeaponId}));
        World other;
        ASSERT_TRUE(one.LoadInto(other));
        const PlayerDef* player = Find<PlayerDef>(other, PlayerDefId);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->defaultWeapon, nullptr);
        // The bad default does not cost the player the weapon list, which is linked separately.
        EXPECT_EQ(player->GetWeaponCount(), 1);
    }
}

// Without "Levels", or with an entry that is no object, the table reads as empty or zero.
TEST_F(PlayerDefTest, AMissingLevelTableGivesZeros) {
    Keys keys = PlayerKeys(PlainDefinitionKeys(), PlainType, {});
    // Removes the key itself, which differs from a table that is present but empty.
    const PlayerDef* player = LoadPlayer(keys.Erase("Levels"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->levels.GetCount(), 0);
    EXPECT_FLOAT_EQ(player->GetMaxHealth(), 0.0f);
    // There is no last level to fall back on here, so a lookup of level 3 has to give zero and not
    // read from the empty table.
    EXPECT_EQ(player->levels.GetMaxEnergy(3), 0);
    EXPECT_FLOAT_EQ(player->levels.GetMaxHealth(3), 0.0f);
    EXPECT_EQ(player->levels.GetExperience(0), 0);
}
