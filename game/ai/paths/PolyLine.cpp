/*
 * Resolves a point's links and keeps its ground point. Links are stored as object ids and looked
 * up in the current level at each call, so a walk depends on the scene that is loaded at that
 * moment. Neither walking method remembers anything: the caller passes in where it came from, and
 * that alone sets the direction.
 */
#include "game/ai/paths/PolyLine.h"

#include "world/EntityProperty.h"
#include "world/LevelScene.h"
#include "world/World.h"

void PolyLine::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString linksName("Links");
    links.clear();
    // A point without links has its ground point all the same.
    groundPoint = PositionOf(*this);
    const EntityProperty* property = FindProperty(linksName);
    if (property == nullptr) return;
    uint32_t id = 0;
    for (uint32_t i = 0; i < property->GetCount(); ++i)
        if (property->GetFirstWord(i, id)) links.push_back(id);
}

void PolyLine::FinishInit() {
    WorldObject::FinishInit();
    groundPoint = PositionOf(*this);
    if (World* world = World::GetInstance())
        world->ProbeGroundHeight(groundPoint.x, groundPoint.y, groundPoint.z);
}

Entity* PolyLine::GetNextPoint(const Entity* from) const {
    if (from == nullptr) return nullptr;
    // A lone link is taken without the tests below, so a dead end sends the walker back.
    if (links.size() == 1) return FindLevelObject(links.front());
    Entity* last = const_cast<Entity*>(from);
    for (uint32_t id : links) {
        Entity* object = FindLevelObject(id);
        if (object == nullptr) return nullptr;
        // Set before the tests, so the fallback is the last link even if it was rejected. With
        // links A and B, arriving from A while B is impassable answers B; arriving from B while A
        // is impassable turns back to B.
        last = object;
        if (object == from) continue;
        auto* point = dynamic_cast<const PolyLine*>(object);
        if (point && !point->passable) continue;
        return object;
    }
    return last;
}

Entity* PolyLine::GetOtherLink(const Entity* from) const {
    for (uint32_t id : links) {
        Entity* object = FindLevelObject(id);
        if (object == nullptr) return nullptr;
        if (object != from) return object;
    }
    return const_cast<Entity*>(from);
}

Vec3 PositionOf(const Entity& entity) {
    const Vec3* position = entity.GetPosition();
    return position ? *position : Vec3{};
}

Entity* FindLevelObject(uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene ? scene->entities.FindById(id) : nullptr;
}
