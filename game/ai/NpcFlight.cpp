// The flyer's movement: take-off, cruising inside the definition's height band and landing,
// along its facing at its flying speed. A landed flyer walks.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/models/ModelInstance.h"

using namespace collision;

namespace {

// Shared with the player's and the vehicles' movement.
constexpr float PushFactor = 3.0f;
// Below this height the ground is probed and the shadow shown; above it the height is only
// counted by the climbs and sinks.
constexpr float GroundTrackingHeight = 5.0f;
// A landing flyer is down from this height.
constexpr float LandedHeight = 1.0f;
constexpr int32_t StageLanded = 1;
constexpr int32_t StageTakingOff = 2;
constexpr int32_t StageCruising = 3;
constexpr int32_t StageLanding = 4;

const NPCDef* OwnDefinition(const CharacterDef* definition) {
    return dynamic_cast<const NPCDef*>(definition);
}

} // namespace

void Npc::AdjustFlightHeight() {
    const NPCDef* def = OwnDefinition(definition);
    if (!def) return;
    const float step = def->flySpeed * rootMotionScale * accumulatedSeconds;
    const auto rise = [&](float by) {
        pendingMotion.position = Add(pendingMotion.position, Scale(upDir, by));
        heightAboveGround += by;
    };
    switch (flightStage) {
    case StageTakingOff:
        if (heightAboveGround >= def->flyHeightMin)
            flightStage = StageCruising;
        else
            rise(step);
        break;
    case StageCruising:
        if (heightAboveGround < def->flyHeightMin)
            rise(step);
        else if (heightAboveGround > def->flyHeightMax)
            rise(-step);
        break;
    case StageLanding:
        if (heightAboveGround <= LandedHeight)
            flightStage = StageLanded;
        else
            rise(-step);
        break;
    default:
        break;
    }
}

int32_t Npc::MoveFlight(int32_t ms) {
    if (!IsAirborne()) return MoveGround(ms);
    UpdateAi();
    pendingMotion = committedMotion;
    AdjustFlightHeight();
    const NPCDef* def = OwnDefinition(definition);
    const float speed = def ? def->flySpeed * rootMotionScale : 0.0f;
    const Vec3 velocity =
        Scale(Add(Scale(pushVelocity, PushFactor), Scale(facingDir, speed)), accumulatedSeconds);
    pendingMotion.displacement = velocity;
    pendingMotion.position = Add(pendingMotion.position, velocity);
    const Quat* rotation = GetRotation();
    SetTransform(pendingMotion.position, rotation ? *rotation : Entity::IdentityRotation,
                 GetScale());
    SetStandingObject(pendingMotion.groundObject);
    PlaceCapsule(capsuleBody.get(), pendingMotion.position, pendingMotion.rotation);
    if (heightAboveGround <= GroundTrackingHeight) {
        if (FindGround(pendingMotion.position)) {
            pendingMotion.groundPoint = contactResult->point;
            heightAboveGround = pendingMotion.position.z - pendingMotion.groundPoint.z;
        }
        shadowHidden = false;
    } else {
        shadowHidden = true;
    }
    if (shadowModel) shadowModel->SetVisible(!shadowHidden);
    committedMotion = pendingMotion;
    return 0;
}
