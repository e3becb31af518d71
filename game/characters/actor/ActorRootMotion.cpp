// The root-motion handover of a state switch: the old animation's pivot pose becomes the
// transform, so that the new animation starts where the old one left the body.
#include "engine/core/Matrix4.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelNodeRecord.h"

#include <cmath>

namespace {

using collision::Cross;

// Uncontrolled action whose animation keeps the transform where it is.
constexpr int32_t KeepsTransformAction = 39;
// Flight actions of non-interruptible navigation states.
constexpr int32_t FlightKeepFirst = 51, FlightKeepLast = 54;
// These actions skip only the flight branch of HandOverRootMotion; the ordinary pivot handover
// still applies to them when the pivot carries the motion.
constexpr int32_t FlightNoHandoverFirst = 55, FlightNoHandoverLast = 58;
constexpr int32_t FlightAttitudeFirst = 59, FlightAttitudeLast = 62;
// A smaller shift on every axis is not written to the position and sends no change notice; the
// rotation is still handed over.
constexpr float MoveTolerance = 5e-5f;

Vec3 WorldPosition(const SceneNode& node) {
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

// Both ends of the range count, and a null state or one of another type gives false.
bool NavigationAction(const ActorStateDef* s, int32_t first, int32_t last) {
    return s && s->stateType == ActorStateDef::Navigation && s->action >= first &&
           s->action <= last;
}

void Normalise(Quat& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > 0.0f) QuaternionScale(q, q, 1.0f / length);
}

} // namespace

// Takes the pose the body has before the switch, for HandOverRootMotion to restore afterwards. It
// is the transform's own pose unless the animation moves the pivot, and fromPivot tells the two
// apart.
Actor::RootMotionCapture Actor::CaptureRootMotion() {
    RootMotionCapture captured;
    if (const Transform* t = GetTransform()) {
        captured.position = t->position;
        captured.rotation = t->rotation;
    }
    if (GetMoveMode() == ModeCameraHold || !animMovesPivot || !pivotNode) return captured;
    pivotNode->RefreshWorldMatrix();
    captured.position = WorldPosition(*pivotNode);
    captured.rotation = pivotNode->GetWorldRotation();
    captured.fromPivot = true;
    // The pivot goes back to its bind pose only after its world pose has been read, so the old
    // animation's offset survives in the capture alone.
    if (const ModelNodeRecord* bind = pivotNode->nodeRecord)
        pivotNode->SetPositionRotation(bind->position, bind->rotation);
    return captured;
}

// Runs after the switch: old is the state that was left, while currentState is already the new
// one.
void Actor::HandOverRootMotion(const ActorStateDef* old, const RootMotionCapture& captured) {
    AnimatedModelInstance* m = GetModel();
    Transform* t = GetTransform();
    if (!t || GetMoveMode() == ModeCameraHold) return;
    if (m && m->isAttached) return; // riding: the mount carries the model
    if (currentState && currentState->stateType == ActorStateDef::Uncontrolled &&
        currentState->action == KeepsTransformAction)
        return;
    // Any non-interruptible old state qualifies in crawl mode, not just navigation states, since
    // the excluded actions apply to navigation alone.
    const bool flight = old && old->Has(ActorStateDef::NotInterruptible) &&
                        GetMoveMode() == ModeCrawl &&
                        !NavigationAction(old, FlightNoHandoverFirst, FlightNoHandoverLast);
    if (!captured.fromPivot && !animMovesPivot && !flight) return;
    if (m) m->EvaluateDummyNodes();

    if (flight) {
        if (NavigationAction(old, FlightKeepFirst, FlightKeepLast)) {
            // The transform stays.
        } else if (NavigationAction(old, FlightAttitudeFirst, FlightAttitudeLast)) {
            // The attitude actions keep the position and rebuild the rotation from flightAttitude
            // and its cross product with sideDir, ignoring the captured rotation.
            QuaternionLookRotation(t->rotation, Cross(sideDir, flightAttitude), flightAttitude);
        } else {
            t->position = captured.position;
            t->rotation = captured.rotation;
        }
        // Up and gravity follow the new rotation, because the ground ray runs along gravityDir and
        // the probe body is raised along upDir.
        QuaternionRotateVector(upDir, t->rotation, Vec3{0.0f, 0.0f, 1.0f});
        gravityDir = {-upDir.x, -upDir.y, -upDir.z};
        return;
    }
    if (!pivotNode) return;
    pivotNode->RefreshWorldMatrix();
    const Vec3 pivotNow = WorldPosition(*pivotNode);
    // q turns the pivot's pose now onto the captured one: the pivot's inverse, then the capture.
    const Quat& now = pivotNode->GetWorldRotation();
    Quat q;
    // The conjugate serves as the inverse because a rotation has unit length. If the captured
    // heading is 90 degrees and the pivot's is now 30, q turns by 60.
    QuaternionMultiply(q, captured.rotation, Quat{-now.x, -now.y, -now.z, now.w});
    Normalise(q);
    // The transform moves by the distance the pivot jumped. Captured at x 12 and now at x 10, the
    // pivot shifts a transform at x 10 to x 12.
    const Vec3 moved{t->position.x + captured.position.x - pivotNow.x,
                     t->position.y + captured.position.y - pivotNow.y,
                     t->position.z + captured.position.z - pivotNow.z};
    if (std::fabs(moved.x - t->position.x) > MoveTolerance ||
        std::fabs(moved.y - t->position.y) > MoveTolerance ||
        std::fabs(moved.z - t->position.z) > MoveTolerance) {
        t->position = moved;
        OnTransformChanged(false);
    }
    if (m) m->RebaseRootPosition();
    QuaternionMultiply(t->rotation, q, t->rotation);
    // Each switch multiplies into the stored rotation, so it is normalised here to keep rounding
    // errors from building up.
    Normalise(t->rotation);
}

void Actor::EvaluatePoseNow() {
    AnimatedModelInstance* m = GetModel();
    // The pose is evaluated before the change notice, so whatever the notice updates sees the new
    // pose. The notice goes out even without a model or an animation.
    if (m && m->GetAnimation()) m->EvaluatePose(true);
    OnTransformChanged(false);
    if (m) m->rootMotionUseReference = 0;
}
