#include "game/characters/CharacterDef.h"

#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "game/characters/Actor.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"
#include "scene/models/MaterialSource.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

namespace {

constexpr int32_t FirstImpactMaterial = -1;
constexpr int32_t LastImpactMaterial = 14;

const Entity* Linked(const Entity& entity, const PooledString& name) {
    uint32_t id = 0;
    LevelScene* scene = LevelScene::GetCurrent();
    if (!scene || !entity.GetLinkProperty(name, id)) return nullptr;
    return scene->entities.FindById(id);
}

} // namespace

void CharacterDef::LoadProperties() {
    if (loaded) return;
    loaded = true;
    Entity::LoadProperties();
    static const PooledString model("Model"), massName("Mass"), volume("CollisionVolumeScale"),
        state("State"), health("Health"), impact("ImpactMaterial"), names("nameTextID"),
        invulnerable("isInvulnerable"), hide("hideOnDie"), hideEffect("hideOnDieEffect"),
        replace("replaceModelByEffect"), shadow("Shadow"), shadowMaterialName("ShadowMaterial");
    GetStringProperty(model, modelName);
    GetFloatProperty(massName, mass);
    GetVec3Property(volume, collisionVolumeScale);
    if (const EntityProperty* pair = FindProperty(state);
        pair && pair->GetType() == EntityPropertyType::LabelPair) {
        const PropertyPair* value = pair->GetPair(0);
        if (value && value->label[0]) stateMachineName = *value->label[0];
        if (value && value->label[1]) initialStateLabel = *value->label[1];
    }
    GetFloatProperty(health, maxHealth);
    int32_t material = LastImpactMaterial + 1;
    impactMask = 0;
    if (GetIntProperty(impact, material) && material >= FirstImpactMaterial &&
        material <= LastImpactMaterial)
        impactMask = (1u << (material + 1)) & 0xFFFFu;
    // An empty list leaves the characters without a name text (-1).
    nameTextIds.clear();
    if (const EntityProperty* list = FindProperty(names)) {
        const TextTable* texts = TextTable::GetInstance();
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            PooledString name;
            if (!GetStringProperty(names, name, i)) continue;
            nameTextIds.push_back(texts ? texts->GetIndexByName(name) : -1);
        }
    }
    isInvulnerable = false;
    GetBoolProperty(invulnerable, isInvulnerable);
    hideOnDie = replaceModelByEffect = false;
    hideOnDieEffect = nullptr;
    if (GetBoolProperty(hide, hideOnDie) && hideOnDie) {
        hideOnDieEffect = Linked(*this, hideEffect);
        GetBoolProperty(replace, replaceModelByEffect);
    }
    shadowModelName = PooledString();
    GetStringProperty(shadow, shadowModelName);
    // A link to anything but a material entity counts as none.
    shadowMaterial = dynamic_cast<const MaterialSource*>(Linked(*this, shadowMaterialName));
    if (readsWeaponList) LoadWeaponList();
}

void CharacterDef::LoadWeaponList() {
    static const PooledString weapon("Weapon");
    weapons.clear();
    const EntityProperty* list = FindProperty(weapon);
    LevelScene* scene = LevelScene::GetCurrent();
    if (!list || !scene) return;
    // The first entry that names no weapon definition ends the list.
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        uint32_t id = 0;
        Entity* found = GetLinkProperty(weapon, id, i) ? scene->entities.FindById(id) : nullptr;
        auto* definition = dynamic_cast<WeaponDef*>(found);
        if (!definition) {
            if (found)
                LogErrorPrintf("Definition %u: weapon %u (%u) is no weapon definition; the list "
                               "ends there",
                               GetId(), i, id);
            break;
        }
        definition->LoadProperties();
        weapons.push_back(definition);
    }
}

void CharacterDef::EquipWeapons(WeaponHandler& handler) const {
    const int32_t n = GetWeaponCount();
    handler.AllocateSlots(n);
    if (n <= 0) return;
    for (int32_t i = 0; i < n; ++i) handler.SetWeapon(i, weapons[size_t(i)]);
    handler.SelectWeapon(0, false, false);
}

void CharacterDef::ApplyToCharacter(Actor& actor, bool /*invulnerable*/) const {
    const_cast<CharacterDef*>(this)->LoadProperties();
    if (modelName.Length() > 0) actor.CreateDefinitionModel(modelName);
}
