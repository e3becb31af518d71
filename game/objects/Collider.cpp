/*
 * Turns a level object's properties into one collision object, either a box built here or a mesh
 * taken from the geometry cache, and registers it with the collision world. Both kinds are reached
 * through the same pointer, and a flag records which one must go back to the cache. Loading
 * builds, places and registers the object; enabling and scene synchronisation then act on it, and
 * do nothing more than the base class when there is none.
 */
#include "game/objects/Collider.h"

#include "game/objects/CollisionFlags.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionGeometry.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "scene/collision/CollisionWorld.h"
#include "world/EntityClipBinding.h"
#include "world/EntityParentLink.h"
#include "world/LevelClip.h"

#include <array>

namespace {

// Solid plus one material bit per impact material index.
constexpr std::array<uint32_t, 11> ImpactMaterials = {0x3,  0x5,   0x9, 0x11,  0x21, 0x41,
                                                      0x81, 0x101, 0x1, 0x401, 0x801};

const Vec3 NoPosition{};
const Quat NoRotation{};

} // namespace

uint32_t Collider::ImpactMaterialFlags(int32_t index) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= ImpactMaterials.size()) return CollisionFlags::Solid;
    return ImpactMaterials[size_t(index)];
}

Collider::Collider(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

Collider::~Collider() {
    ReleaseCollision();
}

void Collider::ReleaseCollision() {
    if (object == nullptr) return;
    CollisionWorld* world = CollisionWorld::GetInstance();
    // The object leaves the world before its box is destroyed or its mesh released, so the world
    // keeps no pointer to it. An object that was never added has a different world pointer and is
    // skipped.
    if (world && object->world == world) world->RemoveObject(object);
    if (meshFromCache) {
        if (CollisionGeometryCache* cache = CollisionGeometryCache::PeekInstance())
            cache->Release(static_cast<CollisionGeometry*>(object));
    }
    box.reset();
    object = nullptr;
    meshFromCache = false;
}

uint32_t Collider::ReadBoxFlags() const {
    static const PooledString canClimbName("canClimb"), vehicleName("vehicle"), npcName("npc"),
        playerName("player"), cameraName("camera"), materialName("ImpactMaterial");
    bool canClimb = true, vehicle = false, npc = false, player = false, camera = false;
    GetBoolProperty(canClimbName, canClimb);
    GetBoolProperty(vehicleName, vehicle);
    GetBoolProperty(npcName, npc);
    GetBoolProperty(playerName, player);
    GetBoolProperty(cameraName, camera);
    // One filter is enough to drop the solid bit, and material and climbing are then not read.
    // Vehicle and player together give 0x2000 | 0x4000 = 0x6000.
    if (vehicle || npc || player || camera)
        return (vehicle ? CollisionFlags::VehiclesOnly : 0) | (npc ? CollisionFlags::NpcsOnly : 0) |
               (player ? CollisionFlags::PlayerOnly : 0) |
               (camera ? CollisionFlags::CameraOnly : 0);
    int32_t material = 0;
    GetIntProperty(materialName, material);
    // Material 1 without climbing gives 0x5 | 0x1000 = 0x1005.
    return ImpactMaterialFlags(material) | (canClimb ? 0 : CollisionFlags::NotClimbable);
}

void Collider::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString shapeName("CollisionShape"), meshName("MeshModel");
    // Loading again must first give up the previous object, since the pointer and the cache flag
    // are overwritten below.
    ReleaseCollision();
    shape = ShapeBox;
    GetIntProperty(shapeName, shape);
    if (shape != ShapeBox) {
        // A mesh that is not named or cannot be loaded leaves the collider without collision.
        PooledString mesh;
        if (!GetStringProperty(meshName, mesh) || mesh.Length() == 0) return;
        CollisionGeometry* geometry = CollisionGeometryCache::GetInstance()->Load(mesh);
        if (geometry == nullptr) return;
        object = geometry;
        meshFromCache = true;
    } else {
        box = std::make_unique<CollisionBody>(CollisionBody::KindBox, ReadBoxFlags());
        object = box.get();
    }
    ReadStateProperties();
    PlaceObject();
    object->Refresh();
    object->owner = this;
    if (CollisionWorld* world = CollisionWorld::GetInstance()) world->AddObject(object);
}

// Requires a non-null object; both callers make sure of that.
void Collider::PlaceObject() {
    object->SetPosition(GetPosition() ? *GetPosition() : NoPosition);
    object->SetRotation(GetRotation() ? *GetRotation() : NoRotation);
    object->SetScale(GetScale());
}

void Collider::SetEnabled(bool enable) {
    WorldObject::SetEnabled(enable);
    if (object == nullptr || object->enabled == enable) return;
    object->enabled = enable;
    object->UpdateInWorld();
}

void Collider::SyncSceneNode(int flag) {
    WorldObject::SyncSceneNode(flag);
    if (object == nullptr) return;
    const bool parented = GetParentLink() && GetParentLink()->parent;
    const bool clipped = GetClipBinding() && GetClipBinding()->clip;
    // A collider with neither a parent nor a clip keeps the placement it got at loading.
    if (!parented && !clipped) return;
    object->MakeDynamic();
    PlaceObject();
    object->UpdateIfDirty();
}
