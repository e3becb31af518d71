// A level of one character definition, the NPC template it may use and the objects they link,
// whose keys the input overrides: any key of the definition, the template, a body part, a random
// state sound or a loot entry may be erased or hold a value of another kind, a link to any
// object of the level, an embedded list or a hostile name. The first byte picks the definition
// kind and the template, multi-material and part-detection switches; then each group of four
// bytes is (target, key, kind, value). After loading, the definition is applied to an NPC and
// the player, both take a head shot and every query and weapon is asked.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimationCache.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/game/characters/TemplateModel.h"
#include "tests/game/combat/DefinitionLevel.h"
#include "tests/support/CountingFileSource.h"

#include <memory>
#include <string>
#include <vector>

using namespace definition_level;

namespace {

// The first input byte modulo 3 indexes this array, and the type names are registered in the same
// order below: 0 gives NPCDef, 1 PlayerDef, 2 VehicleDef.
constexpr int DefTypes[] = {7, 8, 9};
constexpr int TemplateType = 10, LootType = 11, MaterialType = 12, PlainType = 13, LodType = 14;
constexpr int32_t DefId = 10, TemplateId = 20, MaterialId = 30, EffectId = 40, SoundsId = 50,
                  WeaponId = 60, SceneryId = 70;
// Groups past this count are ignored, so at most 1 + 64 * 4 = 257 input bytes have an effect.
constexpr size_t MaxOverrides = 64;
// 0 and 99 are ids that no object added below carries, so links can also lead nowhere. The raw
// list in Override takes its index modulo a literal 9, which has to stay equal to the number of
// entries here.
const int32_t LinkTargets[] = {0,        DefId,    TemplateId, MaterialId, EffectId,
                               SoundsId, WeaponId, SceneryId,  99};
// Input bytes pick names by position modulo the list's length, so inserting, removing or
// reordering names changes what existing inputs do. Several names, such as Health, are not set at
// the start, so an override can add a key as well as replace one.
const char* const DefinitionKeyNames[] = {"UseTemplate",
                                          "Template",
                                          "Model",
                                          "UseMultiMaterials",
                                          "Materials",
                                          "Shadow",
                                          "ShadowMaterial",
                                          "Mass",
                                          "CollisionVolumeScale",
                                          "State",
                                          "Health",
                                          "ImpactMaterial",
                                          "nameTextID",
                                          "WalkSpeedMod",
                                          "RunSpeed",
                                          "TurnSpeed",
                                          "isInvulnerable",
                                          "randomStateSoundsDef",
                                          "hideOnDie",
                                          "hideOnDieEffect",
                                          "replaceModelByEffect",
                                          "WalkEffectSand",
                                          "RunEffectGravel",
                                          "LandEffectIce",
                                          "itemsLoot",
                                          "items",
                                          "enablePartDection",
                                          "BodyParts",
                                          "LodCutoff",
                                          "Weapon"};
const char* const TemplateKeyNames[] = {"model",     "var1",
                                        "var2",      "var3",
                                        "var4",      "Headvar1",
                                        "Headvar2",  "Headvar3",
                                        "Headvar4",  "UseMultiMaterials",
                                        "Materials", "enablePartDection",
                                        "BodyParts"};
// One list serves all four entry kinds, so a loot entry may receive Radius, or a body part Chance.
const char* const EntryKeyNames[] = {"Dummy0",
                                     "Dummy1",
                                     "Spheric",
                                     "Radius",
                                     "DamageMult",
                                     "meleeFront",
                                     "bulletBackKill",
                                     "soundEventLabel",
                                     "minTime",
                                     "maxTime",
                                     "repeat",
                                     "triggerType",
                                     "StateType",
                                     "StateActionCover",
                                     "StateActionHurt",
                                     "State",
                                     "Item",
                                     "Chance",
                                     "LOD2",
                                     "Cutoff"};

// Gives decimal text from -64 (byte 0) to 191 (byte 255), ready to be pasted into a raw list.
std::string Element(uint8_t value) {
    return std::to_string(int(value) - 64);
}

// Rewrites one key by kind modulo 9. The keys may belong to an element of entries itself; the list
// of copies for an embedded value is built before the key is written, so an entry can hold an
// earlier copy of itself. entries must not be empty, as its size is a divisor.
void Override(Keys& keys, const std::string& key, uint8_t kind, uint8_t value,
              const std::vector<Keys>& entries) {
    switch (kind % 9) {
    case 0:
        keys.Erase(key);
        break;
    case 1:
        // Bytes 0 to 254 give -64 to 190, and 255 gives the smallest 32-bit integer.
        keys.Int(key, value == 255 ? INT32_MIN : int32_t(value) - 64);
        break;
    case 2:
        // Bytes 0 to 254 give -96 to 94.5 in steps of 0.75, with 128 giving zero; 255 gives a huge
        // but finite value.
        keys.Float(key, value == 255 ? 1e30 : (double(value) - 128.0) * 0.75);
        break;
    case 3: {
        const char* names[] = {"family.zor", "../family.zor", "/family.zor", "", "NONE", "%s%n"};
        keys.Text(key, names[value % std::size(names)]);
        break;
    }
    case 4:
        keys.Link(key, LinkTargets[value % std::size(LinkTargets)]);
        break;
    case 5:
        // Three integers, the last two being link targets taken from the value's base-9 digits: 11
        // gives [-53, 20, 10], from 11 - 64, target 2 and target 1.
        keys.Raw(key, "int",
                 "[" + Element(value) + ", " + std::to_string(LinkTargets[value % 9]) + ", " +
                     std::to_string(LinkTargets[value / 9 % 9]) + "]");
        break;
    case 6:
        // With four entries the number of copies equals the index of the copied entry: value 0
        // gives an empty loot list, 1 one sound, 2 two loot entries, 3 three LOD entries.
        keys.Embedded(key, value % 2 ? PlainType : LootType,
                      std::vector<Keys>(value % 4, entries[value % entries.size()]));
        break;
    case 7:
        keys.Raw(key, "labels",
                 value % 2 ? "[[\"character\", \"Idle\"]]" : "[[\"\", \"nomachine\"]]");
        break;
    default:
        // Odd values give a one-element text list, even ones a vector: 64 becomes [[0, 0,
        // 1.0001]].
        keys.Raw(key, value % 2 ? "text" : "vector",
                 value % 2 ? "[\"t\"]" : "[[" + Element(value) + ", 0, 1.0001]]");
        break;
    }
}

// Both actor kinds are tried whatever the definition's own kind, so a vehicle definition is also
// applied to a player. Results are discarded, as only a crash or a sanitizer report matters here.
void Exercise(const CharacterDef& def) {
    for (const bool player : {false, true}) {
        std::unique_ptr<Actor> actor;
        if (player)
            actor = std::make_unique<Player>();
        else
            actor = std::make_unique<Npc>();
        def.ApplyToCharacter(*actor);
        def.OnHeadShot(*actor);
        // The second head shot meets the actor in whatever state the first one left it.
        def.OnHeadShot(*actor);
    }
    // Goes one index below the first weapon and one past the last: a count of 3 asks for -1 to 3.
    for (int32_t i = -1; i <= def.GetWeaponCount(); ++i) (void)def.GetWeapon(i);
    (void)def.GetMaxHealth();
    (void)def.GetDamageMultiplier();
    (void)def.GetGender();
}

} // namespace

// The switches share bits of the first byte. Bit 4 sets both the definition's part detection and
// the template's var1, and bit 5 both the template's multi-material switch and var2. For example
// 28 gives a PlayerDef (28 % 3 = 1) with a template link, multi-materials, part detection and
// var1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Installed once per process and kept for all later inputs, so the model is built a single
    // time.
    static const std::shared_ptr<CountingFileSource> files = [] {
        auto source = CountingFileSource::Install();
        source->Add("family.zor", character_level::TemplateModel());
        return source;
    }();
    Keys part;
    part.Text("Dummy0", "Head_Dummy").Text("Dummy1", "").Float("Spheric", 1.0).Float("Radius", 1);
    Keys sound;
    sound.Text("soundEventLabel", "grunt").Int("StateType", 1).Int("StateActionCover", 3);
    sound.Raw("State", "labels", "[[\"character\", \"Idle\"]]");
    Keys loot;
    loot.Link("Item", SceneryId).Float("Chance", 50.0);
    Keys lod;
    lod.Float("LOD2", 10.0).Float("Cutoff", -1.0);
    // The order counts: 0 body part, 1 sound, 2 loot, 3 LOD. Overrides change these copies, while
    // the definition and the template start with the unchanged originals.
    std::vector<Keys> entries = {part, sound, loot, lod};

    Keys definition;
    // In the material and weapon links, 99 puts a missing object between two links to the same
    // one.
    definition.Text("Model", "family.zor")
        .Int("UseMultiMaterials", (data[0] >> 3) & 1)
        .Links("Materials", {MaterialId, 99, MaterialId})
        .Text("Shadow", "None")
        .Raw("State", "labels", "[[\"character\", \"Idle\"]]")
        .Int("ImpactMaterial", 2)
        .Link("randomStateSoundsDef", SoundsId)
        .Int("enablePartDection", (data[0] >> 4) & 1)
        .Embedded("BodyParts", PlainType, {part, part})
        .Embedded("LodCutoff", LodType, {lod})
        .Links("Weapon", {WeaponId, 99, WeaponId});
    if ((data[0] >> 2) & 1) definition.Link("Template", TemplateId);
    Keys family;
    // The 30 inside the raw text is MaterialId written out and must follow it if that id changes.
    family.Text("model", "family.zor")
        .Int("UseMultiMaterials", (data[0] >> 5) & 1)
        .Raw("Materials", "int",
             "[{\"label\": \"skin\", \"value\": 30}, {\"label\": \"metal\", \"value\": 99}]")
        .Int("enablePartDection", 1)
        .Embedded("BodyParts", PlainType, {part});
    for (int k = 1; k <= 4; ++k)
        family.Int("var" + std::to_string(k), (data[0] >> (k + 3)) & 1)
            .Int("Headvar" + std::to_string(k), k % 2);
    Keys sounds;
    // An incomplete last group is dropped: with 10 bytes, groups start at 1 and 5, and byte 9 goes
    // unused.
    for (size_t at = 1, n = 0; at + 4 <= size && n < MaxOverrides; at += 4, ++n) {
        switch (data[at] % 4) {
        case 0:
            Override(definition, DefinitionKeyNames[data[at + 1] % std::size(DefinitionKeyNames)],
                     data[at + 2], data[at + 3], entries);
            break;
        case 1:
            Override(family, TemplateKeyNames[data[at + 1] % std::size(TemplateKeyNames)],
                     data[at + 2], data[at + 3], entries);
            break;
        default: {
            // Remainders 2 and 3 land here, and the quotient picks the entry: 11 has remainder 3
            // and quotient 2, the loot entry.
            Keys& entry = entries[data[at] / 4 % entries.size()];
            Override(entry, EntryKeyNames[data[at + 1] % std::size(EntryKeyNames)], data[at + 2],
                     data[at + 3], entries);
            break;
        }
        }
    }
    // Embedded only after the loop so that the entries carry their overrides. Each list also gets
    // one entry of a foreign kind.
    sounds.Embedded("randomStateSounds", PlainType, {entries[1], entries[0]});
    definition.Embedded("itemsLoot", LootType, {entries[2], entries[1]});
    {
        DefinitionLevel level;
        level.AddType(DefTypes[0], "NPCDef");
        level.AddType(DefTypes[1], "PlayerDef");
        level.AddType(DefTypes[2], "VehicleDef");
        level.AddType(TemplateType, "NPCTemplate");
        level.AddType(LootType, "ItemLoot");
        level.AddType(MaterialType, "material");
        level.AddType(PlainType, "Plain");
        level.AddType(LodType, "LodCutoff");
        level.Add(DefTypes[data[0] % 3], DefId, "Def", definition, ", \"scale\": [1, 1, 2]");
        level.Add(TemplateType, TemplateId, "Family", family);
        level.Add(MaterialType, MaterialId, "Skin", Keys());
        level.Add(EffectType, EffectId, "Dust", Keys());
        level.Add(PlainType, SoundsId, "Sounds", sounds);
        level.Add(WeaponType, WeaponId, "Rifle", Keys());
        level.Add(ObjectType, SceneryId, "Rock", Keys());
        World world;
        if (level.LoadInto(world)) {
            // The lookup may find no character definition even when the level loads, hence the
            // null test.
            if (const auto* def = Find<CharacterDef>(world, DefId)) Exercise(*def);
        }
    }
    // The inner block has ended, so the World and the actors are already destroyed when the state
    // collections and model instances go.
    ActorStateCollection::DestroyAll();
    ModelManager::GetInstance()->DestroyAllInstances();
    EndFuzzInput();
    return 0;
}
