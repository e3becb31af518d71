/*
 * Draws a mesh whose positions, normals and tangents are computed on the CPU into buffers of its
 * own, while the remaining streams come from the model's shared geometry. The constructor resolves
 * node indices to the scene nodes of the instance. Render then culls, skins each sub-mesh whose
 * stamp differs from the instance's changeCounters, and submits its render item. Clones use the
 * same MeshData and therefore the same SkinSubMesh objects, so the matrices are handed over right
 * before each Skin call.
 */
#include "scene/models/SkinnedMesh.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/System.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelFileFormat.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelReading.h"
#include "scene/models/SkinSubMesh.h"

#include <algorithm>
#include <iterator>

namespace {

// Client-side positions and normals (with tangents); everything else from the shared source.
constexpr int Client = 1;
constexpr int Shared = 0;

Vec3 WorldPosition(const SceneNode& node) {
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

void Extend(Vec3& lo, Vec3& hi, const Vec3& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

} // namespace

SkinnedMesh::SkinnedMesh(MeshLodInstance* group, MeshData* data) : Mesh(group, data) {
    BuildBoneLists();
}

SkinnedMesh::~SkinnedMesh() {
    // The base destructor's releases would no longer reach this class's buffers.
    NotifyRenderItems();
    for (uint32_t i = 0; i < records.size(); ++i) ReleaseRenderItem(i);
}

void SkinnedMesh::BuildBoneLists() {
    const ModelInstance& instance = *owner->owner;
    const uint32_t nodeCount = instance.GetNodeCount();
    const uint32_t n = meshData->subMeshCount;
    skinStamps.assign(n, NotSkinned);
    subMeshNodes.assign(n, nullptr);
    boneNodes.assign(n, {});
    skinnable.assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        auto* skin = dynamic_cast<SkinSubMesh*>(meshData->GetSubMesh(i));
        // Such a sub-mesh keeps skinnable at 0 and is never skinned or submitted here.
        if (!skin || !skin->HasRecord()) continue;
        bool ok = skin->nodeIndex < nodeCount;
        if (ok) subMeshNodes[i] = instance.nodes[skin->nodeIndex];
        for (uint16_t index : skin->boneNodeIndices) {
            // A null holds the place of a bad index, so entry j still matches entry j of
            // boneNodeIndices. One bad index makes the whole sub-mesh unskinnable, but its valid
            // bones still count for the bounds and the skeleton.
            boneNodes[i].push_back(index < nodeCount ? instance.nodes[index] : nullptr);
            ok = ok && index < nodeCount;
        }
        skinnable[i] = ok ? 1 : 0;
    }
}

// Builds a fresh mesh from the same data, so the bones are looked up in the new group's instance
// and no render item or stamp is carried over.
Mesh* SkinnedMesh::Clone(MeshLodInstance* group) const {
    return new SkinnedMesh(group, meshData);
}

void SkinnedMesh::UpdateBounds() {
    const SceneNode* node = owner->node;
    // Sub-mesh centres depend only on the owner's node and are recomputed when its stamp changes.
    // Bones move on their own, so their positions are gathered on each call.
    if (node && transformStamp != node->worldStamp) {
        transformStamp = node->worldStamp;
        for (uint32_t i = uint32_t(records.size()); i-- > 0;) {
            const Vec3& c = meshData->GetSubMesh(i)->boundsCentre;
            const Matrix4& m = node->worldMatrix;
            records[i].worldCentre = {c.x * m.m[0] + c.y * m.m[4] + c.z * m.m[8] + m.m[12],
                                      c.x * m.m[1] + c.y * m.m[5] + c.z * m.m[9] + m.m[13],
                                      c.x * m.m[2] + c.y * m.m[6] + c.z * m.m[10] + m.m[14]};
        }
    }
    // Without records there is nothing to start the box from, and the old bounds stay.
    if (records.empty()) return;
    boundsMin = boundsMax = records.back().worldCentre;
    for (const SubMeshRenderRecord& record : records)
        Extend(boundsMin, boundsMax, record.worldCentre);
    for (const auto& bones : boneNodes)
        for (const SceneNode* bone : bones)
            if (bone) Extend(boundsMin, boundsMax, WorldPosition(*bone));
    const Vec3 d{boundsMax.x - boundsMin.x, boundsMax.y - boundsMin.y, boundsMax.z - boundsMin.z};
    // Half the box's diagonal: extents of 6, 8 and 0 give the root of 0.25 * 100, a radius of 5.
    radius = FastSqrt(0.25f * (d.x * d.x + d.y * d.y + d.z * d.z));
    centre = {(boundsMin.x + boundsMax.x) * 0.5f, (boundsMin.y + boundsMax.y) * 0.5f,
              (boundsMin.z + boundsMax.z) * 0.5f};
}

void SkinnedMesh::CreateRenderItem(uint32_t i) {
    SubMeshRenderRecord& record = records[i];
    if (record.renderItem) return;
    SubMesh* sub = meshData->GetSubMesh(i);
    GeometryBuffer* shared = sub->GetGeometry();
    if (!shared) return;
    GeometryBuffer* own = RenderCreateGeometryBuffer(Client, Client, Shared, Shared, Shared);
    if (!own) return;
    own->ShareFrom(shared);
    // The own buffer must announce the streams it fills itself, in addition to what it shares. The
    // mask and counts are set before Build.
    own->attributeMask |= GeometryBufferBase::Positions;
    if (meshData->vertexFormat & ModelFile::Normals)
        own->attributeMask |= GeometryBufferBase::Normals;
    own->vertexCount = shared->vertexCount;
    own->drawCount = shared->drawCount;
    RenderItem* item = RenderCreateItem();
    if (!item) {
        // No item holds the buffer yet, so it has to be released here. The record is still empty,
        // and a later call can start over.
        RenderReleaseGeometryBuffer(own);
        return;
    }
    record.renderItem = item;
    item->SetPosition(record.worldCentre);
    item->distanceOffset = radius;
    own->Build();
    item->SetGeometry(own);
    item->SetTransform(nullptr); // skinned vertices are in world space
    item->SetMaterial(record.material);
    item->Register();
    record.transformStamp = owner->node ? owner->node->worldStamp : 0;
    record.generation = sub->generation;
    record.lastUsedFrame = int32_t(CurrentRendererFrame());
    // A new buffer holds no skinned vertices yet.
    skinStamps[i] = NotSkinned;
}

void SkinnedMesh::ReleaseRenderItem(uint32_t i) {
    SubMeshRenderRecord& record = records[i];
    if (!record.renderItem) return;
    // The pointer is fetched before the item is detached and deleted, because the buffer is
    // released last, when the item no longer refers to it.
    GeometryBuffer* own = record.renderItem->GetGeometry();
    record.renderItem->SetGeometry(nullptr);
    delete record.renderItem;
    record.renderItem = nullptr;
    RenderReleaseGeometryBuffer(own);
    // The next buffer must be skinned even when the pose has not changed.
    skinStamps[i] = NotSkinned;
}

bool SkinnedMesh::SkinSubMeshVertices(uint32_t i) {
    if (!skinnable[i]) return false;
    // Has to come before the stamp test: if an item is made here, CreateRenderItem resets the
    // stamp, and the new buffer is then filled.
    RenderItem* item = GetRenderItem(i);
    GeometryBuffer* own = item ? item->GetGeometry() : nullptr;
    if (!own) return false;
    const uint32_t pose = owner->owner->changeCounters;
    // The pose has not changed since this buffer was filled, so its vertices can be drawn again as
    // they are.
    if (skinStamps[i] == pose) return true;
    skinStamps[i] = pose;
    // The static cast relies on skinnable, which is set only after the dynamic cast in
    // BuildBoneLists succeeded. The same flag guarantees that no node used below is null.
    auto* skin = static_cast<SkinSubMesh*>(meshData->GetSubMesh(i));
    float* positions = own->LockPositions();
    float* normals = own->LockNormals();
    float* tangents = own->LockTangents(0);
    if (!positions) return false;
    skin->rigidTransform = &subMeshNodes[i]->worldMatrix;
    for (size_t j = 0; j < boneNodes[i].size(); ++j)
        skin->boneMatrices[j] = &boneNodes[i][j]->worldMatrix;
    skin->Skin(positions, normals, tangents, own->vertexCount);
    own->ClearChanged();
    ++skinCount;
    return true;
}

void SkinnedMesh::SubmitSkinnedSubMesh(uint32_t i) {
    if (!SkinSubMeshVertices(i)) return;
    RenderItem* item = GetRenderItem(i);
    // Replaces the sub-mesh centre given at creation with the centre of the whole mesh, so all
    // sub-meshes are submitted with one position and radius.
    item->SetPosition(centre);
    item->distanceOffset = radius;
    const ModelInstance& instance = *owner->owner;
    // Packs two values into one number: level 1 in sort group 2 gives 1 + 4 * 2 = 9.
    item->lod = int32_t(instance.lod) + 4 * int32_t(instance.sortGroup);
    item->rimLight = instance.highlight != 0;
    if (instance.useLightData) item->SetOwnLight(instance.lightData);
    System* system = System::GetInstance();
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr) renderer->Submit(item);
}

void SkinnedMesh::Render() {
    if (owner->owner->cullState == Renderable::Intersecting) {
        // The plane test reads centre and radius, so they are brought up to date first.
        UpdateBounds();
        RenderScene* scene = RenderScene::GetCurrent();
        if (CameraNode* camera = scene ? scene->GetCamera() : nullptr) {
            for (const Plane& p : camera->frustumPlanes)
                if (radius < p.nx * centre.x + p.ny * centre.y + p.nz * centre.z + p.d) return;
        }
    }
    for (uint32_t i = 0; i < records.size(); ++i) SubmitSkinnedSubMesh(i);
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    if (renderer && renderer->GetAuxFlag()) DrawSkeleton(*renderer);
}

namespace {
int SkeletonColour(uint8_t lod) {
    static constexpr uint32_t ByLevel[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                           0xFFFF00FF};
    // Levels beyond the table take the first colour.
    return int(lod < std::size(ByLevel) ? ByLevel[lod] : ByLevel[0]);
}

Vec3 WorldPositionOf(const SceneNode& node) {
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}
} // namespace

void SkinnedMesh::DrawSkeleton(Renderer& renderer) const {
    const int colour = SkeletonColour(owner->owner->lod);
    for (const std::vector<SceneNode*>& bones : boneNodes) {
        for (const SceneNode* bone : bones) {
            if (!bone) continue; // a bone outside the node table
            for (uint32_t c = 0; c < bone->GetChildCount(); ++c) {
                const SceneNode* child = bone->GetChild(c);
                // A line needs both ends in the same sub-mesh's bone list. A pair that two
                // sub-meshes share is drawn once for each.
                if (child && std::find(bones.begin(), bones.end(), child) != bones.end())
                    renderer.DrawLine3D(WorldPositionOf(*bone), WorldPositionOf(*child), colour);
            }
        }
    }
}
