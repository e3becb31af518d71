#pragma once
// The camera of play: a stack of at most nine camera controllers over the scene's camera node,
// the newest on top. Each logic step every controller updates and their views blend bottom up,
// each weighted by the blend progress of the one below; the active camera's free rotation, a
// field-of-view override, smoothing and the shake follow, and the result goes on the node. At
// render time the sway advances and a camera that follows an animated node is applied again.
// Constructing the manager makes it the camera manager; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CameraController;
class CameraNode;
struct CameraSettings;

class CameraManager : public InstanceHolder<CameraManager> {
public:
    // The most controllers on the stack: a blended activation over a full stack is a cut.
    static constexpr size_t MaxControllers = 9;
    // Sway presets by index: "VerticalSmall", "VerticalBig", "FullSmall", "FullBig".
    static constexpr int32_t SwayPresetCount = 4;
    static constexpr float SwayPeriodMs = 60.0f;
    // The field of view a negative override stands for.
    static constexpr float DefaultFovOverride = 0.7853982f;

    // The node's view rotation that makes the look rotations the manager gives the node (their
    // y axis back toward the eye, z up) render as seen: ahead becomes -z and up +y.
    static constexpr Quat NodeViewRotation{0.0f, 0.70710678f, 0.70710678f, 0.0f};

    // Takes the node's view rotation to NodeViewRotation.
    explicit CameraManager(CameraNode* node);
    ~CameraManager();

    // Frees every controller, bottom first.
    void ClearStack();
    // Makes the camera active. Over an empty stack it is pushed; with a blend time above 0 the
    // active controller blends out over blendMs under it; otherwise (a cut, or a full stack) it
    // replaces the top. blendFromPrevious (or a blend) starts it with the old top's rotation.
    // A null camera or an unknown camera type changes nothing.
    void SetCamera(CameraSettings* camera, int32_t blendMs, float smoothing,
                   int32_t smoothingRampMs, bool blendFromPrevious);
    // Replaces the whole stack with the camera, blending over blendMs from the node's view as
    // it stands now.
    void SetCameraFromView(CameraSettings* camera, int32_t blendMs, float smoothing,
                           int32_t smoothingRampMs);
    // The controller on top of the stack and its camera; null when the stack is empty.
    CameraController* GetActiveController() const;
    CameraSettings* GetActiveCamera() const;
    size_t GetControllerCount() const { return count; }
    CameraController* GetController(size_t i) const { return i < count ? stack[i].get() : nullptr; }
    // Drops every controller driven by the camera, whose record is going.
    void ForgetCamera(const CameraSettings* camera);

    // Turns the active camera by delta when its record is rotatable or force is set.
    void RotateActive(const Quat& delta, bool force);
    // The look-at on the active controller, or on every controller bottom first.
    void SetLookAtTarget(const Vec3& point, int32_t ms, float factor, bool lock, bool applyAtEnd);
    void SetLookAtTargetAll(const Vec3& point, int32_t ms, float factor, bool lock,
                            bool applyAtEnd);
    // Sway amplitudes from the preset times strength (none outside the presets); they fade
    // once durationMs of logic steps have run.
    void SetSway(int32_t preset, float strength, int32_t durationMs);
    // A shake of loops + 1 loops, each totalMs long: a positive half sine over positiveMs, a
    // negative one over the rest; every further loop is scaled by loopScalePercent. Type 0
    // shakes vertically, any other along the view. A total of 0 or less is no shake.
    void SetShake(int32_t totalMs, int32_t positiveMs, float positiveOffset, float negativeOffset,
                  int32_t loops, float loopScalePercent, int32_t type);
    void ClearShake();
    // The field of view used while fovOverrideEnabled; a negative one stands for a quarter turn
    // over two.
    void SetFovOverride(float fov);
    void SetSmoothingStart(float fraction) { smoothingStart = fraction; }

    // Per logic step (also while paused): the view onto the camera node.
    void Update();
    // One update with a logic step of stepMs; the sway stops at once.
    void UpdateWithStep(int32_t stepMs);
    // Per frame, after the scene is drawn.
    void Apply();
    uint32_t GetUpdateCount() const { return updateCount; }
    uint32_t GetApplyCount() const { return applyCount; }
    CameraNode* GetCameraNode() const { return cameraNode; }

    // The angles about x, y and z, each in [0, 2 pi).
    static Vec3 EulerAngles(const Quat& q);
    // The rotation with each Euler angle, taken in [-pi, pi], clamped to the matching limit
    // (its absolute value, at most pi); returned unchanged when nothing had to be clamped.
    static Quat ClampRotationToLimits(const Quat& rotation, const Vec3& limits);

    // The angles of the last rotation given to the node; angleZ is the view heading.
    float angleX = 0.0f, angleY = 0.0f, angleZ = 0.0f;
    Vec3 snapshotPosition;
    Quat snapshotRotation;
    float snapshotFov = 0.0f;
    bool blendFromSnapshot = false;
    float fovOverride = 0.0f;
    float swayDirX = 1.0f, swayDirY = 1.0f;
    float swayOffsetX = 0.0f, swayOffsetY = 0.0f; // published; nothing here applies them
    float swayAmplitudeX = 0.0f, swayAmplitudeY = 0.0f;
    float swayPhaseX = 0.0f, swayPhaseY = 0.0f; // ms
    float swayPeriodX = 0.0f, swayPeriodY = 0.0f;
    int32_t swayRemainingMs = 0;
    CameraNode* cameraNode; // not owned
    // The look vector last given to the node: the view direction after Update, the focus
    // point after Apply.
    Vec3 nodeLookVector;
    // The pitch limits every camera controller keeps to (radians); the player's look sets them.
    float lowestPitch = -0.7853982f;
    float highestPitch = 0.2617994f;
    // The camera may turn behind the followed object by itself (set by the player's look).
    bool autoFollow = false;
    // The player rides: set while the player controller has the player on a vehicle.
    bool riding = false;
    bool recenterEnabled = true;
    bool alignEnabled = true;
    bool fovOverrideEnabled = false;
    float smoothingStart = 0.0f;
    int32_t smoothingRampMs = 0;
    int32_t smoothingElapsedMs = 0;
    int32_t shakeType = 0;
    int32_t shakeTotalMs = 0;
    int32_t shakePositiveMs = 0;
    float shakePositiveOffset = 0.0f;
    float shakeNegativeOffset = 0.0f;
    int32_t shakeLoops = 0;
    float shakeLoopScale = 0.0f;
    int32_t shakeElapsedMs = 0;
    float shakeOffset = 0.0f;

private:
    // The new controller's smoothing, blend and first update, common to both activations.
    std::unique_ptr<CameraController> StartController(CameraSettings* camera, int32_t blendMs,
                                                      float smoothing, int32_t rampMs);
    void RemoveAt(size_t i);
    void UpdateShake(int32_t stepMs);
    void SetNodeView(const Vec3& position, const Quat& rotation, float fov);

    std::array<std::unique_ptr<CameraController>, MaxControllers> stack;
    size_t count = 0;
    uint32_t updateCount = 0;
    uint32_t applyCount = 0;
};
