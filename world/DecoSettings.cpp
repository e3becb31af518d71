/*
 * Turns entity properties into material lists and model settings. Links are stored as ids and
 * resolved through the current scene, so its entity table must be filled before the lists are
 * read. The results are plain pointers that own nothing.
 */
#include "world/DecoSettings.h"

#include "engine/core/Log.h"
#include "scene/models/MaterialSource.h"
#include "world/Entity.h"
#include "world/LevelScene.h"
#include "world/ModelLodSource.h"
#include "world/World.h"

MaterialSource* ResolveMaterialLink(const Entity& object, uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    Entity* linked = scene ? scene->entities.FindById(id) : nullptr;
    if (!linked) return nullptr;
    World* world = World::GetInstance();
    // The variant is looked up by name, so a linked object without a name stands for itself.
    Entity* variant =
        world && linked->GetName() ? world->FindHighDetailVariant(*linked->GetName()) : nullptr;
    Entity* chosen = variant ? variant : linked;
    auto* material = dynamic_cast<MaterialSource*>(chosen);
    if (!material) {
        const PooledString* name = object.GetName();
        LogPrintf("Deco: \"%s\" links object %u, which is no material; the link is ignored",
                  name ? name->c_str() : "", id);
    }
    return material;
}

void ReadMaterialLinks(const Entity& object, const PooledString& property, bool multiple,
                       MaterialList& out) {
    const EntityProperty* links = object.FindProperty(property);
    if (!links) return;
    // With three links and multiple false, only the first is tried; if it fails, the others do not
    // step in.
    const uint32_t count = multiple ? links->GetCount() : 1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (!links->GetFirstWord(i, id)) continue;
        // Results are appended, so reading into a filled list adds to it.
        if (MaterialSource* material = ResolveMaterialLink(object, id)) out.push_back(material);
    }
}

bool ReadDayNightMaterials(const Entity& object, MaterialList& day, MaterialList& night) {
    static const PooledString multiName("UseMultiMaterials");
    static const PooledString dayName("Materials");
    static const PooledString nightName("MaterialsAlternate");
    bool multiple = false;
    object.GetBoolProperty(multiName, multiple);
    ReadMaterialLinks(object, dayName, multiple, day);
    ReadMaterialLinks(object, nightName, multiple, night);
    return multiple;
}

const ModelLodSource* FindLodCutoff(const Entity& object) {
    const EntityProperty* property = object.FindProperty("LodCutoff");
    // The embedded object belongs to the property, so the pointer is good only as long as the
    // property lives.
    return property ? dynamic_cast<const ModelLodSource*>(property->GetObject(0)) : nullptr;
}

void ReadModelSettings(const Entity& object, bool loopDefault, DecoModelSettings& settings) {
    static const PooledString modelName("Model");
    static const PooledString animationName("Animation");
    static const PooledString loopName("UseLoop");
    static const PooledString speedName("AnimSpeed");
    static const PooledString textureName("TexAnimation");
    object.GetStringProperty(modelName, settings.model);
    object.GetStringProperty(animationName, settings.animation);
    // The default goes in first because GetBoolProperty leaves its output alone when the property
    // is missing. The other fields likewise keep what they held.
    settings.loop = loopDefault;
    object.GetBoolProperty(loopName, settings.loop);
    object.GetIntProperty(speedName, settings.animationSpeed);
    object.GetStringProperty(textureName, settings.textureAnimation);
    settings.lodCutoff = FindLodCutoff(object);
}
