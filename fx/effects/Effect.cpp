/*
 * Reads an effect definition's properties and turns its material, light and particle links into
 * pointers through the current level scene. Links that can't be resolved become null pointers
 * rather than errors, so users of the definition have to check them.
 */
#include "fx/effects/Effect.h"

#include "fx/particles/ParticleEffectPool.h"
#include "scene/models/MaterialSource.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

namespace {

Entity* FindEntity(uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene ? scene->entities.FindById(id) : nullptr;
}

MaterialSource* FindMaterial(uint32_t id) {
    // The cast passes null through, so a missing scene, an unknown id and an object of another
    // type all give null.
    return dynamic_cast<MaterialSource*>(FindEntity(id));
}

} // namespace

const PooledString* Effect::GetTypeName() const {
    static const PooledString name("effect");
    return &name;
}

void Effect::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString modelKey("Model"), animKey("Anim"), loopKey("UseLoop"),
        multiKey("UseMultiMaterials"), materialsKey("Materials"), soundKey("ImpactSoundEventLabel"),
        emitterKey("Emmiter"), lightKey("Light"), impostorKey("isImpostor");
    GetStringProperty(modelKey, modelName);
    GetStringProperty(animKey, animName);
    GetBoolProperty(loopKey, useLoop);
    bool multi = false;
    GetBoolProperty(multiKey, multi);
    // Keeps a repeated load from appending to the old list.
    materials.clear();
    if (multi) {
        // Without the property the later keys are still read.
        if (const EntityProperty* list = FindProperty(materialsKey)) {
            for (uint32_t i = 0; i < list->GetCount(); ++i) {
                uint32_t id = 0;
                list->GetFirstWord(i, id);
                // Null results are stored too, because the position in the list is the model's
                // material slot.
                materials.push_back(FindMaterial(id));
            }
        }
    } else {
        uint32_t id = 0;
        // Gives a list of one, which EffectManager::SpawnModel applies to the whole model.
        if (GetLinkProperty(materialsKey, id)) materials.push_back(FindMaterial(id));
    }
    GetStringProperty(soundKey, impactSoundLabel);
    uint32_t id = 0;
    if (GetLinkProperty(emitterKey, id) && id != 0) {
        LevelScene* scene = LevelScene::GetCurrent();
        particlePool = scene ? scene->particleTemplates.FindById(id) : nullptr;
    }
    id = 0;
    if (GetLinkProperty(lightKey, id) && id != 0) light = FindEntity(id);
    GetBoolProperty(impostorKey, isImpostor);
}
