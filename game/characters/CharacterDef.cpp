#include "game/characters/CharacterDef.h"

#include "engine/core/TextTable.h"
#include "game/characters/Actor.h"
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
        replace("replaceModelByEffect");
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
}

void CharacterDef::ApplyToCharacter(Actor& actor, bool /*invulnerable*/) const {
    const_cast<CharacterDef*>(this)->LoadProperties();
    if (modelName.Length() > 0) actor.CreateDefinitionModel(modelName);
}
