// NPCs read from a level: what their template properties give them (interaction, trigger hooks
// and radii, the weapon rule) and what a spawned character of the same definition lacks.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "tests/game/ai/NpcFixture.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/game/characters/DefinitionKeySets.h"

#include <gtest/gtest.h>

using namespace character_level;

namespace {

constexpr int NpcType = 16;
constexpr int32_t NpcDefId = 10, WeaponId = 70, ProjectileId = 80;
constexpr int32_t Talker = 11, Watcher = 12, Holster = 13, Plain = 14;

class NpcLevelTest : public CharacterDefTest {
protected:
    void SetUp() override {
        CharacterDefTest::SetUp();
        level.AddType(NpcType, "npc");
        level.Add(WeaponType, WeaponId, "Revolver", FirearmKeys(ProjectileId));
        level.Add(ProjectileType, ProjectileId, "Bullet", ProjectileKeys(10.0));
        // The definition holsters its weapon and lets auto-aim pick its characters.
        level.Add(NpcDefType, NpcDefId, "Bandit",
                  NpcKeys(PlainDefinitionKeys())
                      .Int("HideWeapon", 1)
                      .Int("EnableAutoAim", 1)
                      .Links("Weapon", {WeaponId}));
    }
    void AddNpc(int32_t id, Keys keys) {
        level.Add(NpcType, id, "Bandit" + std::to_string(id), keys.Link("NPCDef", NpcDefId));
    }
};

TEST_F(NpcLevelTest, TemplatePropertiesGiveInteractionHooksRadiiAndTheWeaponRule) {
    // A talker whose weapon stays drawn although its definition holsters it.
    AddNpc(Talker, Keys()
                       .Text("OnInteract", "")
                       .Float("TriggerRadius", 3.0)
                       .Float("TriggerRadius2", 6.0)
                       .Int("hideWeaponAction", 2));
    // An "OnExit2" hook alone; the definition's weapon rule.
    AddNpc(Watcher, Keys().Text("OnExit2", "").Int("hideWeaponAction", 0));
    AddNpc(Holster, Keys().Int("hideWeaponAction", 1));
    ASSERT_TRUE(Load());
    world->FinishAllObjects();
    const struct {
        int32_t id;
        uint8_t canInteract, hasTriggerHooks;
        float radiusSq, radius2Sq;
        bool holstered;
    } cases[] = {{Talker, 1, 0, 9.0f, 36.0f, false},
                 {Watcher, 0, 1, 0.0f, 0.0f, true},
                 {Holster, 0, 0, 0.0f, 0.0f, true}};
    for (const auto& k : cases) {
        const Npc* npc = Get<Npc>(k.id);
        ASSERT_TRUE(npc) << k.id;
        EXPECT_EQ(npc->canInteract, k.canInteract) << k.id;
        EXPECT_EQ(npc->hasTriggerHooks, k.hasTriggerHooks) << k.id;
        EXPECT_FLOAT_EQ(npc->triggerRadiusSq, k.radiusSq) << k.id;
        EXPECT_FLOAT_EQ(npc->triggerRadius2Sq, k.radius2Sq) << k.id;
        EXPECT_EQ(npc->GetSlotCount(), 1) << k.id;
        EXPECT_EQ(npc->IsHolstered(), k.holstered) << k.id;
        EXPECT_EQ(npc->autoAimEnabled, 1) << k.id;
        EXPECT_TRUE(npc->fullUpdateRequested) << k.id;
        EXPECT_TRUE(npc->GetHooks()) << k.id;
    }
}

TEST_F(NpcLevelTest, ASpawnedCharacterHasNoHooksNoInteractionAndSavesNothing) {
    AddNpc(Plain, Keys());
    ASSERT_TRUE(Load());
    world->FinishAllObjects();
    Npc& spawned = Make<Npc>();
    spawned.Init(Get<NPCDef>(NpcDefId));
    EXPECT_EQ(spawned.canInteract, 0);
    EXPECT_EQ(spawned.hasTriggerHooks, 0);
    EXPECT_FALSE(spawned.GetHooks());
    int result = -1;
    EXPECT_TRUE(npc_fixture::Saved(spawned, &result).empty());
    EXPECT_EQ(result, 0);
    // The level character is saved although finishing dropped its unkept properties.
    Npc& placed = *Get<Npc>(Plain);
    ASSERT_EQ(placed.GetPropertyCount(), 0u);
    const std::vector<uint8_t> saved = npc_fixture::Saved(placed);
    ASSERT_GT(saved.size(), 3u);
    EXPECT_EQ(saved[0], 0) << "no OnInteract";
    EXPECT_EQ(saved[1], 1) << "auto-aim from the definition";
}

} // namespace
