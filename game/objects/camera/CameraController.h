#pragma once
// Turns one camera description into a view: an eye point, a focus point the camera looks at and
// an up vector. The camera manager makes one per activation, keeps it on its stack, refreshes
// its targets and updates it once per logic step, and blends the views on its stack. The base
// carries what every kind shares: the blend timer the manager reads, a rotation made of a base
// part and a free part that the player and the scripts turn, the look-at (turn toward a point
// for a while), the rotation target (turn gradually toward a rotation), the obstacle test and
// the pitch limit. Each kind places eye and focus in its own way.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionQuery.h"

#include <cstdint>

struct CameraSettings;

class CameraController {
public:
    // The pitch a limited camera may take without a camera manager, in radians: 45 degrees
    // down to 15 degrees up. The manager's limits hold while it exists.
    static constexpr float LowestPitch = -0.7853982f;
    static constexpr float HighestPitch = 0.2617994f;
    // The obstacle sweep reaches this far past the eye.
    static constexpr float SweepReach = 0.7f;
    // A focus offset with a squared length below this is taken as none.
    static constexpr float NoOffsetSquared = 0.001f;

    explicit CameraController(CameraSettings* settings);
    virtual ~CameraController() = default;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    // Advances the blend, the look-at and the rotation target; every kind runs it first.
    virtual void Update();
    // SetRotation (rotation x delta).
    virtual void Rotate(const Quat& delta);
    // Makes the controller's rotation q. While a look-at runs a locked one ignores the call and
    // an unlocked one ends.
    virtual void SetRotation(const Quat& q);
    // blendDuration = durationMs, blendTime = 0.
    virtual void StartBlend(int32_t durationMs);
    // Takes over the rotation of the controller it covers.
    virtual void BlendFrom(const CameraController& previous);
    // Turns toward point for ms (negative: without end), by factor of the way per step (1 turns
    // at once). lock ignores rotations from outside meanwhile; restoreAtEnd sets the rotation of
    // the start again when the time runs out.
    virtual void SetLookAtTarget(const Vec3& point, int32_t ms, float factor, bool lock,
                                 bool restoreAtEnd);
    // True for the kinds the manager updates and applies again at render time.
    virtual bool UpdatesAtRenderTime() const { return false; }

    // The controller's rotation: baseRotation x freeRotation.
    Quat GetCombinedRotation() const;
    // The targets' rotation.
    const Quat& GetRotation() const { return targetRotation; }
    // The followed point: target1, target2 or the point between them on the rail; the origin
    // without targets.
    Vec3 GetBlendedPosition() const;
    // Refreshes fromPosition, toPosition and targetRotation from the targets.
    void ReadTargets();
    // Turns toward rotation by factor of the way per step; factor 1 sets it at once.
    void SetRotationTarget(const Quat& rotation, float factor);
    // One turn toward the look point.
    void AimAtLookTarget();
    // Sweeps from the target toward the eye; on a hit, allowedDistance becomes how far from the
    // focus the eye may stand and the result is true. Without a hit it is left as it is.
    bool TestCollision(float& allowedDistance);
    // q with its pitch clamped to the camera manager's pitch limits.
    static Quat LimitPitch(const Quat& q);
    // blendTime / blendDuration, or 1 without a blend.
    float GetBlendProgress() const;
    // A look-at is running (its time or its turn is not over).
    bool IsLookingAt() const { return lookCountdownMs != 0 || lookFactor != 1.0f; }

    CameraSettings* settings; // not owned
    Vec3 eye;
    Quat baseRotation;
    Quat freeRotation; // relative to the base
    Vec3 focus;
    Vec3 up{0.0f, 0.0f, 1.0f};
    // Set by the manager once it has used this view; while clear, the kinds place eye and focus
    // directly instead of smoothing toward them.
    bool applied = false;
    // Set by the manager before each update: its align and recenter flags are on and this is
    // the only controller on the stack, so a chase camera may align its base with the view.
    bool alignAllowed = false;
    int32_t blendTime = 0; // ms since StartBlend, at most blendDuration
    int32_t blendDuration = 0;
    Vec3 fromPosition; // target1's
    Vec3 toPosition;   // target2's
    Quat targetRotation;
    Vec3 lookPoint;
    int32_t lookCountdownMs = 0;
    float lookFactor = 1.0f;
    bool lookLocked = false;
    bool lookRestore = false;
    Quat savedRotation;                // at the start of the look-at
    float rotationTargetFactor = 1.0f; // 1: no rotation target
    Quat rotationTarget;

protected:
    // The scene's forward and up axes, (0, 1, 0) and (0, 0, 1) without a scene.
    static Vec3 ForwardAxis();
    static Vec3 UpAxis();
    // The application's logic step in milliseconds.
    static int32_t StepMs();
    // The settings' values, blended toward the link when there is one; the focus offset is also
    // scaled by target1's scale and stored in the settings.
    Vec3 FocusOffset() const;
    Vec3 CameraOffset() const;
    float Distance() const;
    float Height() const;
    // The blended position plus the target rotation applied to the focus offset (or to the
    // forward axis when there is no offset).
    Vec3 TargetPoint() const;
    // Moves v toward target by the interpolation speed once the manager has applied a view;
    // takes target as it is before.
    void Place(Vec3& v, const Vec3& target) const;
    // The base SetRotation, without the kinds' own placing.
    void SetFreeRotation(const Quat& q);

private:
    // The obstacle sweep's question and answer, reused by every test.
    CollisionQuery sweepQuery;
    CollisionResult sweepResult;
};
