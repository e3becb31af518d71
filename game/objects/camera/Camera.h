#pragma once
// A camera placed in the level (type "camera"): the settings record that activating it hands
// the camera manager, read from its properties by kind. As a camera target it is its own
// transform, which a level clip may move; an attached camera follows it when the object it is
// attached to has no "Camera_Dummy" node.
#include "game/objects/camera/CameraSettings.h"
#include "world/CameraTarget.h"
#include "world/WorldObject.h"

#include <cstdint>

class Camera : public WorldObject, public CameraTarget {
public:
    explicit Camera(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    void FinishInit() override;
    // Cameras are rebuilt from the level file: nothing is saved or restored.
    int Save(WritableStream&) override { return 0; }
    bool Load(Stream&) override { return true; }
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }

    const Vec3& GetTargetPosition() const override;
    const Quat& GetTargetRotation() const override;
    SceneNode* FindTargetNode(const PooledString&) override { return nullptr; }

    // The settings record of a level camera object; null for anything else.
    static CameraSettings* SettingsOf(Entity* camera) {
        auto* object = dynamic_cast<Camera*>(camera);
        return object ? &object->settings : nullptr;
    }

    CameraSettings settings;
    int32_t attachedTo = 0; // object id

    static inline int32_t typeIndex = 0;
};
