/*
 * Reads a character definition's properties once, on first need, and applies the result to actors.
 * LoadProperties runs ReadLook first, because that settles whether a template supplies the look,
 * which ReadBodyPartList and ApplyToCharacter rely on later. Links to other objects are resolved
 * through the current level scene, so the scene has to hold them by then. The weapon list is built
 * by a separate call, LoadWeaponList, which must have run before EquipWeapons can hand weapons to
 * a handler.
 */
#include "game/characters/CharacterDef.h"

#include "engine/core/FilePath.h"
#include "engine/core/Log.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/TextTable.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterScale.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"
#include "game/quests/ItemLoot.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/models/MaterialSource.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"
#include "world/ModelLodSource.h"

#include <string>

namespace {

constexpr uint32_t ImpactMaskBits = 0xFFFFu;
constexpr int32_t FullAnimationSpeedPercent = 100;
constexpr float PercentToFraction = 0.01f;

// The state types whose action has a key of its own, and that key.
struct ActionKey {
    int32_t stateType;
    const char* key;
};
constexpr ActionKey ActionKeys[] = {{0, "StateActionNavigation"},
                                    {1, "StateActionCover"},
                                    {2, "StateActionDriving"},
                                    {10, "StateActionHurt"}};

Entity* Linked(const Entity& entity, const PooledString& name, uint32_t index = 0) {
    uint32_t id = 0;
    LevelScene* scene = LevelScene::GetCurrent();
    if (!scene || !entity.GetLinkProperty(name, id, index)) return nullptr;
    return scene->entities.FindById(id);
}

// The two labels of a label pair's first value; false when the property is no label pair.
bool ReadLabelPair(const Entity& entity, const PooledString& name, PooledString& first,
                   PooledString& second) {
    const EntityProperty* pair = entity.FindProperty(name);
    if (!pair || pair->GetType() != EntityPropertyType::LabelPair) return false;
    const PropertyPair* value = pair->GetPair(0);
    if (!value) return false;
    // A missing label leaves its output untouched and the result is still true, so a caller that
    // needs both must test them for emptiness.
    if (value->label[0]) first = *value->label[0];
    if (value->label[1]) second = *value->label[1];
    return true;
}

// A model name from the level becomes a file name: an unsafe one is refused (empty).
void ReadResourceName(const Entity& entity, const PooledString& key, PooledString& out) {
    PooledString name;
    if (!entity.GetStringProperty(key, name)) return;
    if (!IsSafeResourceName(name)) {
        LogErrorPrintf("Definition %d: %s \"%s\" is no safe resource name; it is ignored",
                       entity.GetId(), key.c_str(), name.c_str());
        return;
    }
    out = name;
}

} // namespace

// The order fixes a surface's index in the three effect arrays, and the spelling forms the end of
// the property key: index 1 in the walk array is read from "WalkEffectSnow".
const char* const CharacterDef::SurfaceNames[SurfaceCount] = {
    "Sand", "Snow", "Water", "Rock", "Metal", "Glass", "Flesh", "Wood", "Ice", "Grass", "Gravel"};

CharacterDef::CharacterDef(const LevelTypeDesc* typeRecord)
    : Entity(typeRecord), definitionIndex(nextDefinitionIndex++) {}

CharacterDef::~CharacterDef() = default;

const PooledString* CharacterDef::GetTypeName() const {
    return &PooledString::Empty;
}

uint32_t CharacterDef::ImpactMaskOf(int32_t material) {
    // Tested before the shift: outside the range the shift would be undefined or lost.
    if (material < FirstImpactMaterial || material > LastImpactMaterial) return 0;
    // Bit material + 1 stands for the material: 3, when in range, gives 1 << 4 = 16. The mask then
    // keeps the low 16 bits, so a material above 14 would give 0.
    return (1u << uint32_t(material + 1)) & ImpactMaskBits;
}

void CharacterDef::LoadProperties() {
    if (loaded) return;
    // Set before the work, so a nested call returns at once and a run that stops after ReadLook is
    // not repeated.
    loaded = true;
    Entity::LoadProperties();
    // Without materials where the definition asks for a list, the rest keeps its defaults.
    if (!ReadLook()) return;
    static const PooledString shadow("Shadow"), shadowMat("ShadowMaterial"), massName("Mass"),
        volume("CollisionVolumeScale"), state("State"), health("Health"), impact("ImpactMaterial"),
        names("nameTextID"), walk("WalkSpeedMod"), run("RunSpeed"), turn("TurnSpeed"),
        invulnerable("isInvulnerable"), hide("hideOnDie"), hideEffect("hideOnDieEffect"),
        replace("replaceModelByEffect");
    ReadResourceName(*this, shadow, shadowName);
    shadowMaterial = dynamic_cast<const MaterialSource*>(Linked(*this, shadowMat));
    animationSpeedPercent = FullAnimationSpeedPercent;
    animationLoop = false;

    GetFloatProperty(massName, mass);
    GetVec3Property(volume, collisionVolumeScale);
    ReadLabelPair(*this, state, stateMachineName, initialStateLabel);
    if (HasProperty(health)) GetFloatProperty(health, maxHealth);
    // One past the last valid material: if GetIntProperty leaves the value alone, ImpactMaskOf
    // turns it into an empty mask.
    int32_t material = LastImpactMaterial + 1;
    GetIntProperty(impact, material);
    impactMask = ImpactMaskOf(material);

    // An empty or missing list leaves the characters without a name text (-1).
    nameTextIds.clear();
    if (const EntityProperty* list = FindProperty(names)) {
        const TextTable* texts = TextTable::GetInstance();
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            PooledString name;
            GetStringProperty(names, name, i);
            nameTextIds.push_back(texts ? texts->GetIndexByName(name) : -1);
        }
    }
    // WalkSpeedMod decides for all three: without it RunSpeed and TurnSpeed are not read even if
    // present, and the fields keep their defaults.
    if (HasProperty(walk)) {
        GetFloatProperty(walk, walkSpeedFactor);
        GetFloatProperty(run, runSpeed);
        GetFloatProperty(turn, turnSpeed);
    }
    isInvulnerable = false;
    GetBoolProperty(invulnerable, isInvulnerable);
    ReadRandomStateSounds();

    hideOnDie = replaceModelByEffect = false;
    hideOnDieEffect = nullptr;
    // The effect and the replacement flag count only with hideOnDie set; otherwise they stay null
    // and false.
    if (GetBoolProperty(hide, hideOnDie) && hideOnDie) {
        hideOnDieEffect = Linked(*this, hideEffect);
        GetBoolProperty(replace, replaceModelByEffect);
    }
    const Entity** effects[] = {walkEffects, runEffects, landEffects};
    const char* prefixes[] = {"WalkEffect", "RunEffect", "LandEffect"};
    for (size_t kind = 0; kind < 3; ++kind)
        for (size_t s = 0; s < SurfaceCount; ++s)
            effects[kind][s] = Linked(
                *this, PooledString((std::string(prefixes[kind]) + SurfaceNames[s]).c_str()));
    PropagateTransform();
    ReadLoot();
    ReadBodyPartList();
}

// Chooses between a template and the definition's own look. A present "Template" property selects
// the template, but "UseTemplate" can override that, so a template may be linked and still
// switched off. On the template path the own model and materials are not read. False is returned
// only when several materials are asked for and there is no list.
bool CharacterDef::ReadLook() {
    static const PooledString useTemplate("UseTemplate"), templateName("Template"), model("Model"),
        multi("UseMultiMaterials"), materialsName("Materials");
    bool fromTemplate = HasProperty(templateName);
    if (FindProperty(useTemplate)) GetBoolProperty(useTemplate, fromTemplate);
    if (fromTemplate) {
        Entity* linked = Linked(*this, templateName);
        npcTemplate = dynamic_cast<NPCTemplate*>(linked);
        if (linked && !npcTemplate)
            LogErrorPrintf("Definition %d: \"Template\" links object %d, which is no NPC "
                           "template; the definition has no template",
                           GetId(), linked->GetId());
        return true;
    }
    ReadResourceName(*this, model, modelName);
    bool multiple = false;
    GetBoolProperty(multi, multiple);
    const EntityProperty* list = FindProperty(materialsName);
    if (multiple && !list) return false;
    // Without UseMultiMaterials just the first entry of a list counts: five entries give one
    // material, or five with the flag. An entry without a link is kept as null, so later ones hold
    // their positions.
    const uint32_t count = multiple ? list->GetCount() : (list ? 1u : 0u);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        materials.push_back(list->GetFirstWord(i, id) ? ResolveMaterialLink(*this, id) : nullptr);
    }
    return true;
}

// Makes one record per value of a list that sits on a linked object, not on this definition. A
// value that is no object keeps a default record, so indices still match the list. The other
// records get their timing and trigger first, then the state they belong to, looked up by machine
// and state name.
void CharacterDef::ReadRandomStateSounds() {
    static const PooledString def("randomStateSoundsDef"), list("randomStateSounds"),
        label("soundEventLabel"), minTime("minTime"), maxTime("maxTime"), repeat("repeat"),
        trigger("triggerType"), stateType("StateType"), state("State");
    randomStateSounds.clear();
    const Entity* holder = HasProperty(def) ? Linked(*this, def) : nullptr;
    const EntityProperty* entries = holder ? holder->FindProperty(list) : nullptr;
    if (!entries) return;
    const StateDataRegistry* registry = StateDataRegistry::GetInstance();
    randomStateSounds.resize(entries->GetCount());
    for (uint32_t i = 0; i < entries->GetCount(); ++i) {
        RandomStateSound& sound = randomStateSounds[i];
        const Entity* entry = entries->GetObject(i);
        if (!entry) continue;
        entry->GetIntProperty(minTime, sound.minDelayMs);
        entry->GetIntProperty(maxTime, sound.maxDelayMs);
        entry->GetStringProperty(label, sound.label);
        entry->GetBoolProperty(repeat, sound.repeats);
        entry->GetIntProperty(trigger, sound.kind);
        entry->GetIntProperty(stateType, sound.stateType);
        // State types outside the table, such as 3, leave action at its default; type 10 reads it
        // from "StateActionHurt".
        for (const ActionKey& key : ActionKeys)
            if (key.stateType == sound.stateType)
                entry->GetIntProperty(PooledString(key.key), sound.action);
        // Stays -1 when either name is empty or the machine is not found; the values read above
        // are kept all the same.
        sound.stateRow = -1;
        PooledString machineName, stateName;
        if (!ReadLabelPair(*entry, state, machineName, stateName) || machineName.Length() == 0 ||
            stateName.Length() == 0)
            continue;
        const StateMachineData* machine = registry ? registry->FindMachine(machineName) : nullptr;
        if (!machine) continue;
        ActorStateCollection::GetOrCreate(machine);
        sound.stateRow = machine->FindState(stateName);
    }
}

// The "items" list is consulted only when "itemsLoot" is missing; an empty "itemsLoot" still wins
// and gives no loot.
void CharacterDef::ReadLoot() {
    static const PooledString itemsLoot("itemsLoot"), items("items");
    loot.clear();
    const EntityProperty* list = FindProperty(itemsLoot);
    if (!list) list = FindProperty(items);
    if (!list) return;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        auto* entry = dynamic_cast<ItemLoot*>(list->GetObject(i));
        if (!entry) continue;
        // The entry's own properties are loaded before it is copied. The definition owns the
        // copies, not the entries in the list.
        entry->LoadProperties();
        auto copy = std::make_unique<ItemLoot>(entry->GetTypeRecord());
        entry->CopyTo(*copy);
        loot.push_back(std::move(copy));
    }
}

// A template's parts come first and stay unless this definition turns detection on. Then
// ReadBodyParts replaces them all and merges nothing: four template parts and two of its own leave
// two, and a missing list leaves none.
void CharacterDef::ReadBodyPartList() {
    static const PooledString enable("enablePartDection"), parts("BodyParts");
    if (npcTemplate) {
        npcTemplate->LoadProperties();
        bodyParts = npcTemplate->bodyParts;
    }
    partDetection = false;
    if (FindProperty(enable)) GetBoolProperty(enable, partDetection);
    if (partDetection) ReadBodyParts(bodyParts, FindProperty(parts));
}

void CharacterDef::LoadWeaponList() {
    static const PooledString weapon("Weapon");
    weapons.clear();
    const EntityProperty* list = FindProperty(weapon);
    if (!list) return;
    // The first entry that names no weapon definition ends the list.
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        // The index picks the link within the one property. With four links of which the third
        // fails, two weapons remain and the fourth is not looked at.
        Entity* found = Linked(*this, weapon, i);
        auto* definition = dynamic_cast<WeaponDef*>(found);
        if (!definition) {
            if (found)
                LogErrorPrintf("Definition %d: weapon %u (%d) is no weapon definition; the list "
                               "ends there",
                               GetId(), i, found->GetId());
            break;
        }
        definition->LoadProperties();
        weapons.push_back(definition);
    }
}

// Loads on first use; the cast is needed because loading changes the object while the method is
// const. The count is that of the list LoadWeaponList built, and zero before that.
int32_t CharacterDef::GetWeaponCount() const {
    const_cast<CharacterDef*>(this)->LoadProperties();
    return int32_t(weapons.size());
}

const WeaponDef* CharacterDef::GetWeapon(int32_t index) const {
    const_cast<CharacterDef*>(this)->LoadProperties();
    return index >= 0 && size_t(index) < weapons.size() ? weapons[size_t(index)] : nullptr;
}

// GetWeaponCount comes first because it also triggers loading. Slots are allocated even for a
// count of zero; otherwise every slot is filled before slot 0 is selected.
void CharacterDef::EquipWeapons(WeaponHandler& handler) const {
    const int32_t n = GetWeaponCount();
    handler.AllocateSlots(n);
    if (n <= 0) return;
    for (int32_t i = 0; i < n; ++i) handler.SetWeapon(i, weapons[size_t(i)]);
    handler.SelectWeapon(0, false, false);
}

// The look comes first, from the template or from this definition, because the detail and
// animation settings below work on the model the actor has by then. Those settings are taken from
// this definition in both cases.
void CharacterDef::ApplyToCharacter(Actor& actor) const {
    const_cast<CharacterDef*>(this)->LoadProperties();
    if (npcTemplate) {
        npcTemplate->ApplyToCharacter(actor);
    } else {
        if (modelName.Length() > 0) actor.CreateDefinitionModel(modelName);
        actor.dayMaterials.insert(actor.dayMaterials.end(), materials.begin(), materials.end());
        ApplyCharacterScale(actor, GetScale());
    }
    if (AnimatedModelInstance* model = actor.GetModel()) {
        if (const ModelLodSource* lod = FindLodCutoff(*this)) lod->Apply(model);
        AnimationPlayer* player = model->EnsurePlayer();
        // 100 percent gives a speed of 1.0, and 50 gives 0.5.
        player->speed = float(animationSpeedPercent) * PercentToFraction;
        player->looping = animationLoop;
    }
    actor.PropagateTransform();
}

// Without a template no mesh is removed and the answer is false.
bool CharacterDef::OnHeadShot(Actor& actor) const {
    return npcTemplate ? npcTemplate->RemoveHeadMeshes(actor) : false;
}
