/*
 * Keeps a render item, created on demand, for each sub-mesh in step with a shared MeshData and
 * with the node of the owning group. Render may cull the mesh, then passes its sub-meshes to
 * SubmitSubMesh, which gets or rebuilds the item, updates its placement if the node moved and
 * hands it to the renderer. UpdateBounds supplies the box, radius and centres, reading the node's
 * world matrix as it stands, so the node has to be refreshed beforehand. Items dropped by
 * ReleaseRenderItems come back at their next use.
 */
#include "scene/models/Mesh.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/System.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelReading.h"

#include <algorithm>

namespace {

constexpr int CornerCount = 8;
constexpr float QuarterSquaredDiagonal = 0.25f;

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

} // namespace

// The group must already point at its model instance, since materials are looked up through it; a
// sub-mesh without a material name keeps null. Raising useCount keeps PurgeUnusedMeshData from
// deleting the shared data while this mesh lives.
Mesh::Mesh(MeshLodInstance* group, MeshData* data) : owner(group), meshData(data) {
    ++meshData->useCount;
    records.resize(meshData->subMeshCount);
    for (uint32_t i = 0; i < meshData->subMeshCount; ++i) {
        const SubMesh* sub = meshData->GetSubMesh(i);
        if (sub && sub->materialName)
            records[i].material = owner->owner->FindMaterial(*sub->materialName);
    }
}

// During destruction the virtual calls run Mesh's own versions, not those of a derived class.
Mesh::~Mesh() {
    NotifyRenderItems();
    for (uint32_t i = 0; i < records.size(); ++i) ReleaseRenderItem(i);
    --meshData->useCount;
}

// The clone shares the mesh data and counts as another user of it, but starts without render items
// and looks its materials up again in the new group's instance.
Mesh* Mesh::Clone(MeshLodInstance* group) const {
    return new Mesh(group, meshData);
}

void Mesh::UpdateBounds() {
    const SceneNode* node = owner->node;
    if (!node || transformStamp == node->worldStamp) return;
    transformStamp = node->worldStamp;
    const Matrix4& world = node->worldMatrix;
    const Vec3& lo = meshData->boundsMin;
    const Vec3& hi = meshData->boundsMax;
    for (int c = 0; c < CornerCount; ++c) {
        // The bits of c pick the corner: c = 5 takes hi.x, lo.y and hi.z. All eight are needed
        // because a rotation can make any of them the extreme one.
        const Vec3 corner{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
        const Vec3 p = TransformPoint(world, corner);
        if (c == 0) {
            boundsMin = boundsMax = p;
            continue;
        }
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y),
                     std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y),
                     std::max(boundsMax.z, p.z)};
    }
    for (uint32_t i = 0; i < records.size(); ++i)
        if (const SubMesh* sub = meshData->GetSubMesh(i))
            records[i].worldCentre = TransformPoint(world, sub->boundsCentre);
    const Vec3 size{boundsMax.x - boundsMin.x, boundsMax.y - boundsMin.y,
                    boundsMax.z - boundsMin.z};
    // Half the diagonal of the world box: sides 2, 2 and 1 give 9 * 0.25 = 2.25, a radius of about
    // 1.5.
    radius =
        FastSqrt((size.x * size.x + size.y * size.y + size.z * size.z) * QuarterSquaredDiagonal);
    centre = {(boundsMin.x + boundsMax.x) * 0.5f, (boundsMin.y + boundsMax.y) * 0.5f,
              (boundsMin.z + boundsMax.z) * 0.5f};
}

// A positive plane distance means outside. The sphere settles the clear cases, and the box is
// tested only when the sphere crosses a plane. Without a scene or camera nothing is culled.
bool Mesh::OutsideView() {
    UpdateBounds();
    RenderScene* scene = RenderScene::GetCurrent();
    CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    if (!camera) return false;
    bool straddles = false;
    for (const Plane& plane : camera->frustumPlanes) {
        const float s = plane.nx * centre.x + plane.ny * centre.y + plane.nz * centre.z + plane.d;
        if (radius < s) return true;
        if (s > -radius) straddles = true;
    }
    if (!straddles) return false;
    for (const Plane& plane : camera->frustumPlanes) {
        // Picks the box corner with the lowest plane distance; if even that is positive, the whole
        // box is outside. For nx = 1, d = -10 and a box from x = 11 to 13, the corner at 11 gives
        // 1, so the mesh is culled.
        const float px = plane.nx > 0 ? boundsMin.x : boundsMax.x;
        const float py = plane.ny > 0 ? boundsMin.y : boundsMax.y;
        const float pz = plane.nz > 0 ? boundsMin.z : boundsMax.z;
        if (plane.nx * px + plane.ny * py + plane.nz * pz + plane.d > 0) return true;
    }
    return false;
}

void Mesh::Render() {
    if (owner->owner->cullState == Renderable::Intersecting && OutsideView()) return;
    // The test runs before the decrement, so the unsigned index ends cleanly at 0 and an empty
    // mesh submits nothing.
    for (uint32_t i = uint32_t(records.size()); i-- > 0;) SubmitSubMesh(i, owner->node);
}

// An existing item is left alone, so a rebuild has to release it first. Without a node or renderer
// the record stays null and the next request tries again. The stamp and generation stored here let
// later calls notice a moved node or a changed sub-mesh.
void Mesh::CreateRenderItem(uint32_t i) {
    SubMeshRenderRecord& record = records[i];
    if (record.renderItem || !owner->node) return;
    SceneNode* node = owner->node;
    const uint32_t stamp = node->worldStamp;
    RenderItem* item = RenderCreateItem();
    if (!item) return; // no renderer
    record.renderItem = item;
    SubMesh* sub = meshData->GetSubMesh(i);
    item->SetTransform(&node->worldMatrix);
    item->SetMaterial(record.material);
    item->SetGeometry(sub->GetGeometry());
    item->SetPosition(record.worldCentre);
    item->distanceOffset = radius;
    item->Register();
    record.transformStamp = stamp;
    record.generation = sub->generation;
    record.lastUsedFrame = int32_t(CurrentRendererFrame());
}

void Mesh::ReleaseRenderItem(uint32_t i) {
    delete records[i].renderItem;
    records[i].renderItem = nullptr;
}

// The geometry is returned even when no item could be made. The index must name an existing
// sub-mesh, as the pointer is used untested.
GeometryBuffer* Mesh::EnsureRenderItem(uint32_t i) {
    SubMesh* sub = meshData->GetSubMesh(i);
    SubMeshRenderRecord& record = records[i];
    if (!record.renderItem || record.generation != sub->generation) {
        ReleaseRenderItem(i);
        CreateRenderItem(i);
    }
    return sub->GetGeometry();
}

// Asking for an item counts as using it, which postpones its release by ReleaseRenderItems.
RenderItem* Mesh::GetRenderItem(uint32_t i) {
    EnsureRenderItem(i);
    records[i].lastUsedFrame = int32_t(CurrentRendererFrame());
    return records[i].renderItem;
}

void Mesh::SubmitSubMesh(uint32_t i, SceneNode* node) {
    if (!node) return;
    RenderItem* item = GetRenderItem(i);
    if (!item) return;
    // The geometry may have been rebuilt since the item was made.
    item->SetGeometry(meshData->GetSubMesh(i)->GetGeometry());
    SubMeshRenderRecord& record = records[i];
    if (record.transformStamp != node->worldStamp) {
        record.transformStamp = node->worldStamp;
        item->SetPosition(record.worldCentre);
        item->distanceOffset = radius;
        item->SetTransform(&node->worldMatrix);
    }
    // Written on every submission, so that a static object shows its highlight and light.
    const ModelInstance& instance = *owner->owner;
    // Level 2 in sort group 3 gives 2 + 4 * 3 = 14; groups stay apart as long as the level is
    // below 4.
    item->lod = int32_t(instance.lod) + 4 * int32_t(instance.sortGroup);
    item->rimLight = instance.highlight != 0;
    if (instance.useLightData) item->SetOwnLight(instance.lightData);
    if (Renderer* renderer = SystemRenderer()) renderer->Submit(item);
}

bool Mesh::ReleaseRenderItems(uint32_t frames) {
    const uint32_t now = CurrentRendererFrame();
    bool released = false;
    for (uint32_t i = 0; i < records.size(); ++i) {
        // The unsigned difference survives a wrap of the frame counter: a last use at 0xFFFFFFFE
        // and a current frame of 2 are 4 frames apart.
        if (!records[i].renderItem || now - uint32_t(records[i].lastUsedFrame) < frames) continue;
        ReleaseRenderItem(i);
        released = true;
    }
    return released;
}
