/*
 * Stores the ids of linked objects and looks them up anew on each request.
 */
#include "game/objects/PolyLine.h"

#include "world/EntityProperty.h"
#include "world/LevelScene.h"

void PolyLine::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString linksName("Links");
    links.clear();
    const EntityProperty* property = FindProperty(linksName);
    if (property == nullptr) return;
    uint32_t id = 0;
    for (uint32_t i = 0; i < property->GetCount(); ++i)
        if (property->GetFirstWord(i, id)) links.push_back(id);
}

// Returns the first linked object other than the given one: with links 4 and 7, coming from 4
// gives 7. An id that does not resolve ends the search with null.
Entity* PolyLine::GetOtherLink(const Entity* from) const {
    for (uint32_t id : links) {
        Entity* object = FindLevelObject(id);
        if (object == nullptr) return nullptr;
        if (object != from) return object;
    }
    return const_cast<Entity*>(from);
}

Entity* FindLevelObject(uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene ? scene->entities.FindById(id) : nullptr;
}
