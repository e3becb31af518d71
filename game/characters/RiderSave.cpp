// The save record of what a character rides: the vehicle's placement, and its name when the
// vehicle came from the level (it has properties), so that loading finds it again.
#include "engine/core/DataReader.h"
#include "engine/core/StreamStrings.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "world/Entity.h"
#include "world/LevelScene.h"
#include "world/World.h"

namespace {

constexpr uint8_t Riding = 0x01;
constexpr uint8_t Named = 0x02;

} // namespace

void Rider::SaveRecord(WritableStream& stream, const Entity* vehicle) {
    const bool named = vehicle && vehicle->GetPropertyCount() > 0 && vehicle->GetName();
    const uint8_t flags = uint8_t((vehicle ? Riding : 0) | (named ? Named : 0));
    stream.Write(&flags, sizeof flags);
    if (!vehicle) return;
    const Vec3* position = vehicle->GetPosition();
    const Quat* rotation = vehicle->GetRotation();
    stream.WriteVec3(position ? *position : Entity::ZeroVector);
    stream.WriteVec4(rotation ? *rotation : Entity::IdentityRotation);
    if (named) WritePooledString(stream, *vehicle->GetName());
}

bool Rider::LoadRecord(Stream& stream, Vehicle*& vehicle) {
    DataReader in(stream, "rider save record");
    uint8_t flags = 0;
    if (!in.U8(flags)) return false;
    if (!(flags & Riding)) {
        vehicle = nullptr;
        return true;
    }
    Vec3 position;
    Quat rotation;
    if (!in.ReadVec3(position) || !in.ReadVec4(rotation)) return false;
    if (flags & Named) {
        PooledString name;
        if (!in.Text(name)) return false;
        World* world = World::GetInstance();
        // Only a vehicle is placed and ridden: another object of that name stays where it is.
        Entity* named = world && name.Length() > 0 ? world->entities.FindByName(name) : nullptr;
        vehicle = dynamic_cast<Vehicle*>(named);
    }
    if (vehicle) {
        vehicle->SetPosition(position);
        vehicle->SetRotation(rotation);
    }
    return true;
}
