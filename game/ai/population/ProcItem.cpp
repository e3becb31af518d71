/*
 * Loads a prop kind's model and settings and flattens the model's detail levels into plain arrays.
 * LoadProperties creates the model instance, reads the ranges and distances and ends in BakeLods,
 * which walks groups, levels and sub-meshes and appends each one's vertices and indices. Baking
 * needs the sub-mesh arrays readable, so a static switch shared by all sub-meshes is turned on
 * while it runs. The item owns the instance and gives it back to the model manager when destroyed.
 */
#include "game/ai/population/ProcItem.h"

#include "game/ai/paths/PolyLine.h"
#include "game/objects/MaterialDef.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelInstance.h"
#include "scene/models/ModelManager.h"
#include "scene/models/SubMesh.h"

#include <cmath>

namespace {

constexpr uint32_t EveryAttribute = 0xFFFFFFFFu;
constexpr size_t FloatsPerVertex = 4;
constexpr size_t FloatsPerTexCoord = 2;

// The sub-mesh's arrays, kept readable while SubMesh::keepCpuCopies is set; null without.
const SubMeshCpuCopy* CpuCopyOf(SubMesh& sub) {
    // The mask and the geometry request come before cpuCopy is read. The copy may still be null,
    // and BakeLods then skips the sub-mesh.
    sub.SetAttributeMask(EveryAttribute);
    sub.GetGeometry();
    return sub.cpuCopy.get();
}

// Appends one sub-mesh to a level: positions into the node's world frame, indices raised by the
// vertices the level already had.
void AppendSubMesh(ProcItem::Level& level, const SubMeshCpuCopy& copy, const Matrix4& world) {
    const size_t base = level.VertexCount();
    const size_t count = copy.positions.size() / FloatsPerVertex;
    const float* m = world.m;
    for (size_t i = 0; i < count; ++i) {
        const float* v = &copy.positions[i * FloatsPerVertex];
        // The matrix is column-major with its translation in m[12] to m[14]. The vertex's fourth
        // float scales that translation: 1 moves the vertex with the node, 0 would leave the
        // translation out.
        level.positions.push_back(m[0] * v[0] + m[4] * v[1] + m[8] * v[2] + m[12] * v[3]);
        level.positions.push_back(m[1] * v[0] + m[5] * v[1] + m[9] * v[2] + m[13] * v[3]);
        level.positions.push_back(m[2] * v[0] + m[6] * v[1] + m[10] * v[2] + m[14] * v[3]);
        level.positions.push_back(v[3]);
    }
    // Texture coordinates must stay parallel to the positions. A sub-mesh whose first set is
    // missing or too short gets zeros, or the coordinates of later sub-meshes would slide onto the
    // wrong vertices.
    const bool hasUv = !copy.uvSets.empty() && copy.uvSets[0].size() >= count * FloatsPerTexCoord;
    if (hasUv)
        level.texCoords.insert(level.texCoords.end(), copy.uvSets[0].begin(),
                               copy.uvSets[0].begin() + ptrdiff_t(count * FloatsPerTexCoord));
    else
        level.texCoords.resize(level.texCoords.size() + count * FloatsPerTexCoord, 0.0f);
    // With 100 vertices already in the level, index 3 becomes 103. The sum fits 16 bits because
    // BakeLods skips a sub-mesh that would take the level past its limit.
    for (uint16_t index : copy.indices) level.indices.push_back(uint16_t(index + base));
}

} // namespace

ProcItem::~ProcItem() {
    if (model)
        if (ModelManager* manager = ModelManager::GetInstance()) manager->DestroyInstance(model);
}

const PooledString* ProcItem::GetTypeName() const {
    static const PooledString name("procItem");
    return &name;
}

void ProcItem::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString modelKey("Model"), materialsKey("Materials"), scaleMinKey("scaleMin"),
        scaleMaxKey("scaleMax"), rotMinKey("rotMin"), rotMaxKey("rotMax"), lod2Key("LOD2"),
        lod3Key("LOD3"), cutoffKey("Cutoff"), baseRadiusKey("BaseRadius"),
        collidableKey("Collidable"), sizeKey("Size");
    GetStringProperty(modelKey, modelName);
    // A repeated load keeps the instance it already has, so none is created twice.
    if (model == nullptr && !modelName.IsEmpty())
        if (ModelManager* manager = ModelManager::GetInstance())
            model = manager->CreateInstance(modelName);
    if (model == nullptr) return;
    int32_t materialsId = 0;
    GetIntProperty(materialsKey, materialsId);
    materialDef = dynamic_cast<MaterialDef*>(FindLevelObject(uint32_t(materialsId)));
    GetFloatProperty(scaleMinKey, scaleMin);
    GetFloatProperty(scaleMaxKey, scaleMax);
    GetFloatProperty(rotMinKey, rotMin);
    GetFloatProperty(rotMaxKey, rotMax);
    float lod2 = 0.0f, lod3 = 0.0f, cutoff = 0.0f;
    GetFloatProperty(lod2Key, lod2);
    GetFloatProperty(lod3Key, lod3);
    GetFloatProperty(cutoffKey, cutoff);
    GetFloatProperty(baseRadiusKey, baseRadius);
    GetBoolProperty(collidableKey, collidable);
    GetVec3Property(sizeKey, size);
    // Squares can be compared with squared distances without a root. A cutoff of 100 gives
    // cutoffSquared 10,000, fadeStart 5,000 and fadeFactor 0.0002.
    lod2Squared = lod2 * lod2;
    lod3Squared = lod3 * lod3;
    cutoffSquared = cutoff * cutoff;
    fadeStart = cutoffSquared * 0.5f;
    // A cutoff of 0 draws nothing anyway; the factor stays finite.
    fadeFactor = cutoffSquared > 0.0f ? 2.0f / cutoffSquared : 0.0f;
    BakeLods();
}

void ProcItem::BakeLods() {
    // The levels are emptied first because AppendSubMesh only adds; a second bake would otherwise
    // double the geometry.
    for (Level& level : levels) level = Level{};
    if (model == nullptr) return;
    const bool wasKeeping = SubMesh::keepCpuCopies;
    SubMesh::keepCpuCopies = true;
    // Must run before the loop, which takes vertices through the nodes' world matrices, and before
    // the bounds are copied at the end.
    model->UpdateHierarchyAndBounds();
    for (uint32_t g = 0; g < model->GetMeshGroupCount(); ++g) {
        const MeshLodInstance* group = model->GetMeshGroup(g);
        if (group == nullptr || group->node == nullptr) continue;
        for (int lod = 1; lod < LevelCount; ++lod) {
            const Mesh* mesh = group->meshes[size_t(lod)].get();
            MeshData* data = mesh ? mesh->GetMeshData() : nullptr;
            if (data == nullptr || data->skinned) continue;
            for (uint32_t s = 0; s < data->subMeshCount; ++s) {
                SubMesh* sub = data->GetSubMesh(s);
                const SubMeshCpuCopy* copy = sub ? CpuCopyOf(*sub) : nullptr;
                if (copy == nullptr) continue;
                // 16-bit indices address at most 65,536 vertices a level.
                if (levels[size_t(lod)].VertexCount() + copy->positions.size() / FloatsPerVertex >
                    65536)
                    continue;
                AppendSubMesh(levels[size_t(lod)], *copy, group->node->worldMatrix);
            }
        }
    }
    // Goes back to the former value rather than to false, so a caller that had already turned the
    // switch on keeps it on.
    SubMesh::keepCpuCopies = wasKeeping;
    boundsMin = model->boundsMin;
    boundsMax = model->boundsMax;
    const float dx = boundsMax.x - boundsMin.x, dy = boundsMax.y - boundsMin.y,
                dz = boundsMax.z - boundsMin.z;
    // Half the diagonal of the bounding box: sides of 2, 3 and 6 give a diagonal of 7 and a radius
    // of 3.5.
    radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
}
