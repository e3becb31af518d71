// Root motion: the travel of the "movement_dummy" node between two pose evaluations, in the
// model's frame.
#include "engine/core/PooledString.h"
#include "scene/animation/AnimatedModelInstance.h"

namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// d turned by the conjugate of q: d - 2w (u x d) + 2 u x (u x d).
Vec3 RotateByConjugate(const Quat& q, const Vec3& d) {
    // With q a quarter turn about z (z and w both 0.7071) and d = (0, 1, 0), ud is (-0.7071, 0, 0)
    // and uud is (0, -0.5, 0), so the result is (1, 0, 0). The formula holds for unit quaternions
    // only.
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 ud = Cross(u, d);
    const Vec3 uud = Cross(u, ud);
    return {d.x - 2.0f * q.w * ud.x + 2.0f * uud.x, d.y - 2.0f * q.w * ud.y + 2.0f * uud.y,
            d.z - 2.0f * q.w * ud.z + 2.0f * uud.z};
}

} // namespace

void AnimatedModelInstance::UpdateRootMotion() {
    if (rootMotionLookupPending) {
        // The dummy is searched for once per instance; without one, rootMotionEnabled goes to 0
        // and EvaluatePose stops calling here.
        rootMotionLookupPending = 0;
        static const PooledString dummyName("movement_dummy");
        if (const ModelDummy* dummy = FindDummy(dummyName, 0)) {
            rootMotion = std::make_unique<RootMotionState>();
            rootMotion->dummy = dummy;
            rootMotionResetPending = 1;
        } else {
            rootMotionEnabled = 0;
        }
    }
    if (!rootMotion) return;
    const Vec3 position = rootMotion->dummy->node->GetPosition();
    // A reset takes the present position as the new base and reports no travel, so a jump in the
    // pose is not measured as movement.
    if (rootMotionResetPending) {
        rootMotionResetPending = 0;
        rootMotion->lastPosition = position;
        rootMotion->delta = Vec3{};
        rootMotion->lastTime = RootMotionState::Rebased;
        return;
    }
    const int32_t t = player ? player->time : 0;
    if (t == rootMotion->lastTime) return;
    rootMotion->lastTime = t;
    const Vec3& last = rootMotion->lastPosition;
    const Vec3& rootScale = nodes[0]->GetScale();
    const Vec3& scale = rootMotion->scale;
    // The travel is scaled before it is rotated: 0.5 along x with a root scale of 2 and a motion
    // scale of 1 gives 1.0. delta is replaced at each new time, not summed.
    const Vec3 d{(position.x - last.x) * rootScale.x * scale.x,
                 (position.y - last.y) * rootScale.y * scale.y,
                 (position.z - last.z) * rootScale.z * scale.z};
    rootMotion->lastPosition = position;
    const Quat& q = rootMotionUseReference ? rootMotion->referenceRotation : nodes[0]->rotation;
    rootMotion->delta = RotateByConjugate(q, d);
}
