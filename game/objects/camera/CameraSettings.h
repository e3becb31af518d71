#pragma once
// A plain camera description: what a level's camera objects and the world's default camera
// hand the camera manager. Everything is 0 after construction except the rotation mode.
// Every record is known while it lives, so that a followed object that goes is cleared from all
// of them, and a record that goes leaves the manager's stack and every link to it.
#include "engine/core/Vec3.h"

#include <cstdint>

class CameraTarget;
class SceneNode;

// The list of live camera descriptions, joined on construction (copies too) and left on
// destruction; assignment copies the values only.
class CameraSettingsRecord {
protected:
    CameraSettingsRecord();
    CameraSettingsRecord(const CameraSettingsRecord&);
    CameraSettingsRecord& operator=(const CameraSettingsRecord&) { return *this; }
    ~CameraSettingsRecord();

    CameraSettingsRecord* previousRecord = nullptr;
    CameraSettingsRecord* nextRecord = nullptr;
    static inline CameraSettingsRecord* firstRecord = nullptr;

    friend struct CameraSettings;
};

struct CameraSettings : CameraSettingsRecord {
    // The kinds of camera controller.
    static constexpr int32_t FirstCameraType = 0;
    static constexpr int32_t FixedCamera = 0;
    static constexpr int32_t OrbitCamera = 1;
    static constexpr int32_t ChaseCamera = 2;
    static constexpr int32_t NodeCamera = 3;
    static constexpr int32_t AttachedCamera = 4;
    static constexpr int32_t OffsetCamera = 5;
    static constexpr int32_t LastCameraType = 5;
    // 0 lets the player turn the camera within the target's limits.
    static constexpr int32_t FreeRotation = 0;
    static constexpr int32_t FixedRotation = 1;

    CameraSettings() = default;
    CameraSettings(const CameraSettings&) = default;
    CameraSettings& operator=(const CameraSettings&) = default;
    ~CameraSettings();

    // fov, blended toward the link's by linkBlend when there is one.
    float FieldOfView() const;
    // The attached object's eye node, which goes with owner (null: kept until replaced).
    void SetDummyNode(SceneNode* node, const CameraTarget* owner);
    // Clears target from every record: targets, and the dummy node of its model.
    static void ForgetTarget(const CameraTarget* target);

    // A second camera the values are blended toward by linkBlend (0..1), or null; while it is
    // set the controllers read the blended values below instead of the plain ones.
    CameraSettings* link = nullptr; // not owned
    float linkBlend = 0.0f;
    CameraTarget* target1 = nullptr; // first followed object; not owned
    CameraTarget* target2 = nullptr; // second followed object; not owned
    float railPosition = 0.0f;       // between target1 (0) and target2 (1)
    int32_t cameraType = 0;
    float fov = 0.0f; // radians
    int32_t rotationMode = FixedRotation;
    Vec3 blendedFocusOffset;
    Vec3 blendedCameraOffset;
    float blendedDistance = 0.0f;
    float blendedHeight = 0.0f;
    // The focus offset times target1's scale, written by the controllers each time they use it.
    Vec3 scaledFocusOffset;
    Vec3 focusOffset;
    Vec3 cameraOffset;
    float distance = 0.0f;
    float height = 0.0f;
    bool rotatable = false;                       // set once the description is loaded
    float freeRotationResetSpeed = 0.0f;          // a camera object's property times 0.01
    float interpolationSpeed = 0.0f;              // a camera object's property times 0.01
    SceneNode* dummyNode = nullptr;               // the attached object's eye node; not owned
    const CameraTarget* dummyNodeOwner = nullptr; // whose model holds dummyNode; not owned

private:
    static CameraSettings* Next(CameraSettingsRecord* record);
};
