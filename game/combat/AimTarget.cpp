// The aim target's point and near-ray test, the list bookkeeping and the crosshair test.
#include "game/combat/AimTarget.h"

#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AimScreen.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

// A segment point this close to the start on every axis counts as the start.
constexpr float SameAxisTolerance = 0.00005f;

} // namespace

// The derived part is already gone when the hook runs from here, so a virtual call on the target,
// such as GetTargetPoint, reaches this class's own version.
AimTarget::~AimTarget() {
    UnregisterAimTarget();
    // Leaving the list clears only the lock, so the auto-aim target is let go here as well;
    // otherwise the next search would still read it as the last one.
    if (PlayerController* pc = PlayerController::GetInstance(); pc && aimOwner)
        if (pc->autoAimTarget == aimOwner) pc->autoAimTarget = nullptr;
}

void AimTarget::UnregisterAimTarget() {
    // Runs on every call, even for a target already out of the list; only the removal depends on
    // the flag.
    if (unregisteredHook) unregisteredHook(this);
    if (PlayerController* pc = PlayerController::GetInstance(); pc && aimOwner)
        if (pc->lockTarget == aimOwner) pc->lockTarget = nullptr;
    if (aimRegistered) aimTargets.Remove(this);
    aimRegistered = false;
}

void AimTarget::SetupAimTarget(Entity* owner) {
    aimOwner = owner;
    // A node of a model the owner no longer wears would dangle.
    aimNode = nullptr;
    const auto* object = dynamic_cast<const WorldObject*>(owner);
    // Without a model aimSize keeps its earlier value, while the node is already cleared, so
    // aiming falls back to the owner's position.
    const ModelInstance* model = object ? object->GetModelInstance() : nullptr;
    if (!model) return;
    static const PooledString chestName("Body_Chest_Dummy");
    const ModelDummy* chest = model->FindDummy(chestName, 0);
    aimNode = chest ? chest->node : nullptr;
    // The squared diagonal of the model's box.
    aimSize = std::max(DistanceSquared(model->boundsMin, model->boundsMax), MinSize);
}

Vec3 AimTarget::GetTargetPoint() const {
    if (aimNode) {
        // Elements 12 to 14 hold the translation, read as last computed: nothing here refreshes
        // the matrix.
        const float* m = aimNode->worldMatrix.m;
        return {m[12], m[13], m[14]};
    }
    Vec3 p;
    if (const auto* actor = dynamic_cast<const Actor*>(aimOwner))
        p = actor->GetNodePosition();
    else if (const Vec3* position = aimOwner ? aimOwner->GetPosition() : nullptr)
        p = *position;
    p.z += DefaultAimHeight;
    return p;
}

bool AimTarget::IsNearRay(const Vec3& a, const Vec3& b, float& distanceSquared, float scale) const {
    const Vec3 p = GetTargetPoint();
    const Vec3 ab = Sub(b, a);
    const float m = std::sqrt(LengthSquared(ab));
    // A segment without length points nowhere.
    if (!(m > 0.0f)) return false;
    // Distance of the target along the segment, clamped to its ends below: with a at 0, b at 10 on
    // x and the target at (4, 0.3, 0), r is 4, q is (4, 0, 0) and the squared distance 0.09.
    const float r = Dot(ab, Sub(p, a)) / m;
    const Vec3 q = r < 0.0f ? a : r > m ? b : Add(a, Scale(ab, r / m));
    if (std::fabs(q.x - a.x) <= SameAxisTolerance && std::fabs(q.y - a.y) <= SameAxisTolerance &&
        std::fabs(q.z - a.z) <= SameAxisTolerance)
        return false;
    distanceSquared = DistanceSquared(p, q);
    // Both sides are squared, so scale is squared too: with the least size of 0.25, scale 1
    // reaches 0.5 units and scale 2 reaches 1.
    return distanceSquared <= scale * scale * aimSize;
}

bool AimTarget::IsUnderCrosshair() const {
    const CameraNode* camera = aim_screen::ActiveCamera();
    float sx = 0.0f, sy = 0.0f;
    if (!camera || !aim_screen::CrosshairCentre(sx, sy)) return false;
    Vec3 ray[2];
    camera->ScreenPointToRay(ray, sx, sy);
    float scale = aim_screen::PlayerRides() ? 2.0f : 1.0f;
    // Riding and a full charge do not add up: either gives 2. The lower limit of 1 ms keeps zero
    // charge from counting as full when the full charge time is 0.
    if (const PlayerController* pc = PlayerController::GetInstance())
        if (pc->chargeTimeMs >= 1 && pc->chargeTimeMs >= pc->fullChargeTimeMs) scale = 2.0f;
    float perp = 0.0f;
    return IsNearRay(ray[0], ray[1], perp, scale * GetAimAssist().factor);
}
