// NPC templates read from levels written at run time and applied to characters made from them:
// the random variant pick, which variant meshes survive, the player's heads, head removal on a
// head shot, materials placed by slot name, and loading twice.
#include "game/characters/NPCTemplate.h"
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/objects/MaterialDef.h"
#include "tests/game/characters/CharacterDefFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace character_level;

namespace {

// The tests load a level with a template, mostly together with an NPC definition that links to it,
// and apply the definition to fresh characters. The template's flags say which body and head
// variants may be picked, and the meshes of the others are taken off the model. The helper that
// lists the nodes still holding meshes then shows what survived. Where a test expects a certain
// variant after a pick, just one flag of that part is set, which leaves nothing to chance.
constexpr int32_t TemplateId = 200, DefId = 100, Skin = 30, Cloth = 31, Metal = 32;

// Builds the keys of a template with one linked material. Both lists need at least four entries,
// as four are read without a check. Key names count from 1 and list positions from 0, so {0, 1, 0,
// 0} sets "var2" and leads to the mesh "_BODY2". Tests may set a key again on the result to
// replace its value.
Keys Family(std::vector<bool> body, std::vector<bool> heads) {
    Keys keys;
    keys.Text("model", "family.zor").Int("UseMultiMaterials", 0).Link("Materials", Skin);
    for (int i = 0; i < 4; ++i) {
        keys.Int("var" + std::to_string(i + 1), body[size_t(i)] ? 1 : 0);
        keys.Int("Headvar" + std::to_string(i + 1), heads[size_t(i)] ? 1 : 0);
    }
    return keys;
}

// Lists the nodes that still have meshes and whose name contains the part, in the model's order
// and with their own spelling. Only the name is turned to upper case, so the part must be given in
// upper case; that is how "mesh_head4" is found by "_HEAD".
std::vector<std::string> Kept(const ModelInstance& model, const char* part) {
    std::vector<std::string> kept;
    for (const std::string& name : NodesWithMeshes(model)) {
        std::string upper = name;
        // The cast is needed because std::toupper is undefined for negative values, which a plain
        // char may hold.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper.find(part) != std::string::npos) kept.push_back(name);
    }
    return kept;
}

} // namespace

TEST(NPCTemplatePickTest, OnlySetFlagsArePickedEachAsOften) {
    const bool some[] = {false, true, false, true};
    const bool none[] = {false, false, false, false};
    // A fixed seed makes the counts below the same on every run.
    RandomSeed(7);
    int picks[4] = {};
    for (int i = 0; i < 400; ++i) {
        // The result is a position in the flags counted from 0, so only 1 and 3 can come up here.
        const int32_t v = NPCTemplate::PickRandomVariant(some, 4);
        ASSERT_TRUE(v == 1 || v == 3) << v;
        ++picks[v];
    }
    // Two flags share 400 picks, about 200 each. The limit of 150 leaves ample room for chance but
    // still catches a pick that favours one of them.
    EXPECT_GT(picks[1], 150);
    EXPECT_GT(picks[3], 150);
    // No set flag, a count of 0 or less and a missing list all give -1, the value that stands for
    // no variant.
    EXPECT_EQ(NPCTemplate::PickRandomVariant(none, 4), -1);
    EXPECT_EQ(NPCTemplate::PickRandomVariant(some, 0), -1);
    EXPECT_EQ(NPCTemplate::PickRandomVariant(some, -3), -1);
    EXPECT_EQ(NPCTemplate::PickRandomVariant(nullptr, 4), -1);
}

TEST_F(CharacterDefTest, KeepingAVariantRemovesTheOtherVariantMeshes) {
    level.Add(TemplateType, TemplateId, "Family", Family({1, 1, 1, 1}, {1, 1, 1, 1}));
    ASSERT_TRUE(Load());
    const struct {
        const char* suffix;
        int32_t variant;
        std::vector<std::string> bodies, heads;
    } cases[] = {
        // "_BODY10" to "_BODY12" also hold "_BODY1": they survive variant 0.
        {"_BODY",
         0,
         {"Mesh_BODY1", "Mesh_BODY10", "Mesh_BODY11", "Mesh_BODY12"},
         {"Mesh_HEAD1", "Mesh_HEAD2", "Mesh_HEAD3", "mesh_head4"}},
        {"_BODY", 2, {"Mesh_BODY3"}, {"Mesh_HEAD1", "Mesh_HEAD2", "Mesh_HEAD3", "mesh_head4"}},
        // No variant: every body node goes (none holds "_BODY0").
        {"_BODY", -1, {}, {"Mesh_HEAD1", "Mesh_HEAD2", "Mesh_HEAD3", "mesh_head4"}},
        // The lower-case "_head4" counts as a head node.
        {"_HEAD", 3, {}, {"mesh_head4"}},
        {"_head", 1, {}, {"Mesh_HEAD2"}},
    };
    // Every case uses a new character, because removed meshes do not come back. The kept name is
    // the suffix followed by the variant plus one: variant 2 keeps "_BODY3" and variant -1 looks
    // for "_BODY0". The template's flags play no part, as the function is called directly.
    for (const auto& k : cases) {
        Npc& npc = Make<Npc>();
        npc.CreateDefinitionModel(PooledString("family.zor"));
        ASSERT_NE(npc.GetModel(), nullptr);
        NPCTemplate::KeepVariantMeshes(*npc.GetModel(), k.suffix, k.variant);
        // Bodies are compared only in the rows that remove bodies; the head rows leave their body
        // list empty because it is not used.
        if (std::string(k.suffix) == "_BODY") {
            EXPECT_EQ(Kept(*npc.GetModel(), "_BODY"), k.bodies) << k.variant;
        }
        EXPECT_EQ(Kept(*npc.GetModel(), "_HEAD"), k.heads) << k.suffix << k.variant;
        // The hat matches neither suffix and must survive every case.
        EXPECT_EQ(Kept(*npc.GetModel(), "HAT").size(), 1u);
    }
}

TEST_F(CharacterDefTest, CharactersGetOneBodyAndOneHeadButThePlayerKeepsItsHeads) {
    // One body flag and one head flag make the random pick certain: the second body and the third
    // head.
    level.Add(TemplateType, TemplateId, "Family", Family({0, 1, 0, 0}, {0, 0, 1, 0}));
    level.Add(NpcDefType, DefId, "Outlaw", Keys().Link("Template", TemplateId));
    ASSERT_TRUE(Load());
    const NPCDef* def = Get<NPCDef>(DefId);
    Npc& npc = Make<Npc>();
    Player& player = Make<Player>();
    // The same definition is applied to both characters, so the difference in their heads comes
    // from the kind of character alone.
    def->ApplyToCharacter(npc);
    def->ApplyToCharacter(player);
    ASSERT_NE(npc.GetModel(), nullptr);
    ASSERT_NE(player.GetModel(), nullptr);
    EXPECT_EQ(Kept(*npc.GetModel(), "_BODY"), (std::vector<std::string>{"Mesh_BODY2"}));
    EXPECT_EQ(Kept(*npc.GetModel(), "_HEAD"), (std::vector<std::string>{"Mesh_HEAD3"}));
    EXPECT_EQ(Kept(*player.GetModel(), "_BODY"), (std::vector<std::string>{"Mesh_BODY2"}));
    EXPECT_EQ(Kept(*player.GetModel(), "_HEAD").size(), 4u);
    // The single material goes to the character's list.
    EXPECT_EQ(npc.dayMaterials, (MaterialList{Get<MaterialDef>(Skin)}));

    // A head shot removes every head mesh; the hat stays.
    EXPECT_TRUE(def->OnHeadShot(player));
    EXPECT_TRUE(Kept(*player.GetModel(), "_HEAD").empty());
    EXPECT_EQ(Kept(*player.GetModel(), "HAT").size(), 1u);
    // A character without a model has no head to lose.
    Npc& bare = Make<Npc>();
    EXPECT_FALSE(def->OnHeadShot(bare));
}

TEST_F(CharacterDefTest, NamedMaterialsGoToTheSlotsOfTheirNames) {
    Keys keys = Family({1, 0, 0, 0}, {1, 0, 0, 0});
    // Setting the flag again replaces the 0 from the helper. The labelled list has "cloth" twice,
    // the second time with an id no object has.
    keys.Int("UseMultiMaterials", 1)
        .Raw("Materials", "int",
             "[{\"label\": \"skin\", \"value\": 30}, {\"label\": \"cloth\", \"value\": 31}, "
             "{\"label\": \"metal\", \"value\": 32}, {\"label\": \"cloth\", \"value\": 999}]");
    level.Add(TemplateType, TemplateId, "Family", keys);
    level.Add(NpcDefType, DefId, "Outlaw", Keys().Link("Template", TemplateId));
    for (int32_t id : {Skin, Cloth, Metal}) level.Add(MaterialType, id, "M", Keys());
    ASSERT_TRUE(Load());
    const NPCTemplate* family = Get<NPCTemplate>(TemplateId);
    // Names and materials run in parallel, so the unknown id keeps its place as a null entry.
    // Dropping it would shift every later material to the wrong name.
    ASSERT_EQ(family->materialSlotNames.size(), 4u);
    ASSERT_EQ(family->materials.size(), 4u);
    EXPECT_EQ(family->materials[3], nullptr);
    Npc& npc = Make<Npc>();
    // Starts with six empty slots, more than the template's four, so that the cut to four can be
    // seen.
    npc.dayMaterials = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Get<NPCDef>(DefId)->ApplyToCharacter(npc);
    ASSERT_NE(npc.GetModel(), nullptr);
    const int32_t skin = npc.GetModel()->FindMaterialIndex(PooledString("skin"));
    const int32_t cloth = npc.GetModel()->FindMaterialIndex(PooledString("cloth"));
    // The slot numbers index the list below, so a slot that was not found must stop the test
    // first.
    ASSERT_GE(skin, 0);
    ASSERT_GE(cloth, 0);
    // Cut to the template's count; "metal" is no slot of the model and is not placed; the last
    // "cloth" names no material and empties its slot.
    ASSERT_EQ(npc.dayMaterials.size(), 4u);
    EXPECT_EQ(npc.dayMaterials[size_t(skin)], Get<MaterialDef>(Skin));
    EXPECT_EQ(npc.dayMaterials[size_t(cloth)], nullptr);
    for (MaterialSource* placed : npc.dayMaterials) EXPECT_NE(placed, Get<MaterialDef>(Metal));
}

TEST_F(CharacterDefTest, ATemplateLoadsOnceButKeepsItsPropertiesOnEveryCall) {
    level.Add(TemplateType, TemplateId, "Family", Family({1, 0, 0, 0}, {1, 0, 0, 0}));
    ASSERT_TRUE(Load());
    NPCTemplate* family = Get<NPCTemplate>(TemplateId);
    EXPECT_FALSE(family->GetPruneProperties());
    ASSERT_EQ(family->materials.size(), 1u);
    // Turns the flag on to prove that the second call turns it off again. That call must not read
    // the materials a second time, which would leave two entries.
    family->SetPruneProperties(true);
    family->LoadProperties();
    EXPECT_FALSE(family->GetPruneProperties());
    EXPECT_EQ(family->materials.size(), 1u);
    EXPECT_STREQ(family->modelName.c_str(), "family.zor");
    EXPECT_STREQ(family->GetTypeName()->c_str(), "NPCTemplate");
}

TEST_F(CharacterDefTest, ATemplateWithEveryKeyMissingOrAnUnsafeModelMakesNoModel) {
    level.Add(TemplateType, TemplateId, "Empty", Keys());
    level.Add(TemplateType, TemplateId + 1, "Unsafe",
              Family({1, 1, 1, 1}, {1, 1, 1, 1}).Text("model", "../family.zor"));
    level.Add(NpcDefType, DefId, "A", Keys().Link("Template", TemplateId));
    level.Add(NpcDefType, DefId + 1, "B", Keys().Link("Template", TemplateId + 1));
    ASSERT_TRUE(Load());
    for (int32_t id : {DefId, DefId + 1}) {
        Npc& npc = Make<Npc>();
        Get<NPCDef>(id)->ApplyToCharacter(npc);
        EXPECT_EQ(npc.GetModel(), nullptr) << id;
        EXPECT_FALSE(Get<NPCDef>(id)->OnHeadShot(npc)) << id;
    }
}

TEST_F(CharacterDefTest, AnNpcOfTheLevelIsBuiltFromTheTemplateOfItsDefinition) {
    // The NPC comes first in the level: it loads its definition and the template early.
    constexpr int NpcType = 16;
    level.AddType(NpcType, "npc");
    // The NPC links to a definition that follows it in the level, which links on to a template
    // further down, which links to a material at the very end. The whole chain has to resolve
    // while the NPC is being set up.
    level.Add(NpcType, 300, "Outlaw1", Keys().Link("NPCDef", DefId), ", \"position\": [3, 0, 0]");
    level.Add(
        NpcDefType, DefId, "Outlaw",
        Keys().Link("Template", TemplateId).Raw("State", "labels", "[[\"character\", \"Idle\"]]"));
    level.Add(TemplateType, TemplateId, "Family", Family({0, 1, 0, 0}, {1, 0, 0, 0}),
              ", \"scale\": [1, 1, 1.5]");
    level.Add(MaterialType, Skin, "Skin", Keys());
    ASSERT_TRUE(Load());
    Npc* npc = Get<Npc>(300);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->GetDefinition(), Get<NPCDef>(DefId));
    ASSERT_NE(npc->GetModel(), nullptr);
    EXPECT_EQ(Kept(*npc->GetModel(), "_BODY"), (std::vector<std::string>{"Mesh_BODY2"}));
    EXPECT_EQ(Kept(*npc->GetModel(), "_HEAD"), (std::vector<std::string>{"Mesh_HEAD1"}));
    // The scale is written on the template and reaches both the character and the root node of its
    // model, while the position is the NPC's own.
    EXPECT_FLOAT_EQ(npc->GetScale().z, 1.5f);
    EXPECT_FLOAT_EQ(npc->GetTransform()->position.x, 3.0f);
    const SceneNode* root = npc->GetModel()->GetNode(0);
    EXPECT_FLOAT_EQ(root->GetScale().z, 1.5f);
    EXPECT_EQ(npc->dayMaterials, (MaterialList{Get<MaterialDef>(Skin)}));
}
