#include "game/objects/ModelBox.h"

#include "scene/collision/CollisionBody.h"
#include "scene/models/ModelInstance.h"
#include "world/Deco.h"

Vec3 ModelBoundsCentre(const ModelInstance& model) {
    return {(model.boundsMin.x + model.boundsMax.x) * 0.5f,
            (model.boundsMin.y + model.boundsMax.y) * 0.5f,
            (model.boundsMin.z + model.boundsMax.z) * 0.5f};
}

void PlaceModelBox(CollisionBody& body, const Deco& object, float edgeWithoutModel) {
    const Vec3* position = object.GetPosition();
    const Quat* rotation = object.GetRotation();
    Vec3 centre = position ? *position : Entity::ZeroVector;
    Vec3 size{edgeWithoutModel, edgeWithoutModel, edgeWithoutModel};
    if (const ModelInstance* shown = object.GetModelInstance()) {
        centre = ModelBoundsCentre(*shown);
        size = {shown->boundsMax.x - shown->boundsMin.x, shown->boundsMax.y - shown->boundsMin.y,
                shown->boundsMax.z - shown->boundsMin.z};
    }
    body.SetPosition(centre);
    body.SetRotation(rotation ? *rotation : Entity::IdentityRotation);
    body.SetScale(size);
    body.Refresh();
}
