/*
 * Resolves a race entry's two link properties into entities of the current level; a pointer ends
 * up null when there is no level, no link or a zero id.
 */
#include "game/objects/RaceMember.h"

#include "world/LevelScene.h"

namespace {

Entity* LinkedEntity(const Entity& record, const PooledString& key) {
    uint32_t id = 0;
    LevelScene* scene = LevelScene::GetCurrent();
    if (!scene || !record.GetLinkProperty(key, id) || id == 0) return nullptr;
    return scene->entities.FindById(id);
}

} // namespace

const PooledString* RaceMember::GetTypeName() const {
    static const PooledString name("RaceMember");
    return &name;
}

void RaceMember::LoadProperties() {
    static const PooledString driverName("Driver"), vehicleName("Vehicle");
    driver = LinkedEntity(*this, driverName);
    vehicle = LinkedEntity(*this, vehicleName);
}
