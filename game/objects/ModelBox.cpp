/*
 * Fits a collision box to a placed model so that the box turns with the object instead of growing
 * as the object turns. PlaceModelBox brings the node tree up to date, has ModelOwnBox measure the
 * meshes in the object's unturned frame, and gives the body the resulting centre and size with the
 * object's rotation.
 */
#include "game/objects/ModelBox.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "scene/collision/CollisionBody.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelInstance.h"
#include "world/Deco.h"

#include <algorithm>

namespace {

constexpr int CornerCount = 8;

} // namespace

Vec3 ModelBoundsCentre(const ModelInstance& model) {
    return {(model.boundsMin.x + model.boundsMax.x) * 0.5f,
            (model.boundsMin.y + model.boundsMax.y) * 0.5f,
            (model.boundsMin.z + model.boundsMax.z) * 0.5f};
}

void ModelOwnBox(const ModelInstance& model, const Vec3& origin, const Quat& rotation, Vec3& centre,
                 Vec3& size) {
    // The world bounds are axis-aligned around the turned model: each mesh's own corners are
    // taken through its node and the object's turn taken out again, so that only the scale stays.
    const Quat back{-rotation.x, -rotation.y, -rotation.z, rotation.w};
    bool any = false;
    Vec3 lo, hi;
    for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g) {
        const MeshLodInstance* group = model.GetMeshGroup(g);
        const Mesh* mesh = group ? group->GetLodMesh(1) : nullptr;
        const MeshData* data = mesh ? mesh->GetMeshData() : nullptr;
        if (!data || !group->node) continue;
        // The bits of c pick the corner: c = 5 (binary 101) takes the maximum x, the minimum y and
        // the maximum z.
        for (int c = 0; c < CornerCount; ++c) {
            const Vec3 corner{(c & 1) ? data->boundsMax.x : data->boundsMin.x,
                              (c & 2) ? data->boundsMax.y : data->boundsMin.y,
                              (c & 4) ? data->boundsMax.z : data->boundsMin.z};
            const Vec3 world = TransformPoint(group->node->worldMatrix, corner);
            Vec3 own;
            QuaternionRotateVector(own, back,
                                   {world.x - origin.x, world.y - origin.y, world.z - origin.z});
            // The first corner seeds both limits, so no artificial starting value can end up in
            // the box.
            if (!any) {
                lo = hi = own;
                any = true;
                continue;
            }
            lo = {std::min(lo.x, own.x), std::min(lo.y, own.y), std::min(lo.z, own.z)};
            hi = {std::max(hi.x, own.x), std::max(hi.y, own.y), std::max(hi.z, own.z)};
        }
    }
    if (!any) {
        centre = ModelBoundsCentre(model);
        size = {model.boundsMax.x - model.boundsMin.x, model.boundsMax.y - model.boundsMin.y,
                model.boundsMax.z - model.boundsMin.z};
        return;
    }
    // The middle was measured in the unturned frame, so it is turned forward again before the
    // origin is added. With x limits of -1 and 3 the size is 4 and the middle 1, which without
    // rotation puts the centre at origin.x + 1.
    Vec3 offset;
    QuaternionRotateVector(offset, rotation,
                           {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f});
    centre = {origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
    size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

// An object without a position or rotation falls back to the origin and the identity. The edge
// length counts only when there is no model, since ModelOwnBox overwrites both centre and size.
void PlaceModelBox(CollisionBody& body, const Deco& object, float edgeWithoutModel) {
    const Vec3* position = object.GetPosition();
    const Quat* rotation = object.GetRotation();
    const Quat turn = rotation ? *rotation : Entity::IdentityRotation;
    const Vec3 origin = position ? *position : Entity::ZeroVector;
    Vec3 centre = origin;
    Vec3 size{edgeWithoutModel, edgeWithoutModel, edgeWithoutModel};
    if (ModelInstance* shown = object.GetModelInstance()) {
        // At load the model's nodes have their placement but not yet their world matrices.
        shown->UpdateHierarchyAndBounds();
        ModelOwnBox(*shown, origin, turn, centre, size);
    }
    body.SetPosition(centre);
    body.SetRotation(turn);
    body.SetScale(size);
    body.Refresh();
}
