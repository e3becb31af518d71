/*
 * Mixes the views of a small stack of controllers into one pose for the camera node. The top entry
 * is the active camera; each entry below it holds the timer that fades in the entry above, and
 * leaves when that time is up. Update refreshes and mixes the stack, then adds the free rotation,
 * the field of view override, the smoothing ramp and the shake, in that order, and writes the
 * node. Apply works on frame time: it moves the sway and lets a camera that updates at render time
 * write the node again.
 */
#include "game/objects/camera/CameraManager.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraControllerFactory.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/CameraTarget.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using collision::Cross;
using collision::LengthSquared;
using collision::Sub;

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 6.2831854820251465f;
constexpr float ClampTolerance = 5e-5f;
constexpr float SwayFadePerStep = 0.8f;
constexpr float PerPercent = 0.01f;
// Below this squared length a look direction, or its part across the up axis, gives no view.
constexpr float DegenerateSquared = 1e-12f;

struct SwayPreset {
    float x, y;
};
constexpr std::array<SwayPreset, CameraManager::SwayPresetCount> SwayPresets = {
    {{0.0f, 0.5f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}}};

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

int32_t StepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

float FrameMs() {
    const Application* application = System::GetApplication();
    return application ? application->GetFrameTime().msFloat : 0.0f;
}

Vec3 SceneForward() {
    const RenderScene* scene = RenderScene::GetCurrent();
    return scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
}

// The rotation that looks from eye to focus with up as near to up as it can be. Looking along
// up itself keeps the direction and takes the scene's forward axis for the up; eye and focus
// at one point give the identity, so the node never gets a rotation that is not a number.
Quat ViewRotation(const Vec3& eye, const Vec3& focus, const Vec3& up) {
    const Vec3 d = Sub(focus, eye);
    Quat q;
    // Written as a negated comparison so that a distance that is not a number also ends here.
    if (!(LengthSquared(d) > DegenerateSquared)) return q;
    // Scaling the limit by the squared distance makes this a test of the angle between up and the
    // view, whatever the distance.
    if (LengthSquared(Cross(up, d)) > DegenerateSquared * LengthSquared(d)) {
        QuaternionLookRotation(q, d, up);
        return q;
    }
    const Vec3 forward = SceneForward();
    QuaternionLookRotation(q, d, LengthSquared(Cross(forward, d)) > 0.0f ? forward : Vec3{1, 0, 0});
    return q;
}

// A scaled time in whole milliseconds, truncated and kept within the int range (a level's loop
// scale may be anything).
int32_t ScaledMs(int32_t ms, float k) {
    const double scaled = double(ms) * double(k);
    // Not-a-number fails the comparison too and gives 0. The range is checked first because
    // converting a double outside the int range is undefined.
    if (!(scaled > double(INT32_MIN))) return scaled != scaled ? 0 : INT32_MIN;
    return scaled >= double(INT32_MAX) ? INT32_MAX : int32_t(scaled);
}

// An Euler angle brought into [-pi, pi].
float Wrapped(float angle) {
    angle = std::fmod(angle, TwoPi);
    if (angle > Pi) angle -= TwoPi;
    if (angle < -Pi) angle += TwoPi;
    return angle;
}

float LimitOf(float limit) {
    // The sign of a limit does not matter, and an infinite or not-a-number limit becomes pi, which
    // leaves the angle free.
    return std::isfinite(limit) ? std::min(std::fabs(limit), Pi) : Pi;
}

// One axis of the sway: the phase runs back and forth over about a period and the offset is a
// triangle wave between -amplitude and +amplitude. A sway never set has no period and no offset.
void AdvanceSway(float frameMs, float& phase, float& direction, float period, float amplitude,
                 float& offset) {
    phase += frameMs * direction;
    // Tests the phase in its direction of travel, so a phase that overshot the end turns around
    // once and does not flip again on its way back.
    if (phase * direction > period * 0.5f) direction = -direction;
    // With a period of 1000 and an amplitude of 2, a phase of -500 gives -2, 0 gives 0, 250 gives
    // 1 and 500 gives 2. A frame that overshoots the end goes slightly past the amplitude.
    offset =
        period > 0.0f ? amplitude * 2.0f * ((period * 0.5f + phase) / period) - amplitude : 0.0f;
}

} // namespace

CameraManager::CameraManager(CameraNode* node) : cameraNode(node) {
    if (cameraNode) cameraNode->viewRotation = NodeViewRotation;
    ClearShake();
}

CameraManager::~CameraManager() {
    ClearStack();
}

void CameraManager::ClearStack() {
    for (size_t i = 0; i < count; ++i) stack[i].reset();
    count = 0;
}

std::unique_ptr<CameraController> CameraManager::StartController(CameraSettings* camera,
                                                                 int32_t blendMs, float smoothing,
                                                                 int32_t rampMs) {
    if (!camera) return nullptr;
    std::unique_ptr<CameraController> controller = CreateCameraController(camera);
    // Nothing of the manager has changed yet, so a null or unknown camera leaves the running view,
    // its ramp and its snapshot blend as they are.
    if (!controller) return nullptr;
    smoothingStart = smoothing;
    smoothingRampMs = rampMs;
    smoothingElapsedMs = 0;
    blendFromSnapshot = false;
    controller->StartBlend(blendMs);
    // The caller updates the controller right after this, and that update needs the targets'
    // positions.
    controller->ReadTargets();
    controller->applied = false;
    controller->alignAllowed = alignEnabled && recenterEnabled && count == 1;
    return controller;
}

void CameraManager::SetCamera(CameraSettings* camera, int32_t blendMs, float smoothing,
                              int32_t rampMs, bool blendFromPrevious) {
    // The new controller gets no blend time of its own, because the timer of a blend belongs to
    // the controller being covered.
    std::unique_ptr<CameraController> controller = StartController(camera, 0, smoothing, rampMs);
    if (!controller) return;
    controller->Update();
    if (count == 0) {
        stack[count++] = std::move(controller);
        return;
    }
    CameraController& active = *stack[count - 1];
    // Has to come while the old controller still exists; the replacement at the end destroys it.
    if (blendMs > 0 || blendFromPrevious) controller->BlendFrom(active);
    if (blendMs > 0 && count < MaxControllers) {
        active.StartBlend(blendMs);
        stack[count++] = std::move(controller);
        return;
    }
    // Without a blend time, or with a full stack, the new controller takes the top slot. An entry
    // below keeps its timer, so a blend under way continues into the new view.
    stack[count - 1] = std::move(controller);
}

void CameraManager::SetCameraFromView(CameraSettings* camera, int32_t blendMs, float smoothing,
                                      int32_t rampMs) {
    std::unique_ptr<CameraController> controller =
        StartController(camera, blendMs, smoothing, rampMs);
    if (!controller) return;
    // Set after StartController, which clears it. The controller is alone on the stack and has
    // nothing below to blend from, so its own timer carries the blend from the node's present
    // pose.
    blendFromSnapshot = true;
    if (cameraNode) {
        snapshotPosition = cameraNode->GetPosition();
        snapshotRotation = cameraNode->rotation;
        snapshotFov = cameraNode->fieldOfView;
    }
    ClearStack();
    stack[count++] = std::move(controller);
    stack[0]->Update();
}

CameraController* CameraManager::GetActiveController() const {
    return count ? stack[count - 1].get() : nullptr;
}

CameraSettings* CameraManager::GetActiveCamera() const {
    return count ? stack[count - 1]->settings : nullptr;
}

void CameraManager::RemoveAt(size_t i) {
    stack[i].reset();
    // Moving the later entries down keeps their order, on which the blending relies, and leaves
    // the freed last slot null.
    for (size_t j = i + 1; j < count; ++j) stack[j - 1] = std::move(stack[j]);
    --count;
}

void CameraManager::ForgetCamera(const CameraSettings* camera) {
    // Controllers hold a plain pointer to their description, so this has to run before a camera is
    // destroyed. Going from the top down means no entry is skipped when RemoveAt shifts the rest,
    // even if the camera is on the stack more than once.
    for (size_t i = count; i-- > 0;)
        if (stack[i]->settings == camera) RemoveAt(i);
}

void CameraManager::RotateActive(const Quat& delta, bool force) {
    CameraController* active = GetActiveController();
    if (active && (force || active->settings->rotatable)) active->Rotate(delta);
}

void CameraManager::SetLookAtTarget(const Vec3& point, int32_t ms, float factor, bool lock,
                                    bool applyAtEnd) {
    if (CameraController* active = GetActiveController())
        active->SetLookAtTarget(point, ms, factor, lock, applyAtEnd);
}

void CameraManager::SetLookAtTargetAll(const Vec3& point, int32_t ms, float factor, bool lock,
                                       bool applyAtEnd) {
    // Covered controllers still add to the picture during a blend, so they are turned as well.
    for (size_t i = 0; i < count; ++i)
        stack[i]->SetLookAtTarget(point, ms, factor, lock, applyAtEnd);
}

void CameraManager::SetSway(int32_t preset, float strength, int32_t durationMs) {
    // An unknown preset gives zero amplitudes, which stops the sway. Preset 2 with strength 3
    // gives 1.5 on both axes. The phases are not reset and go on from where they are.
    const bool known = preset >= 0 && preset < SwayPresetCount;
    swayAmplitudeX = known ? SwayPresets[size_t(preset)].x * strength : 0.0f;
    swayAmplitudeY = known ? SwayPresets[size_t(preset)].y * strength : 0.0f;
    swayRemainingMs = durationMs;
    swayPeriodX = swayPeriodY = SwayPeriodMs;
    swayOffsetX = swayOffsetY = 0.0f;
    swayDirX = swayDirY = 1.0f;
}

void CameraManager::SetShake(int32_t totalMs, int32_t positiveMs, float positiveOffset,
                             float negativeOffset, int32_t loops, float loopScalePercent,
                             int32_t type) {
    shakeTotalMs = totalMs;
    shakePositiveMs = positiveMs;
    shakePositiveOffset = positiveOffset;
    shakeNegativeOffset = negativeOffset;
    shakeLoops = loops;
    shakeLoopScale = loopScalePercent;
    shakeType = type;
    shakeElapsedMs = 0;
    shakeOffset = 0.0f;
}

void CameraManager::ClearShake() {
    SetShake(0, 0, 0.0f, 0.0f, 0, 0.0f, 0);
}

void CameraManager::SetFovOverride(float fov) {
    // Only stores the value; Update uses it while fovOverrideEnabled is set.
    fovOverride = fov < 0.0f ? DefaultFovOverride : fov;
}

Vec3 CameraManager::EulerAngles(const Quat& q) {
    Vec3 angles;
    QuaternionToEuler(q, angles);
    return angles;
}

Quat CameraManager::ClampRotationToLimits(const Quat& rotation, const Vec3& limits) {
    const Vec3 angles = EulerAngles(rotation);
    const float wrapped[3] = {Wrapped(angles.x), Wrapped(angles.y), Wrapped(angles.z)};
    const float limit[3] = {LimitOf(limits.x), LimitOf(limits.y), LimitOf(limits.z)};
    float clamped[3];
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // An angle of 6.0 is wrapped to about -0.28, and a limit of 0.2 then holds it at -0.2.
        // Without the wrapping it would end at the opposite limit.
        clamped[i] = std::clamp(wrapped[i], -limit[i], limit[i]);
        changed = changed || std::fabs(clamped[i] - wrapped[i]) > ClampTolerance;
    }
    // Within the limits the rotation is returned as it came, so repeated calls do not gather
    // rounding errors from the trip through Euler angles.
    if (!changed) return rotation;
    Quat out;
    QuaternionFromEuler(out, clamped[0], clamped[1], clamped[2]);
    return out;
}

void CameraManager::UpdateShake(int32_t stepMs) {
    if (shakeTotalMs <= 0) return;
    shakeElapsedMs = int32_t(std::min<int64_t>(int64_t(shakeElapsedMs) + stepMs, INT32_MAX));
    if (shakeElapsedMs > shakeTotalMs) { // a loop has ended
        const float k = shakeLoopScale * PerPercent;
        // The time past the end carries over into the next loop. At 50 percent, a loop of 400 ms
        // that has reached 420 goes on at 10 ms of 200, with both offsets halved. At most one loop
        // ends per call.
        shakeElapsedMs = ScaledMs(shakeElapsedMs - shakeTotalMs, k);
        shakeTotalMs = ScaledMs(shakeTotalMs, k);
        shakePositiveMs = ScaledMs(shakePositiveMs, k);
        shakePositiveOffset *= k;
        shakeNegativeOffset *= k;
        --shakeLoops;
    }
    // The count is of repeats after the first run: 0 plays the shake once, and 2 at 100 percent
    // plays it three times.
    if (shakeLoops < 0) {
        ClearShake();
        return;
    }
    // Each loop is a half sine up and a half sine down. With 400 ms in all, 100 of them positive,
    // and offsets 2 and 1, the shake peaks at 2 after 50 ms and at -1 after 250 ms.
    if (shakeElapsedMs < shakePositiveMs && shakePositiveMs > 0) {
        shakeOffset =
            std::sin(Pi * float(shakeElapsedMs) / float(shakePositiveMs)) * shakePositiveOffset;
        return;
    }
    const int32_t negativeMs = shakeTotalMs - shakePositiveMs;
    shakeOffset =
        negativeMs > 0
            ? std::sin(Pi + Pi * float(shakeElapsedMs - shakePositiveMs) / float(negativeMs)) *
                  shakeNegativeOffset
            : 0.0f;
}

void CameraManager::SetNodeView(const Vec3& position, const Quat& rotation, float fov) {
    // The angles are stored before the node is tested, so they follow the view even without a
    // node.
    const Vec3 angles = EulerAngles(rotation);
    angleX = angles.x;
    angleY = angles.y;
    angleZ = angles.z;
    if (!cameraNode) return;
    if (fov != cameraNode->fieldOfView) cameraNode->SetFieldOfView(fov);
    cameraNode->SetPositionRotation(position, rotation);
}

void CameraManager::Update() {
    ++updateCount;
    const int32_t stepMs = StepMs();
    Vec3 p;
    Quat r;
    float f = cameraNode ? cameraNode->fieldOfView : 0.0f;
    for (size_t i = 0; i < count; ++i) {
        CameraController& c = *stack[i];
        c.alignAllowed = alignEnabled && recenterEnabled && count == 1;
        // Has to come before the controller's update, which places eye and focus from these
        // values.
        c.ReadTargets();
        c.Update();
        const Quat ri = ViewRotation(c.eye, c.focus, c.up);
        const float fi = c.settings->FieldOfView();
        if (i == 0) {
            p = c.eye;
            r = ri;
            f = fi;
            if (blendFromSnapshot) {
                const float t = c.GetBlendProgress();
                p = Lerp(snapshotPosition, p, t);
                QuaternionSlerp(r, snapshotRotation, ri, t);
                f = snapshotFov + t * (f - snapshotFov);
            }
        } else {
            // The entry below was updated earlier in this loop, so its progress is already that of
            // this step. At a progress of 0.5, fields of view of 60 and 90 mix to 75.
            const float t = stack[i - 1]->GetBlendProgress();
            p = Lerp(p, c.eye, t);
            QuaternionSlerp(r, r, ri, t);
            f += t * (fi - f);
        }
        // From its next update on the controller smooths toward its goal; its first view was
        // placed directly.
        c.applied = true;
    }
    // The controllers that have blended out go; the active one always stays.
    for (size_t i = 0; count > 1 && i + 1 < count;) {
        // The index stays put after a removal, because the next entry has moved into the slot.
        if (stack[i]->blendTime >= stack[i]->blendDuration)
            RemoveAt(i);
        else
            ++i;
    }

    CameraController* active = GetActiveController();
    const CameraSettings* camera = active ? active->settings : nullptr;
    if (camera && camera->target1 && camera->rotationMode == CameraSettings::FreeRotation) {
        if (recenterEnabled && camera->freeRotationResetSpeed > 0.0f) {
            Quat back;
            QuaternionSlerp(back, active->GetCombinedRotation(), active->baseRotation,
                            camera->freeRotationResetSpeed);
            active->SetRotation(back);
        }
        // Clamped after the pull back toward the base and before the rotation goes into the view.
        active->SetRotation(ClampRotationToLimits(active->GetCombinedRotation(),
                                                  camera->target1->GetRotationLimits()));
        QuaternionMultiply(r, r, active->GetCombinedRotation());
    }
    if (fovOverrideEnabled) f = fovOverride;

    float v = smoothingStart;
    if (smoothingRampMs > 0) {
        // Past the ramp the fraction is 1 or more either way: the time stops there.
        smoothingElapsedMs =
            int32_t(std::min<int64_t>(int64_t(smoothingElapsedMs) + stepMs, smoothingRampMs));
        // From a start of 0.2, halfway through the ramp v is 0.6. Without a ramp v stays at the
        // start value for as long as this camera is active.
        v = smoothingStart +
            (float(smoothingElapsedMs) / float(smoothingRampMs)) * (1.0f - smoothingStart);
    }
    if (v < 1.0f && cameraNode) {
        // Moves from the node's present pose by the fraction v, so the gap shrinks with each step.
        // At 1 or more the mixed view is taken as it is.
        p = Lerp(cameraNode->GetPosition(), p, v);
        f = cameraNode->fieldOfView + v * (f - cameraNode->fieldOfView);
        QuaternionSlerp(r, cameraNode->rotation, r, v);
    }

    UpdateShake(stepMs);
    Vec3 look;
    if (cameraNode) QuaternionRotateVector(look, r, cameraNode->GetWorldForward());
    // Added after the smoothing, so the ramp does not weaken this step's shake. Type 0 moves the
    // eye along z, other types along the view direction.
    if (shakeOffset != 0.0f) {
        if (shakeType == 0) {
            p.z += shakeOffset;
        } else {
            Vec3 along = look;
            Vec3Normalize(along);
            p = {p.x + along.x * shakeOffset, p.y + along.y * shakeOffset,
                 p.z + along.z * shakeOffset};
        }
    }
    SetNodeView(p, r, f);
    nodeLookVector = look;

    if (swayRemainingMs > 0) {
        swayRemainingMs -= stepMs;
    } else {
        // Once its time is up the sway fades per step, not per millisecond: 1, 0.8, 0.64 and so
        // on.
        swayAmplitudeX *= SwayFadePerStep;
        swayAmplitudeY *= SwayFadePerStep;
    }
}

void CameraManager::UpdateWithStep(int32_t stepMs) {
    Application* application = System::GetApplication();
    const uint32_t previous = application ? application->GetStepTime().ms : 0;
    // The controllers ask the application for the step themselves, so it is replaced for the
    // length of this update and put back afterwards. A negative step counts as 0.
    if (application) application->SetStepTime(uint32_t(std::max(stepMs, 0)));
    Update();
    if (application) application->SetStepTime(previous);
    swayAmplitudeX = swayAmplitudeY = 0.0f;
    swayRemainingMs = 0;
}

void CameraManager::Apply() {
    ++applyCount;
    const float frameMs = FrameMs();
    // Comes before the early return, so the sway moves on even when no camera updates at render
    // time.
    AdvanceSway(frameMs, swayPhaseX, swayDirX, swayPeriodX, swayAmplitudeX, swayOffsetX);
    AdvanceSway(frameMs, swayPhaseY, swayDirY, swayPeriodY, swayAmplitudeY, swayOffsetY);
    CameraController* active = GetActiveController();
    if (!active || !active->UpdatesAtRenderTime()) return;
    active->Update();
    // Writes the active controller's own view, without the stack's blend, the field of view
    // override, the ramp or the shake.
    SetNodeView(active->eye, ViewRotation(active->eye, active->focus, active->up),
                active->settings->FieldOfView());
    nodeLookVector = active->focus;
}
