/*
 * Moves a view's timers and rotations on and supplies the geometry from which the camera kinds
 * place eye and focus. Turns from outside, from a look-at and from a rotation target all pass
 * through SetRotation, which checks IsLookingAt and then stores the result relative to
 * baseRotation. ReadTargets has to run before Update: the position helpers choose by the settings'
 * current target pointers but use the positions it stored. Once the settings have a link, the
 * offset, distance and height helpers read the blended values instead of the plain ones.
 */
#include "game/objects/camera/CameraController.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"
#include "game/objects/camera/CameraCollisionMask.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "world/CameraTarget.h"

#include <algorithm>
#include <cmath>

using collision::Add;
using collision::Scale;
using collision::Sub;

namespace {

// Two rotations closer than this in every component count as the same.
constexpr float SameRotation = 0.001f;
// A gradual look-at whose turn gains less than this stops turning.
constexpr float NoProgress = 1e-5f;
constexpr double Pi = 3.14159265358979323846;

float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Squares in double, so large float coordinates cannot overflow on the way to the root.
double Length(const Vec3& v) {
    const double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return Add(a, Scale(Sub(b, a), t));
}

// Componentwise product.
Vec3 Times(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

} // namespace

CameraController::CameraController(CameraSettings* cameraSettings) : settings(cameraSettings) {}

Vec3 CameraController::ForwardAxis() {
    const RenderScene* scene = RenderScene::GetCurrent();
    return scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
}

Vec3 CameraController::UpAxis() {
    const RenderScene* scene = RenderScene::GetCurrent();
    return scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
}

int32_t CameraController::StepMs() {
    const Application* application = System::GetApplication();
    return application ? static_cast<int32_t>(application->GetStepTime().ms) : 0;
}

void CameraController::Update() {
    const int32_t step = StepMs();
    blendTime = std::min(blendTime + step, blendDuration);

    if (lookCountdownMs != 0) {
        bool restored = false;
        if (lookCountdownMs > 0) {
            // A negative countdown never gets here and so never runs out. With 100 ms and steps of
            // 40 ms the countdown goes 60, 20, then -20, which is set to 0.
            lookCountdownMs -= step;
            if (lookCountdownMs <= 0) {
                lookCountdownMs = 0;
                if (lookRestore) {
                    // The look-at is over: the rotation of its start comes back, and aiming
                    // again would only undo that.
                    lookRestore = false;
                    // With the countdown already 0 this makes IsLookingAt false; otherwise a
                    // locked look-at would refuse the rotation that is being restored.
                    lookFactor = 1.0f;
                    SetRotation(savedRotation);
                    restored = true;
                }
            }
        }
        if (!restored) AimAtLookTarget();
    } else if (lookFactor != 1.0f) {
        // No time is left but a gradual turn has not arrived; it goes on until AimAtLookTarget
        // sets the factor to 1.
        AimAtLookTarget();
    }

    if (rotationTargetFactor != 1.0f) {
        const Quat q = GetCombinedRotation();
        if (std::fabs(q.x - rotationTarget.x) <= SameRotation &&
            std::fabs(q.y - rotationTarget.y) <= SameRotation &&
            std::fabs(q.z - rotationTarget.z) <= SameRotation &&
            std::fabs(q.w - rotationTarget.w) <= SameRotation) {
            rotationTargetFactor = 1.0f;
        } else {
            Quat r;
            QuaternionSlerp(r, q, rotationTarget, rotationTargetFactor);
            // A locked look-at ignores this call, so the target stays pending until the look-at is
            // over; an unlocked look-at is ended by it.
            SetRotation(r);
        }
    }
}

void CameraController::Rotate(const Quat& delta) {
    Quat q;
    QuaternionMultiply(q, GetCombinedRotation(), delta);
    SetRotation(q);
}

void CameraController::SetRotation(const Quat& q) {
    if (IsLookingAt()) {
        if (lookLocked) return;
        lookCountdownMs = 0;
        lookFactor = 1.0f;
    }
    SetFreeRotation(q);
}

void CameraController::SetFreeRotation(const Quat& q) {
    // Only the free part changes, so a later change of baseRotation turns the combined rotation
    // along with it.
    QuaternionMultiplyConjugate(freeRotation, q, baseRotation);
}

void CameraController::StartBlend(int32_t durationMs) {
    blendDuration = durationMs;
    blendTime = 0;
}

void CameraController::BlendFrom(const CameraController& previous) {
    SetRotation(previous.GetCombinedRotation());
}

void CameraController::SetLookAtTarget(const Vec3& point, int32_t ms, float factor, bool lock,
                                       bool restoreAtEnd) {
    lookCountdownMs = ms;
    lookPoint = point;
    lookFactor = factor;
    lookLocked = lock;
    lookRestore = restoreAtEnd;
    // Has to be read before the first turn below. A look-at started during another one saves the
    // rotation reached so far, not the one from before the first. The saved rotation comes back
    // only for a positive ms, because only such a countdown can run out.
    savedRotation = GetCombinedRotation();
    AimAtLookTarget();
}

void CameraController::AimAtLookTarget() {
    Quat q;
    QuaternionLookRotation(q, Sub(lookPoint, focus), UpAxis());
    const int32_t countdown = lookCountdownMs;
    float factor = lookFactor;
    // The look-at's own turn goes through SetRotation too. With these two cleared IsLookingAt is
    // false, so a lock does not block the turn and an unlocked look-at does not end itself; both
    // are put back afterwards.
    lookCountdownMs = 0;
    lookFactor = 1.0f;
    if (factor == 1.0f) {
        SetRotation(q);
    } else {
        const Quat rotation = GetCombinedRotation();
        Quat r;
        QuaternionSlerp(r, rotation, q, factor);
        // The dot products tell how near the rotation is to the goal before and after the turn.
        // Once a step gains almost nothing the factor becomes 1, and if time is left the following
        // steps aim directly.
        if (std::fabs(Dot(rotation, q) - Dot(r, q)) < NoProgress) factor = 1.0f;
        SetRotation(r);
    }
    lookCountdownMs = countdown;
    lookFactor = factor;
}

void CameraController::SetRotationTarget(const Quat& rotation, float factor) {
    rotationTargetFactor = factor;
    // Factor 1 also cancels a gradual turn that is still under way, since Update acts only on
    // other factors.
    if (factor == 1.0f)
        SetRotation(rotation);
    else
        rotationTarget = rotation;
}

Quat CameraController::GetCombinedRotation() const {
    Quat q;
    QuaternionMultiply(q, baseRotation, freeRotation);
    return q;
}

void CameraController::ReadTargets() {
    const CameraTarget* target1 = settings->target1;
    const CameraTarget* target2 = settings->target2;
    if (target1) {
        fromPosition = target1->GetTargetPosition();
        targetRotation = target1->GetTargetRotation();
    }
    if (target2) {
        toPosition = target2->GetTargetPosition();
        // Between two targets neither one's rotation is used.
        targetRotation = target1 ? Quat{} : target2->GetTargetRotation();
    }
    // Targets cleared since the last step leave no old rotation behind.
    if (!target1 && !target2) targetRotation = Quat{};
}

Vec3 CameraController::GetBlendedPosition() const {
    const bool first = settings->target1 != nullptr;
    const bool second = settings->target2 != nullptr;
    if (first && second) {
        float t = settings->railPosition;
        // With a rail position of 0.2, a link at 0.8 and linkBlend 0.5, t becomes 0.5, halfway
        // between the targets. t is not clamped here.
        if (settings->link) t += (settings->link->railPosition - t) * settings->linkBlend;
        return Lerp(fromPosition, toPosition, t);
    }
    if (first) return fromPosition;
    if (second) return toPosition;
    return {};
}

Vec3 CameraController::FocusOffset() const {
    Vec3 o = settings->link ? settings->blendedFocusOffset : settings->focusOffset;
    if (settings->target1) o = Times(o, settings->target1->GetTargetScale());
    // Although the method is const, each call writes the scaled offset into the shared settings.
    settings->scaledFocusOffset = o;
    return o;
}

Vec3 CameraController::CameraOffset() const {
    return settings->link ? settings->blendedCameraOffset : settings->cameraOffset;
}

float CameraController::Distance() const {
    return settings->link ? settings->blendedDistance : settings->distance;
}

float CameraController::Height() const {
    return settings->link ? settings->blendedHeight : settings->height;
}

Vec3 CameraController::TargetPoint() const {
    const Vec3 p = GetBlendedPosition();
    const Vec3 o = FocusOffset();
    // The limit is on the squared length: an offset 0.03 long gives 0.0009 and counts as none. The
    // rotation is that of the targets, not the combined one.
    const Vec3& offset = collision::LengthSquared(o) < NoOffsetSquared ? ForwardAxis() : o;
    return Add(p, collision::Rotate(GetRotation(), offset));
}

void CameraController::Place(Vec3& v, const Vec3& target) const {
    // The fraction is per call, not per second: at speed 0.25 a gap of 8 shrinks to 6, then to
    // 4.5.
    v = applied ? Lerp(v, target, settings->interpolationSpeed) : target;
}

bool CameraController::TestCollision(float& allowedDistance) {
    CollisionWorld* world = CollisionWorld::GetInstance();
    if (!world) return false;
    const Vec3 p = GetBlendedPosition();
    const Vec3 o = FocusOffset();
    const double focusDistance = Length(Sub(eye, Add(p, o)));
    // The sweep starts above the followed point, raised only by the height of the focus offset,
    // while focusDistance is measured from the full offset.
    const Vec3 start{p.x, p.y, p.z + o.z};
    const Vec3 toEye = Sub(eye, start);
    const double reach = Length(toEye);
    // Without a direction to sweep along, the division below would be by zero.
    if (reach == 0.0) return false;
    const float inverse = static_cast<float>(1.0 / reach);
    sweepQuery.origin = start;
    sweepQuery.direction = Scale(toEye, inverse);
    sweepQuery.length = static_cast<float>(reach) + SweepReach;
    sweepQuery.typeMask = CollisionQuery::AllTypes;
    sweepQuery.flagFilter = cameraCollisionMask;
    if (!world->SweepTest(sweepQuery, sweepResult)) return false;
    const double beyond = Length(Sub(eye, sweepResult.point));
    // With the eye 5 from the focus and the hit 2 from the eye, 3 is allowed. A hit in the stretch
    // past the eye counts as well: 0.5 from the eye leaves 4.5. A hit farther from the eye than
    // the focus is gives 0.
    allowedDistance =
        static_cast<float>(std::min(std::max(focusDistance - beyond, 0.0), focusDistance));
    return true;
}

Quat CameraController::LimitPitch(const Quat& q) {
    Vec3 angles;
    QuaternionToEuler(q, angles);
    double x = angles.x;
    // Brings a pitch given as 0 to 2 pi into the signed range of the limits. 6.1 becomes about
    // -0.18, a slight downward pitch, instead of being clamped to the upper limit.
    if (x > Pi) x -= 2.0 * Pi;
    const CameraManager* manager = CameraManager::GetInstance();
    const float lowest = manager ? manager->lowestPitch : LowestPitch;
    const float highest = manager ? manager->highestPitch : HighestPitch;
    // std::clamp needs its lower bound not above its upper one; if the manager's limits are
    // reversed, the pitch is held at the lowest.
    x = std::clamp(x, static_cast<double>(lowest), static_cast<double>(std::max(lowest, highest)));
    Quat out;
    QuaternionFromEuler(out, static_cast<float>(x), angles.y, angles.z);
    return out;
}

float CameraController::GetBlendProgress() const {
    // 250 ms into a blend of 1000 ms gives 0.25. A zero duration counts as finished and is never
    // divided by.
    return blendDuration > 0 ? static_cast<float>(blendTime) / static_cast<float>(blendDuration)
                             : 1.0f;
}
