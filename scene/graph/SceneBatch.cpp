/*
 * Merges the models near the camera into one set of vertex and index arrays and draws them as a
 * single render item. The scene drives it like any other renderable: Update centres its bounds on
 * the eye, Render refills the arrays model by model through Merge, and PostRender hands them to
 * the geometry buffer and submits the item. The arrays are rebuilt every frame and run parallel,
 * one normal and one texture coordinate per position. Models and the material are borrowed.
 */
#include "scene/graph/SceneBatch.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/SubMesh.h"

#include <algorithm>

namespace {

// The geometry buffer keeps every vertex group in client memory, so the merged arrays can
// change every frame; the indices go through the (empty) index buffer path as client data too.
constexpr int ClientPositions = 1, ClientNormals = 1, ClientColors = 1, ClientTexCoords = 1;
constexpr int PackedIndices = 0;
constexpr uint32_t EveryAttribute = 0xFFFFFFFFu;
constexpr size_t FloatsPerVector = 4;
constexpr size_t FloatsPerTexCoord = 2;

float DistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// The sub-mesh's arrays as the batcher reads them; null while it has none.
const SubMeshCpuCopy* CpuCopyOf(SubMesh& sub) {
    sub.SetAttributeMask(EveryAttribute);
    sub.GetGeometry();
    return sub.cpuCopy.get();
}

} // namespace

SceneBatch::SceneBatch() {
    distanceCull = 0;
    // The batch joins whichever scene is current at construction; with none, it is in no scene's
    // list and no scene will draw it.
    scene = RenderScene::GetCurrent();
    if (scene) scene->AddRenderable(this);
    geometryBuffer = RenderCreateGeometryBuffer(ClientPositions, ClientNormals, ClientColors,
                                                ClientTexCoords, PackedIndices);
    if (geometryBuffer) {
        geometryBuffer->attributeMask = GeometryMask;
        geometryBuffer->topology = GeometryBufferBase::List;
        geometryBuffer->primitive = GeometryBufferBase::Triangles;
        geometryBuffer->Build();
    }
    renderItem = RenderCreateItem();
    if (renderItem) {
        renderItem->SetGeometry(geometryBuffer);
        renderItem->Register();
    }
}

SceneBatch::~SceneBatch() {
    // The stored scene is touched only while it is the current one, as a destroyed scene is never
    // current.
    if (scene && RenderScene::GetCurrent() == scene) scene->RemoveRenderable(this);
    // The item goes before the buffer it was given.
    delete renderItem;
    RenderReleaseGeometryBuffer(geometryBuffer);
    material = nullptr;
}

bool SceneBatch::Update() {
    const RenderScene* current = RenderScene::GetCurrent();
    const CameraNode* camera = current ? current->GetCamera() : nullptr;
    // Without a camera the centre keeps its last value.
    if (camera) sphereCentre = camera->GetWorldPosition();
    sphereRadius = BatchRadius;
    return true;
}

void SceneBatch::Render() {
    // Emptied before the camera check, so that a frame without a camera leaves nothing for
    // PostRender to submit again.
    positions.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    const RenderScene* current = RenderScene::GetCurrent();
    const CameraNode* camera = current ? current->GetCamera() : nullptr;
    if (!camera) return;
    const Vec3 eye = camera->GetWorldPosition();
    for (ModelInstance* instance : instances) {
        if (!instance || !instance->visible) continue;
        // Comes before the distance and frustum tests, which read the sphere.
        instance->Update();
        instance->cameraDistance = FastSqrt(DistanceSquared(eye, instance->sphereCentre));
        // Measured to the near edge of the sphere, without the scene's distance scale: a model at
        // 60 with radius 15 counts as 45. The negated comparisons also drop values that are not
        // numbers.
        if (!(instance->sphereRadius > 0.0f) ||
            !(instance->cameraDistance - instance->sphereRadius < BatchRadius))
            continue;
        instance->cullState =
            current->ClassifySphere(instance->sphereCentre, instance->sphereRadius);
        if (instance->cullState == Renderable::Culled) continue;
        // The flag is static and so shared by all sub-meshes; it is raised only around this
        // model's Render and Merge and lowered before any way out of the loop.
        SubMesh::keepCpuCopies = true;
        instance->Render();
        const bool merged = Merge(*instance);
        SubMesh::keepCpuCopies = false;
        if (merged) continue;
        if (!limitLogged)
            LogErrorPrintf("Scene batch: more than %zu vertices near the camera; further models "
                           "are left out",
                           MaxVertices);
        limitLogged = true;
        // The first model that does not fit ends the pass, even if a smaller one follows, so the
        // order of adding decides who is kept. The message is logged once per batch.
        break;
    }
}

bool SceneBatch::Merge(ModelInstance& instance) {
    // Everything the model adds is known before anything is appended, so that a model is
    // merged whole or not at all.
    pieces.clear();
    size_t added = 0;
    for (uint32_t g = 0; g < instance.GetMeshGroupCount(); ++g) {
        const MeshLodInstance* group = instance.GetMeshGroup(g);
        const Mesh* mesh = group ? group->GetLodMesh(instance.lod) : nullptr;
        const MeshData* data = mesh ? mesh->GetMeshData() : nullptr;
        if (!data || !group->node) continue;
        for (uint32_t s = 0; s < data->subMeshCount; ++s) {
            SubMesh* sub = data->GetSubMesh(s);
            const SubMeshCpuCopy* copy = sub ? CpuCopyOf(*sub) : nullptr;
            if (!copy) continue;
            pieces.push_back({copy, &group->node->worldMatrix});
            added += copy->positions.size() / FloatsPerVector;
        }
    }
    // Reaching MaxVertices exactly is allowed. A model with no usable pieces passes and counts as
    // merged.
    if (positions.size() + added > MaxVertices) return false;

    for (const Piece& piece : pieces) {
        const SubMeshCpuCopy& copy = *piece.copy;
        const float* m = piece.world->m;
        // Taken before this piece's vertices are appended, so it is the position of its first
        // vertex in the merged arrays.
        const size_t base = positions.size();
        const size_t count = copy.positions.size() / FloatsPerVector;
        for (size_t v = 0; v < count; ++v) {
            const float* p = &copy.positions[v * FloatsPerVector];
            // Row-vector transform with the translation weighted by w: (1,0,0,1) under a pure
            // shift of 10 along x becomes (11,0,0,1).
            positions.push_back({p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + p[3] * m[12],
                                 p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + p[3] * m[13],
                                 p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + p[3] * m[14], p[3]});
        }
        const bool hasNormals = copy.normals.size() >= count * FloatsPerVector;
        for (size_t v = 0; v < count; ++v) {
            const float* n = hasNormals ? &copy.normals[v * FloatsPerVector] : nullptr;
            // Missing normals, like missing texture coordinates below, are filled with zeros;
            // skipping them would shift the data of every later piece against its positions.
            normals.push_back(n ? Float4{n[0], n[1], n[2], n[3]} : Float4{0, 0, 0, 0});
        }
        const bool hasUv =
            !copy.uvSets.empty() && copy.uvSets[0].size() >= count * FloatsPerTexCoord;
        for (size_t v = 0; v < count; ++v) {
            const float* t = hasUv ? &copy.uvSets[0][v * FloatsPerTexCoord] : nullptr;
            texCoords.push_back(t ? TexCoord{t[0], t[1]} : TexCoord{0, 0});
        }
        // With base 100, index 2 becomes 102. The result must fit 16 bits, so MaxVertices may not
        // exceed 65536.
        for (uint16_t index : copy.indices) indices.push_back(uint16_t(index + base));
    }
    return true;
}

void SceneBatch::PostRender() {
    // Reset first, so a frame that submits nothing reports 0.
    submittedBytes = 0;
    if (positions.empty() || !geometryBuffer || !renderItem) return;
    // The addresses are taken anew each frame, after the last append, because a growing vector
    // moves its elements. Non-empty positions guarantee a first normal and texture coordinate as
    // well.
    geometryBuffer->SetPositions(&positions[0].x);
    geometryBuffer->SetNormals(&normals[0].x);
    geometryBuffer->SetTexCoords(0, &texCoords[0].u);
    geometryBuffer->vertexCount = uint32_t(positions.size());
    geometryBuffer->SetIndices(indices.data());
    geometryBuffer->drawCount = uint32_t(indices.size());
    submittedBytes = positions.size() * sizeof(Float4) + normals.size() * sizeof(Float4) +
                     texCoords.size() * sizeof(TexCoord) + indices.size() * sizeof(uint16_t);
    if (Renderer* renderer = SystemRenderer()) renderer->Submit(renderItem);
}

void SceneBatch::Add(ModelInstance* instance) {
    // Null and duplicates are accepted: Render skips a null, and a model added twice is merged
    // twice.
    instances.push_back(instance);
}

void SceneBatch::Remove(ModelInstance* instance) {
    auto found = std::find(instances.begin(), instances.end(), instance);
    // Only the first match goes, so a model added twice needs two removals. A model must be
    // removed before it is destroyed.
    if (found != instances.end()) instances.erase(found);
}

void SceneBatch::SetMaterial(Material* newMaterial) {
    material = newMaterial;
    // Null changes only the stored pointer; the item is not told.
    if (material && renderItem) renderItem->SetMaterial(material);
}
