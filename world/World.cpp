#include "world/World.h"

#include "game/ai/GroupManager.h"
#include "game/ai/PathNetwork.h"
#include "game/objects/CameraSettings.h"
#include "game/objects/LensFlare.h"
#include "game/script/LuaManager.h"
#include "scene/RenderScene.h"
#include "scene/graph/CameraNode.h"
#include "world/Entity.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectClassTable.h"
#include "world/TypeIndexMap.h"
#include "world/WorldObject.h"

#include <array>

namespace {

// The names entered before any level, in index order after "null".
constexpr std::array<const char*, 8> BuiltinTypeNames = {
    "deco", "player", "camera", "marker", "npc", "interactible", "mapIcon", "vehicle"};
// Camera's index variable is set when the first camera is made.
constexpr const char* CameraTypeName = "camera";

} // namespace

World::World() = default;

World::~World() = default;

void World::RegisterBuiltinTypeIndices() {
    TypeIndexMap& map = TypeIndexMap::Instance();
    if (!map.IsEmpty()) return;
    map.Enter(PooledString("null"), 0);
    const ObjectClassTable& table = ObjectClassTable::Instance();
    for (const char* text : BuiltinTypeNames) {
        PooledString name(text);
        map.Enter(name, int32_t(map.Size() + 1));
        int32_t index = map.Find(name);
        const ObjectClassTable::Row* row = table.Find(name);
        if (row && row->objectClass.typeIndex && CompareNoCase(text, CameraTypeName) != 0)
            *row->objectClass.typeIndex = index;
    }
}

Entity* World::CreateObject(const LevelTypeDesc* type) {
    // A record without a name counts as named by the empty text, like the level's own "".
    static const PooledString emptyName("");
    const PooledString& name = type && type->name ? *type->name : emptyName;
    int32_t index = TypeIndexMap::Instance().IndexOf(name);
    const ObjectClassTable& table = ObjectClassTable::Instance();
    if (const ObjectClassTable::Row* row = table.Find(name)) {
        Entity* object = row->objectClass.create(type);
        if (row->objectClass.typeIndex) *row->objectClass.typeIndex = index;
        if (row->objectClass.onCreated) row->objectClass.onCreated(*this, *object);
        return object;
    }
    Entity* object = new Entity(type);
    if (ObjectClass::OnCreated hook = table.FindPlainHook(name)) hook(*this, *object);
    return object;
}

void World::SetInUpdateList(WorldObject* object, bool on) {
    updateList.Set(object, on);
}

void World::SetInDrawList(WorldObject* object, bool on) {
    drawList.Set(object, on);
}

bool IsCharacter(const Entity* object) {
    if (object == nullptr) return false;
    static const PooledString npc("npc"), player("player"), vehicle("vehicle");
    const TypeIndexMap& map = TypeIndexMap::Instance();
    int32_t index = object->GetTypeIndex();
    return index == map.Find(npc) || index == map.Find(player) || index == map.Find(vehicle);
}
