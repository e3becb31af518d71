/*
 * Places a model in the scene and drives it through a frame. Update refreshes the world matrices
 * and bounds, Render turns the bounding radius and camera distance into a level, picks a light and
 * requests vertex attributes, and PostRender draws each group at that level. The calls need this
 * order, because each reads what the one before left in the members. Entries of the group list can
 * be null after RemoveMeshesOf, so the loops over it test them.
 */
#include "scene/models/ModelInstance.h"

#include "engine/core/FastSqrt.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/LightDescription.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <strings.h>

namespace {

// Nodes farther than this (squared) are never the nearest.
constexpr float NearestNodeLimit = 999999.0f;
constexpr int DecimalBase = 10;
// Screen-size bands of levels 4, 3 and 2.
constexpr float ScreenSizeBands[3] = {0.015f, 0.05f, 0.2f};

// The light of instances that want one when the scene has none near them.
const LightDescription& DefaultLight() {
    static const LightDescription light = [] {
        LightDescription made;
        made.ambient = made.diffuse = made.specular = Vec3{};
        made.attenuation = {1.0f, 1.0f, 1.0f};
        made.direction = {0.0f, 0.0f, 1.0f};
        return made;
    }();
    return light;
}

// Splits "Ride_Dummy01" into "Ride_Dummy" and 1.
void SplitDummyName(const char* text, std::string& name, uint16_t& index) {
    name = text;
    // Walks back over the trailing digits: "Ride_Dummy01" has 12 characters and the walk stops at
    // 10. A name without a number keeps all its text and gets index 0.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    uint32_t value = 0;
    for (size_t i = digits; i < name.size(); ++i)
        value = value * DecimalBase + uint32_t(name[i] - '0');
    index = uint16_t(value);
    name.resize(digits);
}

} // namespace

ModelInstance::ModelInstance(ModelData* source)
    : minRadius(FLT_MAX), maxRadius(-FLT_MAX), model(source) {
    boxCull = 1;
    // This value differs from both initial stamps, so the first Update rebuilds the hierarchy and
    // the bounds.
    changeCounters = InitialCounters;
    RenderScene* scene = RenderScene::GetCurrent();
    cullDistance = scene ? scene->cullDistance : RenderScene::DefaultCullDistance;
    if (!model) return;
    for (const auto& entry : model->materials) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->CopyFrom(entry->material);
    }
    // The nodes come before the groups, as each group looks up its node in this list while it is
    // built.
    BindNodes();
    for (const MeshGroupRecord& record : model->meshGroups) {
        meshGroups.push_back(std::make_unique<MeshLodInstance>(this));
        meshGroups.back()->BuildFromGroup(record);
    }
    Update();
}

void ModelInstance::BindNodes() {
    const uint32_t count = model->GetNodeCount();
    nodeStore = std::make_unique<SceneNode[]>(count);
    for (uint32_t i = 0; i < count; ++i) nodes.push_back(&nodeStore[i]);
    for (uint32_t i = 0; i < count; ++i) {
        SceneNode& node = nodeStore[i];
        node.owner = this;
        const ModelNodeRecord& record = model->nodes[i];
        node.BindNodeRecord(&record);
        if ((record.type & ModelNodeRecord::DummyTypeBit) == 0) continue;
        std::string name;
        ModelDummy dummy;
        SplitDummyName(record.name.c_str(), name, dummy.index);
        dummy.name = ModelManager::GetInstance()->GetSharedName(PooledString(name.c_str()));
        dummy.node = &node;
        dummy.bindPosition = record.position;
        dummy.bindRotation = record.rotation;
        dummies.push_back(dummy);
    }
    // Equal names share one pointer, so they fall through to the number, which compares as a
    // number: "Seat_2" comes before "Seat_10".
    std::stable_sort(dummies.begin(), dummies.end(), [](const ModelDummy& a, const ModelDummy& b) {
        return a.name != b.name ? CompareNoCase(a.name->c_str(), b.name->c_str()) < 0
                                : a.index < b.index;
    });
}

// Hiding goes through the groups and detaching through the nodes, so both happen before anything
// is freed. The node list is inherited and outlives this destructor, so it is emptied before the
// nodes it points at go. The model must still exist here.
ModelInstance::~ModelInstance() {
    if (model) model->RemoveInstance(this);
    OnHide();
    for (SceneNode* node : nodes) node->DetachAll();
    meshGroups.clear();
    nodes.clear();
    nodeStore.reset();
}

bool ModelInstance::Update() {
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->cullDistance = cullDistance;
    wasInView = cullState != Culled ? 1 : 0;
    UpdateHierarchyAndBounds();
    return true;
}

void ModelInstance::UpdateHierarchyAndBounds() {
    if (nodes.empty()) return;
    SceneNode* root = nodes[0];
    if (root->GetAttachTarget() || hierarchyStamp != changeCounters) {
        root->RefreshWorldMatrix();
        hierarchyStamp = changeCounters;
        root->UpdateHierarchy();
    }
    if (boundsStamp != changeCounters) ComputeBounds();
}

// Uses the level 1 meshes whatever level is drawn, so the bounds do not jump when the level
// changes. Without a mesh the old bounds stay and the sphere is still derived from them.
void ModelInstance::ComputeBounds() {
    boundsStamp = changeCounters;
    bool any = false;
    Vec3 lo;
    Vec3 hi;
    for (const auto& group : meshGroups) {
        Mesh* mesh = group ? group->GetLodMesh(1) : nullptr;
        if (!mesh) continue;
        mesh->UpdateBounds();
        if (!any) {
            lo = mesh->boundsMin;
            hi = mesh->boundsMax;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, mesh->boundsMin.x), std::min(lo.y, mesh->boundsMin.y),
              std::min(lo.z, mesh->boundsMin.z)};
        hi = {std::max(hi.x, mesh->boundsMax.x), std::max(hi.y, mesh->boundsMax.y),
              std::max(hi.z, mesh->boundsMax.z)};
    }
    if (any) {
        boundsMin = lo;
        boundsMax = hi;
    }
    if (boundsMin.x > boundsMax.x) std::swap(boundsMin.x, boundsMax.x);
    if (boundsMin.y > boundsMax.y) std::swap(boundsMin.y, boundsMax.y);
    if (boundsMin.z > boundsMax.z) std::swap(boundsMin.z, boundsMax.z);
    sphereCentre = {(boundsMin.x + boundsMax.x) * 0.5f, (boundsMin.y + boundsMax.y) * 0.5f,
                    (boundsMin.z + boundsMax.z) * 0.5f};
    const Vec3 d{boundsMax.x - boundsMin.x, boundsMax.y - boundsMin.y, boundsMax.z - boundsMin.z};
    // Half the box diagonal, as the 0.25 under the root halves the length: extents 2, 4 and 4 give
    // 36 * 0.25 = 9 and a radius of 3.
    sphereRadius = FastSqrt((d.x * d.x + d.y * d.y + d.z * d.z) * 0.25f);
    if (!hasInitialBounds) {
        initialBoundsMin = boundsMin;
        initialBoundsMax = boundsMax;
        hasInitialBounds = 1;
    }
}

// Moves at most one level per call, except that a camera within the radius goes straight to the
// finest. With r 5 and the default distances, d 60 takes level 1 to 2 (over 35) and the next call
// to 3 (over 55), where it stays because 60 is not over 75. This assumes maxLod allows level 3. A
// distance exactly on a limit keeps the current level.
uint8_t ModelInstance::DistanceLod(float d, float r) const {
    if (d <= r) return FinestLod;
    const float* t = lodDistances.data();
    switch (lod) {
    case 1:
        return d > r + t[0] ? 2 : 1;
    case 2:
        return d < r + t[0] ? 1 : (d > r + t[1] ? 3 : 2);
    case 3:
        return d < r + t[1] ? 2 : (d > r + t[2] ? 4 : 3);
    case 4:
        return d < r + t[2] ? 3 : (d > r + t[3] ? 5 : 4);
    case 5:
        return d < r + t[3] ? 4 : 5;
    default:
        return lod;
    }
}

void ModelInstance::Render() {
    if (!visible) return;
    const float r = sphereRadius;
    const float d = cameraDistance;
    RenderScene* scene = RenderScene::GetCurrent();
    CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    // 0 means undecided: the distance rule takes over when the screen-size rule is off or has no
    // camera, distance or size to work with.
    uint8_t level = 0;
    if (screenSizeLod && camera && d > 0.0f) {
        const float fov = camera->fieldOfView;
        screenSize = std::atan(r / d) / fov;
        if (screenSize > 0.0f) {
            maxRadius = std::max(maxRadius, r);
            minRadius = std::min(minRadius, r);
            radiusSpread = std::atan((maxRadius - minRadius) / d) / fov;
            // The margin grows with how far the radius has varied so far; it is 0 when the radius
            // was constant or the instance was culled before.
            const float h = radiusSpread * float(wasInView);
            lodMargin = h;
            const float s = screenSize;
            // The margin lowers the limits in favour of the finer level. A size of 0.045 is level
            // 3 with margin 0 (under 0.05) but level 2 with margin 0.01, as it is not under 0.04.
            // Level 5 comes from the distance rule alone.
            level = s < ScreenSizeBands[0] - h                                   ? 4
                    : (s < ScreenSizeBands[0] + h || s < ScreenSizeBands[1] - h) ? 3
                    : (s < ScreenSizeBands[1] + h || s < ScreenSizeBands[2] - h) ? 2
                                                                                 : 1;
        }
    }
    if (level == 0) level = DistanceLod(d, r);
    lod = std::min(level, maxLod);
    if (useLightData) {
        const LightDescription* found = scene ? scene->FindNearestLightData(*this) : nullptr;
        lightData = found ? found : &DefaultLight();
    }
    RequestAttributes();
}

// Covers the meshes of all slots, not just the level drawn, so a change of level finds its
// attributes already requested.
void ModelInstance::RequestAttributes() {
    for (const auto& group : meshGroups) {
        if (!group) continue;
        for (const auto& mesh : group->meshes) {
            if (!mesh) continue;
            MeshData* data = mesh->GetMeshData();
            for (uint32_t k = 0; k < data->subMeshCount; ++k) {
                SubMesh* sub = data->GetSubMesh(k);
                const Material* material = mesh->GetRecord(k).material;
                // Bits are only added, because the sub-mesh belongs to mesh data shared by the
                // model's instances and another may need those already set: 0x3 with a material's
                // 0x5 becomes 0x7.
                const uint32_t mask = sub->attributeMask | (material ? material->attributeMask : 0);
                if (mask != sub->attributeMask) sub->SetAttributeMask(mask);
            }
        }
    }
}

// The sights are scaled to the screen's shape.
bool ModelInstance::IsAimOverlay(const ModelData* model) {
    if (!model) return false;
    const char* name = model->GetName().c_str();
    return strcasecmp(name, "aim_scopedrevolver.zor") == 0 ||
           strcasecmp(name, "aim_sniperrifle.zor") == 0;
}

void ModelInstance::PostRender() {
    if (!visible) return;
    for (const auto& group : meshGroups) {
        if (!group) continue;
        SceneNode* root = GetNode(0);
        // The exact test for 1 makes the scaling happen once: after a scale of 0.75 the root no
        // longer matches at the next group or frame.
        if (root && IsAimOverlay(model) && root->GetScale().x == 1.0f) {
            const Vec3 scale = root->GetScale();
            root->SetScale({aimOverlayScale, scale.y, scale.z});
        }
        group->Render();
    }
}

void ModelInstance::OnHide() {
    for (const auto& group : meshGroups)
        if (group) group->NotifyAllRenderItems();
}

void ModelInstance::NotifyLodRenderItems(int slot) {
    for (const auto& group : meshGroups)
        if (group) group->NotifyRenderItems(slot);
}

bool ModelInstance::ReleaseIdleRenderItems(uint32_t frames) {
    bool released = false;
    for (const auto& group : meshGroups) {
        if (!group) continue;
        for (Mesh* mesh : group->lodMeshes)
            if (mesh && mesh->ReleaseRenderItems(frames)) released = true;
    }
    return released;
}

void ModelInstance::ReleaseAllRenderItems() {
    for (const auto& group : meshGroups) {
        if (!group) continue;
        for (const auto& mesh : group->meshes)
            if (mesh) mesh->ReleaseRenderItems(0);
    }
}

int32_t ModelInstance::FindMaterialIndex(const PooledString& name) const {
    return model ? model->FindMaterial(name) : -1;
}

Material* ModelInstance::FindMaterial(const PooledString& name) const {
    const int32_t i = FindMaterialIndex(name);
    // The model may have gained materials after this instance copied its own, so the index is
    // checked against the copies.
    return i >= 0 && size_t(i) < materials.size() ? materials[size_t(i)].get() : nullptr;
}

void ModelInstance::SetAllMaterials(const Material& material) {
    for (const auto& own : materials) own->CopyFrom(material);
}

int32_t ModelInstance::FindNodeIndex(const PooledString& name) const {
    return model ? model->FindNode(name) : -1;
}

const ModelDummy* ModelInstance::FindDummy(const PooledString& name, uint32_t n) const {
    // n counts the matches in sorted order and is not the number in the name: with dummies 1 and
    // 2, n 0 finds number 1.
    for (const ModelDummy& dummy : dummies)
        if (*dummy.name == name && n-- == 0) return &dummy;
    return nullptr;
}

uint32_t ModelInstance::CountDummies(const PooledString& name) const {
    return uint32_t(std::count_if(dummies.begin(), dummies.end(),
                                  [&](const ModelDummy& dummy) { return *dummy.name == name; }));
}

SceneNode* ModelInstance::FindNearestNode(const Vec3& point) const {
    SceneNode* nearest = nullptr;
    float best = NearestNodeLimit;
    for (size_t i = nodes.size(); i-- > 0;) {
        const Matrix4& m = nodes[i]->worldMatrix;
        const float dx = m.m[12] - point.x, dy = m.m[13] - point.y, dz = m.m[14] - point.z;
        const float squared = dx * dx + dy * dy + dz * dz;
        // The walk runs from the last node to the first and the test is strict, so of equally near
        // nodes the one with the highest index wins. Nodes beyond about 1000 units leave the
        // result null.
        if (squared < best) {
            best = squared;
            nearest = nodes[i];
        }
    }
    return nearest;
}

void ModelInstance::RemoveMeshesOf(const SceneNode* node) {
    // The entry is emptied, not erased, so the other groups keep their indices. A null node
    // removes the groups whose node index was out of range.
    for (auto& group : meshGroups)
        if (group && group->node == node) group.reset();
}

void ModelInstance::RefreshDummyNodes() {
    for (const ModelDummy& dummy : dummies) dummy.node->RefreshWorldMatrix();
}

// The scale is not part of the stored binding, so just position and rotation go back.
void ModelInstance::ResetDummyNodes() {
    for (const ModelDummy& dummy : dummies)
        dummy.node->SetPositionRotation(dummy.bindPosition, dummy.bindRotation);
}
