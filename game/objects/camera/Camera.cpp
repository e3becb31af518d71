/*
 * Fills a camera's settings record in two stages. LoadProperties reads the kind first, because it
 * decides which other keys apply, and converts units. FinishInit then looks for the node an
 * attached camera rides on, using the id stored by the first stage.
 */
#include "game/objects/camera/Camera.h"

#include "engine/core/PooledString.h"
#include "scene/models/ModelInstance.h"
#include "world/LevelScene.h"

namespace {

constexpr float RadiansPerDegree = 0.017453292f;
constexpr float PerPercent = 0.01f;

// The camera target of a level object, or null when the id finds nothing or the object offers
// none: a link to anything else counts as unresolved.
CameraTarget* FindCameraTarget(int32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    Entity* object = scene ? scene->entities.FindById(uint32_t(id)) : nullptr;
    // This casts across from the entity to its target interface, and a null object simply stays
    // null.
    return dynamic_cast<CameraTarget*>(object);
}

} // namespace

const PooledString* Camera::GetTypeName() const {
    static const PooledString name("camera");
    return &name;
}

// Returns a reference into the transform itself, so a holder sees later moves.
const Vec3& Camera::GetTargetPosition() const {
    return transform ? transform->position : ZeroVector;
}

const Quat& Camera::GetTargetRotation() const {
    return transform ? transform->rotation : IdentityRotation;
}

void Camera::LoadProperties() {
    static const PooledString cameraTypeKey("CameraType"), fovKey("Fov"),
        cameraOffsetKey("CameraOffset"), rotationModeKey("RotationMode"),
        resetSpeedKey("FreeRotationResetSpeed"), interpolationKey("InterpolationSpeed"),
        focusOffsetKey("FocusOffset"), distanceKey("Distance"), heightKey("Height"),
        target1Key("CameraTarget1"), target2Key("CameraTarget2"), attachedToKey("attachedTo");
    WorldObject::LoadProperties();
    // A key the record lacks keeps its value from construction.
    GetIntProperty(cameraTypeKey, settings.cameraType);
    const int32_t type = settings.cameraType;
    GetFloatProperty(fovKey, settings.fov);
    // Degrees become radians, so 60 is stored as about 1.047. The conversion runs whether or not
    // the record had the key.
    settings.fov *= RadiansPerDegree;
    // A fixed camera takes its own position as the offset, so the base class must have loaded the
    // transform by this point.
    if (type == CameraSettings::FixedCamera) settings.cameraOffset = GetTargetPosition();
    if (type == CameraSettings::OrbitCamera || type == CameraSettings::OffsetCamera)
        GetVec3Property(cameraOffsetKey, settings.cameraOffset);
    if (type == CameraSettings::FixedCamera || type == CameraSettings::OrbitCamera) {
        GetIntProperty(rotationModeKey, settings.rotationMode);
        GetFloatProperty(resetSpeedKey, settings.freeRotationResetSpeed);
        // Speeds are given in percent: 50 becomes 0.5.
        settings.freeRotationResetSpeed *= PerPercent;
    }
    GetFloatProperty(interpolationKey, settings.interpolationSpeed);
    settings.interpolationSpeed *= PerPercent;
    GetVec3Property(focusOffsetKey, settings.focusOffset);
    if (type == CameraSettings::ChaseCamera) {
        GetFloatProperty(distanceKey, settings.distance);
        GetFloatProperty(heightKey, settings.height);
    }
    settings.rotatable = true;
    if (type == CameraSettings::AttachedCamera) {
        // An attached camera is its own target and ignores both target keys; the object it rides
        // on comes from attachedTo.
        settings.target1 = this;
        settings.target2 = nullptr;
    } else {
        int32_t id = 0;
        settings.target1 = GetIntProperty(target1Key, id) ? FindCameraTarget(id) : nullptr;
        id = 0;
        settings.target2 = GetIntProperty(target2Key, id) ? FindCameraTarget(id) : nullptr;
    }
    GetIntProperty(attachedToKey, attachedTo);
}

void Camera::FinishInit() {
    static const PooledString dummyName("Camera_Dummy");
    Entity::FinishInit();
    if (settings.cameraType == CameraSettings::AttachedCamera) {
        // The node is cleared first, so each lookup below that fails leaves none, and the view
        // falls back to the camera's own transform.
        settings.SetDummyNode(nullptr, nullptr);
        CameraTarget* target = attachedTo != 0 ? FindCameraTarget(attachedTo) : nullptr;
        const auto* object = dynamic_cast<const WorldObject*>(target);
        if (ModelInstance* model = object ? object->GetModelInstance() : nullptr) {
            const int32_t index = model->FindNodeIndex(dummyName);
            // The index is signed, and a negative one means the node was not found, so it is
            // tested before the cast.
            if (index >= 0) settings.SetDummyNode(model->GetNode(uint32_t(index)), target);
        }
    }
    SetUpdating(true);
}
