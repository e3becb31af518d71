// Convoy driving: a driver of a convoy group keeps its slot, its member record's point on the
// group's path plus its formation offset, hurrying when behind and easing off when ahead.
#include "game/ai/AICharacter.h"
#include "game/ai/NpcAiController.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponFireRules.h"

namespace {

// The driver that also plays its slow-down action.
constexpr int32_t DriverAiSlowAction = 3;
// Below this share of the top speed the group's segment is slow.
constexpr float SlowSpeedShare = 0.3f;
constexpr int32_t DriveStateType = 2;
constexpr int32_t FirstDriveAction = 47;
constexpr int32_t LastDriveAction = 61;
constexpr int32_t SlowDriveAction = 65;
constexpr int32_t HurtRidingAction = 52;
// After a push the driver keeps the throttle open this long before steering again.
constexpr int32_t PushedHoldMs = 200;
constexpr float NearSlotSquared = 4.0f;
constexpr float FarSlotSquared = 49.0f;
constexpr float FarBehindShare = 1.5f;
constexpr float BehindShare = 1.3f;
constexpr float NearAheadShare = 0.8f;
constexpr float FarAheadShare = 0.2f;
// Ahead of its slot the driver aims this far along the path beyond it.
constexpr float AheadAimDistance = 10.0f;

// The slow-down action while the group's segment is slow; back to the drive state after a hit.
void PlaySlowDown(AICharacter& who, Vehicle& vehicle, const ConvoyMember& member) {
    const float top = vehicle.vehicleDef ? vehicle.vehicleDef->maxSpeed : 0.0f;
    const bool slow = top > 0.0f && member.speed / top < SlowSpeedShare;
    const ActorStateDef* state = who.currentState;
    if (slow && !member.nearEnd) {
        if (state && !InStateActions(state, DriveStateType, FirstDriveAction, LastDriveAction))
            who.PlayAction(SlowDriveAction);
    } else if (state && state->action == HurtRidingAction) {
        vehicle.SyncDriverState(true);
    }
}

} // namespace

void NpcAiController::UpdateConvoyDriving() {
    AICharacter& who = owner;
    const ConvoyMember* member = who.convoyWaypoint;
    auto* vehicle = dynamic_cast<Vehicle*>(who.ridden);
    if (member == nullptr || vehicle == nullptr) return;
    if (definition && definition->driverAi == DriverAiSlowAction)
        PlaySlowDown(who, *vehicle, *member);

    const Vec3 slot{member->position.x + member->offset.x, member->position.y + member->offset.y,
                    0.0f};
    const Vec3 at = who.GetNodePosition();
    const float dx = slot.x - at.x, dy = slot.y - at.y;
    const float squared = dx * dx + dy * dy;
    const Quat* rotation = who.GetRotation();
    const Vec3 forward = rotation ? ForwardOf(*rotation) : Vec3{0.0f, -1.0f, 0.0f};
    const Vec3 toSlot = ConvoyMember::ApproxUnit({dx, dy, forward.z});
    const float cruise = member->minSpeed;

    if (!member->IsBehind(at)) {
        const Vec3 along = member->BlendTangent();
        vehicle->targetDirection = ConvoyMember::ApproxUnit(
            {slot.x + AheadAimDistance * along.x - at.x, slot.y + AheadAimDistance * along.y - at.y,
             AheadAimDistance * along.z});
        vehicle->SetGait(cruise * (squared < FarSlotSquared ? NearAheadShare : FarAheadShare));
        vehicle->throttle = 1.0f;
        return;
    }
    timerMs -= FrameMs();
    if (vehicle->pushSuppressed) timerMs = PushedHoldMs;
    if (vehicle->pushSuppressed || timerMs >= 0) {
        vehicle->throttle = 1.0f;
        return;
    }
    if (squared < NearSlotSquared) {
        vehicle->targetDirection = member->BlendTangent();
        vehicle->SetGait(cruise);
    } else {
        vehicle->targetDirection = toSlot;
        vehicle->SetGait(cruise * (squared > FarSlotSquared ? FarBehindShare : BehindShare));
    }
    vehicle->throttle = 1.0f;
}
