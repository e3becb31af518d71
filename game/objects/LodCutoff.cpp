/*
 * Reads switch distances and a draw cutoff from the object's properties and copies them into the
 * model instances passed to Apply.
 */
#include "game/objects/LodCutoff.h"

#include "engine/core/PooledString.h"
#include "game/objects/LevelDef.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"

void LodCutoff::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString lod2Name("LOD2");
    static const PooledString lod3Name("LOD3");
    static const PooledString lod4Name("LOD4");
    static const PooledString cutoffName("Cutoff");
    GetFloatProperty(lod2Name, lod2);
    GetFloatProperty(lod3Name, lod3);
    GetFloatProperty(lod4Name, lod4);
    GetFloatProperty(cutoffName, cutoff);
}

const PooledString* LodCutoff::GetTypeName() const {
    static const PooledString name("LodCutoff");
    return &name;
}

void LodCutoff::Apply(ModelInstance* instance) const {
    if (!instance) return;
    // The model's switch distances start with the one to its second level.
    const float distances[SwitchCount] = {lod2, lod3, lod4};
    // With LOD2 0 and LOD3 40, lodDistances[0] keeps the model's own value and lodDistances[1]
    // becomes 40.
    for (int i = 0; i < SwitchCount; ++i)
        if (distances[i] > 0.0f) instance->lodDistances[size_t(i)] = distances[i];
    if (cutoff == 0.0f) {
        instance->distanceCull = 0;
        return;
    }
    instance->distanceCull = 1;
    if (cutoff > 0.0f) {
        instance->cullDistance = cutoff;
    } else {
        // The level's cutoff is copied as it stands now, so Apply must run again to pick up a
        // definition loaded later. Without a current level the scene's standard distance is used.
        const LevelDef* level = LevelDef::GetCurrent();
        instance->cullDistance =
            level ? level->GetDefaultCutoff() : RenderScene::DefaultCullDistance;
    }
}
