// The World's level data: the level paths, the object factory over the object class table and
// the type indices, the update and draw lists, the character lists, the ground probes and the
// draw-list state. The setting-up and the frame, which drive the game's managers of a level,
// are game/level's WorldSetup.cpp and WorldFrame.cpp.
#include "world/World.h"

#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/Renderer.h"
#include "scene/collision/CollisionWorld.h"
#include "world/Entity.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectClassTable.h"
#include "world/TypeIndexMap.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The names entered before any level, in index order after "null".
constexpr std::array<const char*, 8> BuiltinTypeNames = {
    "deco", "player", "camera", "marker", "npc", "interactible", "mapIcon", "vehicle"};
// Camera's index variable is set when the first camera is made.
constexpr const char* CameraTypeName = "camera";
constexpr const char* HighDetailSuffixFormat = "%s_ipad2";

// The rays of the ground probes start this high and reach this far down.
constexpr float GroundRayTop = 150.0f;
// From z 150 the short ray ends at -150 and the long one at -450.
constexpr float GroundRayLength = 300.0f;
constexpr float GroundRayLongLength = 600.0f;
constexpr float NearRayTop = 45.0f;
constexpr float NearRayLength = 90.0f;
const Vec3 Down{0.0f, 0.0f, -1.0f};
// The draw list state gives every object this level of detail.
constexpr float DrawStateDetail = 100.0f;

// Compares by address and keeps the order of the remaining entries; a list without the object
// stays as it is.
template <class T>
void EraseFirst(std::vector<T*>& list, const Entity* object) {
    auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end()) list.erase(it);
}

// Copies the bit pattern instead of converting the number, so 100.0f is written as 0x42C80000 and
// not as the integer 100.
void WriteFloat(WritableStream& stream, float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(stream, bits);
}

} // namespace

const std::array<const char*, World::LevelPathCount> World::LevelPaths = {
    "levels/a03.bquarn",
    "levels/a04.bquarn",
    "levels/a05.bquarn",
    "levels/a06.bquarn",
    "levels/a06_cementerydungeon.bquarn",
    "levels/a06_ponddungeon.bquarn",
    "levels/a04_ranchdungeon.bquarn",
};

// The profile is checked first, so other profiles neither build the suffixed name nor search the
// table.
Entity* World::FindHighDetailVariant(const PooledString& name) {
    if (!IsHighQualityProfile(Renderer::GetDeviceProfileId())) return nullptr;
    return entities.FindByName(PooledString(FormatString(HighDetailSuffixFormat, name.c_str())));
}

PathNetwork* World::GetUrbanNetwork(size_t index) const {
    return index < urbanNetworks.size() ? urbanNetworks[index].get() : nullptr;
}

void World::RegisterBuiltinTypeIndices() {
    TypeIndexMap& map = TypeIndexMap::Instance();
    // Any earlier entry would shift the fixed numbers, so the names are entered on an empty map
    // only.
    if (!map.IsEmpty()) return;
    map.Enter(PooledString("null"), 0);
    const ObjectClassTable& table = ObjectClassTable::Instance();
    for (const char* text : BuiltinTypeNames) {
        PooledString name(text);
        // The size is taken before the entry: "null" alone makes it 1, so "deco" gets 2. Number 1
        // stays unused, and with nine names ending at 9, IndexOf continues at 10 without a clash.
        map.Enter(name, int32_t(map.Size() + 1));
        int32_t index = map.Find(name);
        const ObjectClassTable::Row* row = table.Find(name);
        if (row && row->objectClass.typeIndex && CompareNoCase(text, CameraTypeName) != 0)
            *row->objectClass.typeIndex = index;
    }
}

// The name gets its index before the class lookup, so names without a class row are numbered too.
// The caller receives a raw pointer to the new object; this function itself puts it in no list or
// table.
Entity* World::CreateObject(const LevelTypeDesc* type) {
    // A record without a name counts as named by the empty text, like the level's own "".
    static const PooledString emptyName("");
    const PooledString& name = type && type->name ? *type->name : emptyName;
    int32_t index = TypeIndexMap::Instance().IndexOf(name);
    const ObjectClassTable& table = ObjectClassTable::Instance();
    if (const ObjectClassTable::Row* row = table.Find(name)) {
        Entity* object = row->objectClass.create(type);
        // Set after the create call and before the hook, so the hook can rely on the class's index
        // while the first object's constructor cannot. Later objects write the same number again,
        // since a name's index does not change.
        if (row->objectClass.typeIndex) *row->objectClass.typeIndex = index;
        if (row->objectClass.onCreated) row->objectClass.onCreated(*this, *object);
        return object;
    }
    Entity* object = new Entity(type);
    // A name without a class row can still have a hook, which then runs on the plain entity.
    if (ObjectClass::OnCreated hook = table.FindPlainHook(name)) hook(*this, *object);
    return object;
}

void World::SetInUpdateList(WorldObject* object, bool on) {
    updateList.Set(object, on);
}

void World::SetInDrawList(WorldObject* object, bool on) {
    drawList.Set(object, on);
}

// An NPC is held both in the entity table and in characters. Nothing here looks for an earlier
// entry in characters, so add each NPC once: RemoveNpc erases a single entry per call.
void World::AddNpc(Entity* npc) {
    if (npc == nullptr) return;
    entities.Add(npc);
    characters.push_back(npc);
}

void World::AddVehicle(Entity* vehicle) {
    if (vehicle == nullptr) return;
    entities.Add(vehicle);
    vehicles.push_back(vehicle);
}

void World::RemoveNpc(Entity* npc) {
    entities.Remove(npc);
    EraseFirst(characters, npc);
}

// Only takes the vehicle out of the table and the list; it deletes nothing and leaves the destroy
// queue alone.
void World::RemoveVehicle(Entity* vehicle) {
    entities.Remove(vehicle);
    EraseFirst(vehicles, vehicle);
}

void World::QueueDestroy(Entity* object) {
    if (object == nullptr) return;
    // Dropping the old entry first keeps each object in the queue at most once, so it is not
    // destroyed twice. With a, b, c queued, queueing a again gives b, c, a.
    EraseFirst(destroyQueue, object);
    destroyQueue.push_back(object);
}

bool World::ProbeGroundHeight(float x, float y, float& z) const {
    CollisionWorld* collision = CollisionWorld::GetInstance();
    if (collision == nullptr) return false;
    const Vec3 origin{x, y, GroundRayTop};
    Vec3 hitPoint;
    CollisionHit hit;
    // The long ray is cast only when the short one misses: ground at z -200 lies below the short
    // ray's end at -150 and is found by the second cast. When both miss, z keeps the caller's
    // value.
    if (!collision->RayCast(origin, Down, GroundRayLength, hitPoint, hit) &&
        !collision->RayCast(origin, Down, GroundRayLongLength, hitPoint, hit))
        return false;
    z = hitPoint.z;
    return true;
}

bool World::ProbeGroundNear(const Vec3& point, float& z, Vec3& normal, uint32_t& flags) const {
    CollisionWorld* collision = CollisionWorld::GetInstance();
    if (collision == nullptr) return false;
    Vec3 hitPoint;
    CollisionHit hit;
    // Only x and y of the point are used. The ray runs from z 45 to -45 whatever the point's
    // height, and there is no longer second cast; on a miss the three outputs stay unchanged.
    if (!collision->RayCast({point.x, point.y, NearRayTop}, Down, NearRayLength, hitPoint, hit))
        return false;
    z = hitPoint.z;
    normal = hit.normal;
    flags = hit.triangle.flags;
    return true;
}

// Id 0 stands for no object, and an id that is not in the table is ignored.
void World::SetVisibleById(uint32_t id, bool visible) {
    if (id == 0) return;
    if (Entity* object = entities.FindById(id)) object->SetVisible(visible);
}

// Writes the count, then for each object its id, name, level of detail as float bits, and one byte
// for shown. Whatever reads the stream must take the fields in this order and these widths.
void World::WriteDrawListState(WritableStream& stream) const {
    WriteInt32(stream, int32_t(drawList.size()));
    static const PooledString unnamed;
    for (const WorldObject* object : drawList) {
        WriteInt32(stream, object->GetId());
        WritePooledString(stream, object->GetName() ? *object->GetName() : unnamed);
        WriteFloat(stream, DrawStateDetail);
        // IsHidden is virtual, so availability is asked separately in case an override leaves it
        // out.
        const uint8_t shown = !object->IsHidden() && object->IsAvailable() ? 1 : 0;
        stream.Write(&shown, 1);
    }
}

// The same bytes that WriteDrawListState writes for an empty draw list.
void World::WriteEmptyObjectList(WritableStream& stream) {
    WriteInt32(stream, 0);
}

bool IsCharacter(const Entity* object) {
    if (object == nullptr) return false;
    static const PooledString npc("npc"), player("player"), vehicle("vehicle");
    const TypeIndexMap& map = TypeIndexMap::Instance();
    int32_t index = object->GetTypeIndex();
    // A name not yet in the map gives NotFound, -1, which does not match the 0 that
    // WorldObject::GetTypeIndex returns by default.
    return index == map.Find(npc) || index == map.Find(player) || index == map.Find(vehicle);
}
