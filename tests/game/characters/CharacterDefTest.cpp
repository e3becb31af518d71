// Character definitions read from levels written at run time: every key stored, what a missing
// key keeps, the choice between a template and the definition's own model, the impact mask, the
// weapon list, loot copies, random state sounds, body parts, and what applying a definition
// gives a character (model, materials, scale, LOD cut-off, animation settings).
#include "game/characters/CharacterDef.h"
#include "engine/core/TextTable.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/MaterialDef.h"
#include "game/quests/ItemLoot.h"
#include "platform/AndroidLog.h"
#include "scene/animation/AnimationPlayer.h"
#include "tests/game/characters/BodyPartKeys.h"
#include "tests/game/characters/CharacterDefFixture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/StreamWriter.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace character_level;

namespace {

// Missing is an id that no level here adds, so a link to it resolves to null. Tests that number
// their definitions count up from DefId and must stay below TemplateId: the longest table, with
// ten cases, ends at 109.
constexpr int32_t DefId = 100, TemplateId = 200, EffectId = 40, SoundsId = 50, ItemId = 61,
                  MaterialA = 30, MaterialB = 31, ShadowMaterialId = 32, RifleId = 70, KnifeId = 71,
                  Missing = 999;

// Builds one random state sound. The action is written under the key the caller names, because
// which key is read depends on the state type; an empty actionKey leaves the action out.
Keys SoundEntry(int32_t stateType, const std::string& actionKey, int32_t action,
                const std::string& machine, const std::string& state) {
    Keys entry;
    entry.Text("soundEventLabel", "grunt")
        .Int("minTime", 500)
        .Int("maxTime", 1500)
        .Int("repeat", 1)
        .Int("triggerType", 7)
        .Int("StateType", stateType)
        .Raw("State", "labels", "[[\"" + machine + "\", \"" + state + "\"]]");
    if (!actionKey.empty()) entry.Int(actionKey, action);
    return entry;
}

// A chance is stored with the entry itself, so it can be checked even where the item link resolves
// to nothing.
Keys Loot(int32_t item, double chance) {
    Keys entry;
    return entry.Link("Item", item).Float("Chance", chance);
}

// Counts captured lines that contain the text, a line with several matches counting once. The
// capture can already hold lines from before the call, so a test compares the counts before and
// after its own work.
size_t LinesWith(const std::string& text) {
    size_t count = 0;
    for (const AndroidLogLine& line : AndroidLogCapture())
        count += line.text.find(text) != std::string::npos;
    return count;
}

} // namespace

TEST_F(CharacterDefTest, EveryKeyIsStoredConvertedAndLinksResolve) {
    // Some keys below are already set by PlainDefinitionKeys, and the checks expect the second
    // value: UseMultiMaterials goes from 0 to 1, and Materials from a single empty link to a list
    // of three.
    Keys keys = PlainDefinitionKeys();
    keys.Int("UseMultiMaterials", 1)
        .Links("Materials", {MaterialA, Missing, MaterialB})
        .Text("Shadow", "hero_shadow.zor")
        .Link("ShadowMaterial", ShadowMaterialId)
        .Enums("nameTextID", {{0, "NAME_A"}, {0, "NAME_B"}})
        .Float("WalkSpeedMod", 0.5)
        .Float("RunSpeed", 4.0)
        .Float("TurnSpeed", 90.0)
        .Int("isInvulnerable", 1)
        .Int("hideOnDie", 1)
        .Link("hideOnDieEffect", EffectId)
        .Int("replaceModelByEffect", 1)
        .Link("WalkEffectSand", EffectId)
        .Link("RunEffectIce", Missing)
        .Link("LandEffectGravel", EffectId)
        .Link("randomStateSoundsDef", SoundsId)
        .Embedded("itemsLoot", LootType, {Loot(ItemId, 25.0), Loot(Missing, 50.0)})
        .Embedded("items", LootType, {Loot(ItemId, 99.0)})
        .Links("Weapon", {RifleId, Missing, KnifeId});
    level.Add(NpcDefType, DefId, "Outlaw", keys);
    level.Add(MaterialType, MaterialA, "MatA", Keys());
    level.Add(MaterialType, MaterialB, "MatB", Keys());
    level.Add(MaterialType, ShadowMaterialId, "MatShadow", Keys());
    level.Add(EffectType, EffectId, "Dust", Keys());
    level.Add(PlainType, ItemId, "Whisky", Keys());
    level.Add(WeaponType, RifleId, "Rifle", Keys());
    level.Add(WeaponType, KnifeId, "Knife", Keys());
    Keys sounds;
    // Four entries for four outcomes of the state lookup: a state that exists, an empty label, an
    // unknown machine and an unknown state. Each has a nonzero action, so an action that is not
    // read differs from one that is.
    sounds.Embedded("randomStateSounds", PlainType,
                    {SoundEntry(1, "StateActionCover", 7, "character", "Death"),
                     SoundEntry(3, "StateActionNavigation", 5, "character", ""),
                     SoundEntry(10, "StateActionHurt", 4, "nomachine", "Idle"),
                     SoundEntry(0, "StateActionNavigation", 2, "character", "Missing")});
    level.Add(PlainType, SoundsId, "Sounds", sounds);
    ASSERT_TRUE(Load());
    const NPCDef* def = Get<NPCDef>(DefId);
    ASSERT_NE(def, nullptr);

    EXPECT_EQ(def->npcTemplate, nullptr);
    EXPECT_STREQ(def->modelName.c_str(), "hero.zor");
    // Every list position holds its link, null where the id names no object.
    ASSERT_EQ(def->materials.size(), 3u);
    EXPECT_EQ(def->materials[0], Get<MaterialDef>(MaterialA));
    EXPECT_EQ(def->materials[1], nullptr);
    EXPECT_EQ(def->materials[2], Get<MaterialDef>(MaterialB));
    EXPECT_STREQ(def->shadowName.c_str(), "hero_shadow.zor");
    EXPECT_EQ(def->shadowMaterial, Get<Entity>(ShadowMaterialId));
    EXPECT_EQ(def->animationSpeedPercent, 100);
    EXPECT_FALSE(def->animationLoop);
    EXPECT_FLOAT_EQ(def->mass, 2.0f);
    EXPECT_FLOAT_EQ(def->collisionVolumeScale.y, 1.0f);
    EXPECT_STREQ(def->stateMachineName.c_str(), "character");
    EXPECT_STREQ(def->initialStateLabel.c_str(), "Walk");
    EXPECT_FLOAT_EQ(def->maxHealth, 80.0f);
    // ImpactMaterial 2 sets bit 2 + 1, so the mask is 1 << 3 = 0x8.
    EXPECT_EQ(def->impactMask, 0x8u);
    // Without a text table every name is -1, but each value has its entry.
    EXPECT_EQ(def->nameTextIds, (std::vector<int32_t>{-1, -1}));
    EXPECT_FLOAT_EQ(def->walkSpeedFactor, 0.5f);
    EXPECT_FLOAT_EQ(def->runSpeed, 4.0f);
    EXPECT_FLOAT_EQ(def->turnSpeed, 90.0f);
    EXPECT_TRUE(def->isInvulnerable);
    EXPECT_TRUE(def->hideOnDie);
    EXPECT_TRUE(def->replaceModelByEffect);
    EXPECT_EQ(def->hideOnDieEffect, Get<Entity>(EffectId));
    // The surface named in the key selects the slot, here Sand 0, Ice 8 and Gravel 10, and walk,
    // run and land have separate arrays. That is why walkEffects[10] must stay null although
    // LandEffectGravel filled landEffects[10].
    EXPECT_EQ(def->walkEffects[0], Get<Entity>(EffectId));
    EXPECT_EQ(def->runEffects[8], nullptr);
    EXPECT_EQ(def->landEffects[10], Get<Entity>(EffectId));
    EXPECT_EQ(def->walkEffects[10], nullptr);

    // Only "itemsLoot": copies owned by the definition, with item and chance.
    ASSERT_EQ(def->loot.size(), 2u);
    // A link that resolves to nothing keeps its loot entry, with a null item and its chance of 50.
    // Materials keep such gaps as well, but the weapon list stops at one.
    EXPECT_EQ(def->loot[0]->item, Get<Entity>(ItemId));
    EXPECT_FLOAT_EQ(def->loot[0]->chance, 25.0f);
    EXPECT_EQ(def->loot[1]->item, nullptr);
    EXPECT_FLOAT_EQ(def->loot[1]->chance, 50.0f);
    EXPECT_NE(def->loot[0].get(), def->FindProperty("itemsLoot")->GetObject(0));

    // The second link names nothing: the list ends there though the third is a weapon.
    EXPECT_EQ(def->GetWeaponCount(), 1);
    EXPECT_EQ(def->GetWeapon(0), Get<WeaponDef>(RifleId));
    // Indices outside the list, here one past the end and one below zero, give null rather than an
    // element.
    EXPECT_EQ(def->GetWeapon(1), nullptr);
    EXPECT_EQ(def->GetWeapon(-1), nullptr);

    ASSERT_EQ(def->randomStateSounds.size(), 4u);
    const RandomStateSound& cover = def->randomStateSounds[0];
    EXPECT_STREQ(cover.label.c_str(), "grunt");
    EXPECT_EQ(cover.minDelayMs, 500);
    EXPECT_EQ(cover.maxDelayMs, 1500);
    EXPECT_TRUE(cover.repeats);
    EXPECT_EQ(cover.kind, 7);
    EXPECT_EQ(cover.stateType, 1);
    // State type 1 takes its action from "StateActionCover".
    EXPECT_EQ(cover.action, 7);
    EXPECT_EQ(cover.stateRow, registry.GetMachine(0)->FindState(PooledString("Death")));
    // Both sides of the comparison above would be -1 if the machine had no "Death" state, so this
    // check proves that the row was really found.
    EXPECT_GE(cover.stateRow, 0);
    // State type 3 has no action key; an empty state label, a machine the registry lacks and a
    // state the machine lacks keep -1.
    EXPECT_EQ(def->randomStateSounds[1].action, 0);
    EXPECT_EQ(def->randomStateSounds[1].stateRow, -1);
    // State type 10 reads its action from "StateActionHurt", and type 0 further down from
    // "StateActionNavigation". An action is kept even when the state lookup fails.
    EXPECT_EQ(def->randomStateSounds[2].action, 4);
    EXPECT_EQ(def->randomStateSounds[2].stateRow, -1);
    EXPECT_EQ(def->randomStateSounds[3].action, 2);
    EXPECT_EQ(def->randomStateSounds[3].stateRow, -1);
}

TEST_F(CharacterDefTest, ADefinitionWithEveryKeyMissingLoadsAndAppliesCleanly) {
    level.Add(NpcDefType, 1, "Npc", Keys());
    level.Add(PlayerDefType, 2, "Player", Keys());
    level.Add(VehicleDefType, 3, "Horse", Keys());
    // Multiple materials without a "Materials" list: loading ends there, later keys unread.
    Keys cut;
    // Mass 5 and Health 50 differ from the values an absent key leaves, 1 and 0, so the checks at
    // the end can tell unread keys from read ones.
    cut.Int("UseMultiMaterials", 1).Float("Mass", 5.0).Float("Health", 50.0);
    level.Add(NpcDefType, 4, "Cut", cut);
    ASSERT_TRUE(Load());
    // Definition 4 is left out of this loop because its load stops early and leaves a different
    // animation speed.
    for (int32_t id : {1, 2, 3}) {
        CharacterDef* def = Get<CharacterDef>(id);
        ASSERT_NE(def, nullptr) << id;
        EXPECT_FLOAT_EQ(def->mass, 1.0f) << id;
        EXPECT_FLOAT_EQ(def->GetMaxHealth(), 0.0f) << id;
        EXPECT_EQ(def->impactMask, 0u) << id;
        EXPECT_TRUE(def->nameTextIds.empty()) << id;
        EXPECT_EQ(def->animationSpeedPercent, 100) << id;
        EXPECT_TRUE(def->materials.empty()) << id;
        EXPECT_TRUE(def->loot.empty()) << id;
        EXPECT_TRUE(def->bodyParts.empty()) << id;
        EXPECT_EQ(def->GetWeaponCount(), 0) << id;
        EXPECT_EQ(def->GetGender(), 0) << id;
        EXPECT_FLOAT_EQ(def->GetDamageMultiplier(), 1.0f) << id;
        Npc& npc = Make<Npc>();
        // With no model name and no scale there is nothing to hand over, so the character must end
        // up without a model and without a transform, and applying must cope with both being
        // absent.
        def->ApplyToCharacter(npc);
        EXPECT_EQ(npc.GetModel(), nullptr) << id;
        EXPECT_EQ(npc.GetTransform(), nullptr) << id;
        EXPECT_FALSE(def->OnHeadShot(npc)) << id;
    }
    const CharacterDef* cut4 = Get<CharacterDef>(4);
    EXPECT_FLOAT_EQ(cut4->mass, 1.0f);
    EXPECT_FLOAT_EQ(cut4->maxHealth, 0.0f);
    // The 100 percent that the other definitions show is set after the materials step, which this
    // load does not get past, so the field is still 0.
    EXPECT_EQ(cut4->animationSpeedPercent, 0);
}

// Covers how UseTemplate, the Template link and an own BodyParts list combine. A valid link is
// enough to use the template, UseTemplate 0 turns it off, and an own list takes the place of the
// template's parts.
TEST_F(CharacterDefTest, TheTemplateIsUsedByItsPresenceUnlessUseTemplateSaysOtherwise) {
    Keys family;
    family.Text("model", "family.zor")
        .Int("UseMultiMaterials", 0)
        .Link("Materials", 0)
        .Int("enablePartDection", 1)
        .Embedded("BodyParts", PartType, {BodyPartKeys("Head_Dummy"), BodyPartKeys("Spine_Dummy")});
    for (const char* flag :
         {"var1", "var2", "var3", "var4", "Headvar1", "Headvar2", "Headvar3", "Headvar4"})
        family.Int(flag, 1);
    level.Add(TemplateType, TemplateId, "Family", family);
    // An object that exists but has another type than a template. Linking to it must count as
    // having no template, not as a template with empty fields.
    level.Add(PlainType, 300, "NotATemplate", Keys());
    // The parts field is the expected length of the list: 2 when inherited from the family, 1 from
    // an own list, and 0 for an own list that is present but empty. An empty list therefore still
    // overrides the template, while a missing one does not.
    struct Case {
        const char* what;
        Keys keys;
        bool usesTemplate;
        size_t parts;
    } cases[] = {
        {"Template alone", Keys().Link("Template", TemplateId).Text("Model", "hero.zor"), true, 2},
        {"UseTemplate false",
         Keys().Int("UseTemplate", 0).Link("Template", TemplateId).Text("Model", "hero.zor"), false,
         0},
        {"UseTemplate true with an own list",
         Keys()
             .Int("UseTemplate", 1)
             .Link("Template", TemplateId)
             .Int("enablePartDection", 1)
             .Embedded("BodyParts", PartType, {BodyPartKeys("Chest_Dummy")}),
         true, 1},
        {"an own empty list",
         Keys()
             .Link("Template", TemplateId)
             .Int("enablePartDection", 1)
             .Raw("BodyParts", "object", "[]"),
         true, 0},
        {"a link to no template", Keys().Link("Template", 300), false, 0},
    };
    // Ids are handed out in table order here and counted again in the same order when reading, so
    // case n is definition DefId + n. The last two checks of the test rely on this.
    int32_t id = DefId;
    for (const Case& k : cases) level.Add(NpcDefType, id++, k.what, k.keys);
    ASSERT_TRUE(Load());
    id = DefId;
    for (const Case& k : cases) {
        const NPCDef* def = Get<NPCDef>(id++);
        ASSERT_NE(def, nullptr) << k.what;
        EXPECT_EQ(def->npcTemplate != nullptr, k.usesTemplate) << k.what;
        // "Template alone" also writes a Model, yet its name must stay empty because the template
        // supplies the model. The check compares the case's text, so renaming "UseTemplate false"
        // in the table means changing it here too.
        EXPECT_EQ(def->modelName.Length() > 0, std::string(k.what) == "UseTemplate false")
            << k.what;
        EXPECT_EQ(def->bodyParts.size(), k.parts) << k.what;
    }
    EXPECT_STREQ(Get<NPCDef>(DefId)->bodyParts[1].dummy0.c_str(), "Spine_Dummy");
    // The chest part replaces the family's head and spine; it is not appended to them.
    EXPECT_STREQ(Get<NPCDef>(DefId + 2)->bodyParts[0].dummy0.c_str(), "Chest_Dummy");
}

// Materials -1 to 14 map to bit material + 1, so -1 gives 0x1 and 14 gives 0x8000; other values
// give an empty mask. The range has to be tested first: 30 would otherwise set bit 31, 31 would
// shift a 32-bit value by 32, which is undefined, and adding 1 to INT_MAX would overflow.
TEST_F(CharacterDefTest, TheImpactMaskIsRangeTestedBeforeTheShift) {
    const struct {
        int32_t material;
        uint32_t mask;
    } cases[] = {{-1, 0x1}, {0, 0x2}, {14, 0x8000}, {15, 0},      {-2, 0},
                 {30, 0},   {31, 0},  {32, 0},      {INT_MAX, 0}, {INT_MIN, 0}};
    int32_t id = DefId;
    for (const auto& k : cases)
        level.Add(NpcDefType, id++, "D", Keys().Int("ImpactMaterial", k.material));
    ASSERT_TRUE(Load());
    id = DefId;
    for (const auto& k : cases) EXPECT_EQ(Get<NPCDef>(id++)->impactMask, k.mask) << k.material;
}

// LoadProperties may run again on a definition that has already loaded. If the second run read the
// lists again and appended, there would be four materials, two loot entries and two weapons.
TEST_F(CharacterDefTest, LoadingASecondTimeChangesNothing) {
    Keys keys = PlainDefinitionKeys();
    keys.Int("UseMultiMaterials", 1)
        .Links("Materials", {MaterialA, MaterialB})
        .Embedded("itemsLoot", LootType, {Loot(ItemId, 25.0)})
        .Links("Weapon", {RifleId});
    level.Add(NpcDefType, DefId, "Outlaw", keys);
    level.Add(MaterialType, MaterialA, "MatA", Keys());
    level.Add(MaterialType, MaterialB, "MatB", Keys());
    level.Add(WeaponType, RifleId, "Rifle", Keys());
    ASSERT_TRUE(Load());
    NPCDef* def = Get<NPCDef>(DefId);
    // The level says 2.0, so a mass that is still 7.0 after the second call shows that plain
    // values are not read again either.
    def->mass = 7.0f;
    def->LoadProperties();
    EXPECT_EQ(def->materials.size(), 2u);
    EXPECT_EQ(def->loot.size(), 1u);
    EXPECT_EQ(def->GetWeaponCount(), 1);
    EXPECT_FLOAT_EQ(def->mass, 7.0f);
}

// A name that starts with a slash or contains a ".." step is dropped and the field stays empty,
// whether the step is at the front or inside the path. The first case shows that a plain subfolder
// is accepted.
TEST_F(CharacterDefTest, UnsafeModelAndShadowNamesAreRefused) {
    struct Case {
        const char* model;
        const char* shadow;
        bool kept;
    } cases[] = {
        {"hero.zor", "sub/shadow.zor", true},
        {"../hero.zor", "/etc/shadow", false},
        {"/hero.zor", "a/../../b", false},
    };
    int32_t id = DefId;
    for (const Case& k : cases)
        level.Add(NpcDefType, id++, "D",
                  PlainDefinitionKeys().Text("Model", k.model).Text("Shadow", k.shadow));
    // Taken before Load because the names are checked while the definitions are read.
    const size_t before = LinesWith("no safe resource name");
    ASSERT_TRUE(Load());
    id = DefId;
    for (const Case& k : cases) {
        const NPCDef* def = Get<NPCDef>(id++);
        EXPECT_EQ(def->modelName.Length() > 0, k.kept) << k.model;
        EXPECT_EQ(def->shadowName.Length() > 0, k.kept) << k.shadow;
        Npc& npc = Make<Npc>();
        def->ApplyToCharacter(npc);
        // A refused model name leaves the definition without a model, so applying it gives the
        // character none; no substitute is loaded.
        EXPECT_EQ(npc.GetModel() != nullptr, k.kept) << k.model;
    }
    // Two of the three cases are refused, each with a line for the model and one for the shadow: 2
    // x 2 = 4. Applying the definitions adds no further line.
    EXPECT_EQ(LinesWith("no safe resource name") - before, 4u);
}

TEST_F(CharacterDefTest, ApplyingGivesTheModelMaterialsLodCutoffAndAnimationSettings) {
    Keys lod;
    // LOD3 and Cutoff are written as 0 on purpose, to show what a zero distance turns into.
    lod.Float("LOD2", 12.0).Float("LOD3", 0.0).Float("LOD4", 40.0).Float("Cutoff", 0.0);
    Keys keys = PlainDefinitionKeys();
    keys.Int("UseMultiMaterials", 1)
        .Links("Materials", {MaterialA, Missing, MaterialB})
        .Embedded("LodCutoff", LodType, {lod});
    level.Add(NpcDefType, DefId, "Outlaw", keys);
    level.Add(MaterialType, MaterialA, "MatA", Keys());
    level.Add(MaterialType, MaterialB, "MatB", Keys());
    ASSERT_TRUE(Load());
    const NPCDef* def = Get<NPCDef>(DefId);
    Npc& npc = Make<Npc>();
    // Gives the character one material beforehand, so that appending can be told from replacing: 1
    // + 3 = 4 entries, with the definition's list starting at index 1.
    npc.dayMaterials.push_back(nullptr);
    def->ApplyToCharacter(npc);
    AnimatedModelInstance* model = npc.GetModel();
    ASSERT_NE(model, nullptr);
    // The definition's materials follow what the character had, null entries kept in place.
    ASSERT_EQ(npc.dayMaterials.size(), 4u);
    EXPECT_EQ(npc.dayMaterials[1], Get<MaterialDef>(MaterialA));
    EXPECT_EQ(npc.dayMaterials[2], nullptr);
    EXPECT_EQ(npc.dayMaterials[3], Get<MaterialDef>(MaterialB));
    // A definition without a template keeps every variant mesh.
    EXPECT_EQ(NodesWithMeshes(*model).size(), TemplateNodeNames().size() - 1);
    // Distances above zero are taken as written, 12 and 40. The zero for LOD3 comes out as 50 and
    // not as 0, whereas the zero Cutoff leaves distanceCull at 0.
    EXPECT_FLOAT_EQ(model->lodDistances[0], 12.0f);
    EXPECT_FLOAT_EQ(model->lodDistances[1], 50.0f);
    EXPECT_FLOAT_EQ(model->lodDistances[2], 40.0f);
    EXPECT_EQ(model->distanceCull, 0);
    ASSERT_NE(model->player, nullptr);
    // The definition's speed is a percentage and the player's a factor, so the 100 a definition
    // has without a speed key becomes 1.0.
    EXPECT_FLOAT_EQ(model->player->speed, 1.0f);
    EXPECT_FALSE(model->player->looping);
}

TEST_F(CharacterDefTest, OnlyAScaleBeyondTheToleranceReachesTheCharacter) {
    Keys family;
    family.Text("model", "family.zor").Int("UseMultiMaterials", 0).Link("Materials", 0);
    // The scale is an attribute of the object and not one of its properties, so it is passed as
    // extra JSON. The text starts with a comma because it continues the object's description.
    level.Add(TemplateType, TemplateId, "Family", family, ", \"scale\": [1, 1, 1.0001]");
    struct Case {
        const char* what;
        Keys keys;
        const char* scale;
        bool applied;
        float z;
    } cases[] = {
        {"own scale 1.00004", PlainDefinitionKeys(), ", \"scale\": [1, 1, 1.00004]", false, 1.0f},
        {"own scale 1.0001", PlainDefinitionKeys(), ", \"scale\": [1, 1, 1.0001]", true, 1.0001f},
        {"no scale", PlainDefinitionKeys(), "", false, 1.0f},
        {"the template's scale", Keys().Link("Template", TemplateId), ", \"scale\": [2, 2, 2]",
         true, 1.0001f},
    };
    int32_t id = DefId;
    for (const Case& k : cases) level.Add(NpcDefType, id++, k.what, k.keys, k.scale);
    ASSERT_TRUE(Load());
    id = DefId;
    for (const Case& k : cases) {
        const NPCDef* def = Get<NPCDef>(id++);
        Npc& npc = Make<Npc>();
        def->ApplyToCharacter(npc);
        // The character gets a transform only when there is a scale to store, so its presence
        // shows whether the scale was applied. Without one, GetScale still answers 1.
        ASSERT_EQ(npc.GetTransform() != nullptr, k.applied) << k.what;
        EXPECT_FLOAT_EQ(npc.GetScale().z, k.z) << k.what;
        // In the template case this also rules out the definition's own scale, which would give 2
        // here.
        EXPECT_FLOAT_EQ(npc.GetScale().x, 1.0f) << k.what;
        ASSERT_NE(npc.GetModel(), nullptr) << k.what;
        // The model's first node must carry the same scale as the character. The float comparison
        // allows only a few rounding steps, so it still separates 1.00004 from 1.
        EXPECT_FLOAT_EQ(npc.GetModel()->GetNode(0)->GetScale().z, k.z) << k.what;
    }
}

TEST_F(CharacterDefTest, NameTextsAreTheTextTablesIndicesAndAnEmptyListGivesNone) {
    TextPackWriter writer(1);
    // The texts sit at indices 0 and 5, with a gap between them, so an index into the table cannot
    // be mistaken for a position in the definition's list.
    writer.SetText(0, 0, "Bandit");
    writer.SetText(0, 5, "Sheriff");
    writer.SetId("NAME_BANDIT", 0);
    writer.SetId("NAME_SHERIFF", 5);
    TempDir dir;
    StreamWriter out;
    const std::vector<uint8_t> pack = writer.Build();
    out.Bytes(pack.data(), pack.size());
    ASSERT_TRUE(out.SaveFile(dir.File("texts")));
    // The level is never handed this table, and names are converted while definitions load, so the
    // table must exist and be filled before Load and stay alive until it is done.
    TextTable texts(true);
    texts.SetPackName(dir.File("texts").c_str());
    ASSERT_TRUE(texts.Load(0));
    level.Add(
        NpcDefType, 1, "Named",
        Keys().Enums(
            "nameTextID",
            {{0, "NAME_SHERIFF"}, {0, "NAME_NOBODY"}, {0, "name_bandit"}, {0, "NAME_BANDIT"}}));
    level.Add(NpcDefType, 2, "Nameless", Keys().Raw("nameTextID", "enum", "[]"));
    ASSERT_TRUE(Load());
    // Positions are kept: an unknown name gives -1 in its place. "name_bandit" gives -1 as well
    // because the lookup is case-sensitive, and "NAME_BANDIT" gives 0, which is a valid index and
    // not a sign of failure.
    EXPECT_EQ(Get<NPCDef>(1)->nameTextIds, (std::vector<int32_t>{5, -1, -1, 0}));
    // The character draws from the list; from an empty one it keeps -1.
    Npc& nameless = Make<Npc>();
    // Goes through the character because the draw happens there. An empty list has no entry to
    // pick, so the roll has to leave the id at -1.
    nameless.InitFromDefinition(Get<NPCDef>(2));
    nameless.RollNameTextId();
    EXPECT_EQ(nameless.nameTextId, -1);
}
