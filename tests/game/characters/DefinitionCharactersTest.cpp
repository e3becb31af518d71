// Characters of a level made from NPC, player and vehicle definitions: each takes the maximum
// health its definition's own rule gives and its weapons, also when every key of the
// definitions is missing.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/game/characters/DefinitionKeySets.h"

#include <gtest/gtest.h>

using namespace character_level;

namespace {

// Type numbers and object ids are two separate sets. SetUp ties each type number to a class name,
// and the ids are what links between objects refer to.
constexpr int NpcType = 16, PlayerType = 17, VehicleType = 18;
constexpr int32_t NpcDefId = 10, PlayerDefId = 20, VehicleDefId = 30, NpcId = 11, PlayerId = 21,
                  VehicleId = 31, WeaponId = 70, ProjectileId = 80;

class DefinitionCharactersTest : public CharacterDefTest {
protected:
    void SetUp() override {
        CharacterDefTest::SetUp();
        // The types must be known before a test adds objects of them, so they are registered here
        // on top of those the base fixture brings.
        level.AddType(NpcType, "npc");
        level.AddType(PlayerType, "player");
        level.AddType(VehicleType, "vehicle");
    }
    // The three definitions and one character of each linking its own.
    void AddLevel(const Keys& npc, const Keys& player, const Keys& vehicle) {
        level.Add(NpcDefType, NpcDefId, "Bandit", npc);
        level.Add(PlayerDefType, PlayerDefId, "Hero", player);
        level.Add(VehicleDefType, VehicleDefId, "Horse", vehicle);
        // An empty set that is copied for each character, so no character carries the link of
        // another.
        Keys link;
        level.Add(NpcType, NpcId, "Bandit1", Keys(link).Link("NPCDef", NpcDefId));
        level.Add(PlayerType, PlayerId, "Player", Keys(link).Link("PlayerDef", PlayerDefId));
        level.Add(VehicleType, VehicleId, "Horse1", Keys(link).Link("VehicleDef", VehicleDefId));
    }
};

} // namespace

// The NPC multiplies: 80 * 2.0 = 160, as StartLevel and EndLevel are both 0. The player ignores
// its Health of 400 and takes the first row of its level table, 120. The vehicle takes its 250 as
// it stands.
TEST_F(DefinitionCharactersTest, EachCharacterTakesTheHealthOfItsDefinitionsRule) {
    Keys npc = NpcKeys(PlainDefinitionKeys()), vehicle = VehicleKeys(PlainDefinitionKeys());
    Keys player =
        PlayerKeys(PlainDefinitionKeys(), PlainType, {{1000, 10, 120.0}, {2000, 5, 30.0}});
    level.Add(WeaponType, WeaponId, "Revolver", FirearmKeys(ProjectileId));
    level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
    // The NPC's ramp has no length: at level index 0 its full factor applies.
    AddLevel(npc.Float("Health", 80).Float("healthMult", 2.0).Links("Weapon", {WeaponId}),
             player.Float("Health", 400).Links("Weapon", {WeaponId, WeaponId}),
             vehicle.Float("Health", 250).Links("Weapon", {WeaponId}));
    ASSERT_TRUE(Load());
    // Health and weapon slots are read only after the objects are finished, not straight after
    // loading.
    world->FinishAllObjects();
    EXPECT_FLOAT_EQ(Get<Npc>(NpcId)->maxHealth, 160.0f);
    EXPECT_FLOAT_EQ(Get<Player>(PlayerId)->maxHealth, 120.0f);
    EXPECT_FLOAT_EQ(Get<Vehicle>(VehicleId)->maxHealth, 250.0f);
    EXPECT_EQ(Get<Npc>(NpcId)->GetSlotCount(), 1);
    // The same weapon listed twice fills two slots, while a vehicle gets none even though its
    // definition lists one.
    EXPECT_EQ(Get<Player>(PlayerId)->GetSlotCount(), 2);
    EXPECT_EQ(Get<Vehicle>(VehicleId)->GetSlotCount(), 0);
}

// The characters still link their definitions; only the definitions are bare. Missing numbers must
// read as zero and missing lists as empty, without the definition itself being lost.
TEST_F(DefinitionCharactersTest, DefinitionsWithoutKeysMakeCharactersCleanly) {
    AddLevel(Keys(), Keys(), Keys());
    ASSERT_TRUE(Load());
    world->FinishAllObjects();
    for (int32_t id : {NpcId, PlayerId, VehicleId}) {
        const Actor* character = Get<Actor>(id);
        ASSERT_NE(character, nullptr) << id;
        EXPECT_NE(character->GetDefinition(), nullptr) << id;
        EXPECT_FLOAT_EQ(character->maxHealth, 0.0f) << id;
        EXPECT_EQ(character->GetSlotCount(), 0) << id;
    }
    // A few frames run the characters with zero health and no weapons, where a division by a
    // missing value or an absent weapon would show.
    for (int i = 0; i < 5; ++i) world->Update(true);
}
