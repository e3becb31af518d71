// The hoverer's movement: risen out of the ground, it dives forward in bursts at its flying
// speed, keeps within its height band above the target and always faces the target.
#include "engine/core/Quat.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionMath.h"

#include <cmath>

using namespace collision;

namespace {

// The diving state; after this distance the controller is told (event 46) and the AI waits.
constexpr int32_t DiveAction = 44;
constexpr float DiveDistance = 5.0f;
constexpr int32_t DiveEndEvent = 46;
constexpr int32_t DiveRestMs = 700;
// Beyond the band the height closes this share of the gap to the band's top per step.
constexpr float HeightCatchUp = 0.3f;
// Result bits of the obstacle pass.
constexpr int32_t PositionAdjusted = 2;
constexpr int32_t NoGround = 4;

} // namespace

int32_t Npc::MoveHover(int32_t) {
    UpdateAi();
    pendingMotion = committedMotion;
    requestedMoveState = -1;
    const NPCDef* def = dynamic_cast<const NPCDef*>(definition);
    const ActorStateDef* s = currentState;
    Vec3 step{};
    if (def && IsStateAction(s, ActorStateDef::Navigation, DiveAction)) {
        step = Scale(facingDir, def->flySpeed * accumulatedSeconds);
        hoverDistance += std::sqrt(LengthSquared(step));
        pendingMotion.position = Add(pendingMotion.position, step);
        if (hoverDistance >= DiveDistance) {
            TriggerControllerEvent(DiveEndEvent);
            busyMs = DiveRestMs;
            hoverDistance = 0.0f;
        }
    }
    const bool moves = step.x != 0.0f || step.y != 0.0f || step.z != 0.0f;
    const Quat* own = GetRotation();
    const Quat rotation = own ? *own : Entity::IdentityRotation;
    if (!motionReset && !(s && s->Has(ActorStateDef::Airborne)) && !moves) {
        SetTransform(pendingMotion.position, rotation, GetScale());
    } else {
        motionReset = false;
        const Vec3 from = committedMotion.position;
        pendingMotion.position = from;
        if (step.z != 0.0f && target) {
            float height = from.z + step.z;
            const float targetHeight = target->GetNodePosition().z;
            const float bandTop = def ? def->flyHeightMax : 0.0f;
            if (std::fabs(height - targetHeight) > bandTop)
                height = from.z + HeightCatchUp * (targetHeight + bandTop - from.z);
            Vec3 to{from.x, from.y, height};
            // Blocked: along the obstacle, else not at all.
            if (!TestMove(to, rotation, true) && !SlideAlongObstacle(from, to, rotation, false))
                to = from;
            pendingMotion.position = to;
        }
        pendingMotion.position.x += step.x;
        pendingMotion.position.y += step.y;
        const int32_t result = ResolveBlockedMove();
        OnMoveBlocked((result & NoGround) != 0, (result & PositionAdjusted) != 0);
        SetTransform(pendingMotion.position, rotation, GetScale());
        if (requestedMoveState >= 0) SetState(requestedMoveState, true);
        SetStandingObject(pendingMotion.groundObject);
        PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    }
    if (target) {
        const Vec3& at = pendingMotion.position;
        const Vec3& aim = target->GetNodePosition();
        Vec3 toward{aim.x - at.x, aim.y - at.y, 0.0f};
        AnimatedModelInstance* model = GetModel();
        SceneNode* node = model ? model->GetNode(0) : nullptr;
        if (node && LengthSquared(toward) > 0.0f) {
            Vec3Normalize(toward);
            Quat facing;
            QuaternionLookRotation(facing, toward, upDir);
            node->SetRotation(facing);
        }
    }
    committedMotion = pendingMotion;
    return 0;
}
