// The vehicle's logic step and drawing, and the smoke that shows how damaged it is.
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "fx/particles/ParticleManager.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/SceneNode.h"

namespace {

// VehicleTypes by their control step.
constexpr int32_t ThrottleType = 3;
constexpr int32_t HorseType = 5;
// Health shares at or below which each smoke shows.
constexpr float HeavySmokeShare = 0.1f;
constexpr float MediumSmokeShare = 0.25f;
constexpr float LightSmokeShare = 0.5f;
// Models finer than this level of detail are drawn near; coarser ones are far impostors.
constexpr uint8_t NearestFarLod = 3;

} // namespace

void Vehicle::Update(uint32_t elapsedMs) {
    const auto ms = int32_t(elapsedMs);
    // The level clip, the animation and the material set.
    Deco::Update(elapsedMs);
    // Taken before the blend, so it holds the direction of the step before.
    previousDirection = direction;
    // Each call closes a fixed share of the remaining gap, whatever the elapsed time. With a share
    // of 0.25 and a gap of 0.8, the direction moves 0.2 in this call and 0.15 in the next.
    direction.x += (targetDirection.x - direction.x) * directionInterpolation;
    direction.y += (targetDirection.y - direction.y) * directionInterpolation;
    direction.z += (targetDirection.z - direction.z) * directionInterpolation;

    // The request stays set until TryFire returns 1, so a shot that did not go off is tried again
    // in the next update. Without a current weapon it is dropped.
    if (fireRequest) {
        if (!WeaponHandler::GetCurrent()) {
            fireRequest = false;
        } else {
            const int32_t count = GetSlotCount();
            if (count > 1) {
                // With two or more slots, fireFromSecondSlot chooses the slot to select. With one
                // slot or none there is nothing to switch, and the choice goes to TryFire as its
                // last argument instead.
                const int32_t slot = fireFromSecondSlot ? 1 : 0;
                if (GetSlot(slot) != WeaponHandler::GetCurrent()) SelectWeapon(slot, false, false);
            }
            auto* target = dynamic_cast<AimTarget*>(fireTarget);
            const bool second = count <= 1 && fireFromSecondSlot;
            if (TryFire(currentState, target, second) == 1) fireRequest = false;
        }
    }

    // A dying or dead vehicle gets no control step, yet UpdateMovement still runs for it. Without
    // a definition the type is -1, which matches no branch.
    if (!IsDying() && !IsDead()) {
        const int32_t type = vehicleDef ? vehicleDef->vehicleType : -1;
        if (type == HorseType)
            UpdateHorseControl(ms);
        else if (type == ThrottleType)
            UpdateThrottleControl();
        else if (type >= 0)
            UpdateDriveControl(ms);
    }
    UpdateMovement(ms);
    // Copied and cleared after the movement step, so a brake request lasts for one step and the
    // next step can still see that there was one.
    previousBrakeRequest = brakeRequest;
    brakeRequest = false;
    if (vehicleDef) {
        const float from = vehicleDef->dirInterpolation;
        // Runs from dirInterpolation to maxDirInterpolation with the speed share: from 0.1 to 0.5
        // at a share of 0.5 gives 0.3. The blend at the top of the next update uses it.
        directionInterpolation =
            from + (vehicleDef->maxDirInterpolation - from) * SpeedRangeShare();
    }

    UpdateShadow();
    UpdateBounds();
    accelerateRequest = avoidedObstacle = headingPulled = false;
    Actor::Update(elapsedMs);
    // Cleared only after Actor::Update, which therefore still finds this step's throttle, while
    // accelerateRequest is already false by then.
    throttle = 0.0f;
    UpdateStamina(ms);
    boostRequested = false;
    UpdateDamageSmoke();
}

// The shares are tested from the lowest up, so the first match is the heaviest smoke due: 0.2 is
// above 0.1 but within 0.25 and gives damageEmitter75. The result is also null when the definition
// leaves that emitter unset.
const ParticleEffectPool* Vehicle::DamageSmokeFor(const VehicleDef& def, float healthRatio) {
    if (healthRatio <= HeavySmokeShare) return def.damageEmitter90;
    if (healthRatio <= MediumSmokeShare) return def.damageEmitter75;
    if (healthRatio <= LightSmokeShare) return def.damageEmitter50;
    return nullptr;
}

void Vehicle::UpdateDamageSmoke() {
    const VehicleDef* d = vehicleDef;
    if (IsHidden() || !IsAvailable() || !d ||
        (!d->damageEmitter90 && !d->damageEmitter75 && !d->damageEmitter50))
        return;
    const ParticleEffectPool* wanted = DamageSmokeFor(*d, GetHealthRatio());
    if (!wanted) {
        StopDamageSmoke();
        return;
    }
    // A new effect is spawned only when the smoke level changes or none is held. After a failed
    // spawn damageSmoke stays null, so the next update tries again.
    if (wanted != damageSmokeTemplate || !damageSmoke) {
        StopDamageSmoke();
        // The level's template hands out its effects; the definition only names it.
        damageSmoke = const_cast<ParticleEffectPool*>(wanted)->Spawn();
        damageSmokeTemplate = wanted;
        if (!damageSmoke) return;
        if (!damageSmoke->registered) ParticleManager::RegisterEffect(damageSmoke.get());
        damageSmoke->Restart();
        damageSmoke->active = 1;
    }
    // The seat's node is looked up once and kept; while none is found, the search repeats on each
    // call.
    if (!rideDummy) {
        const ModelDummy* seat = Rider::FindSeat(*this);
        rideDummy = seat ? seat->node : nullptr;
    }
    if (rideDummy) {
        // Refreshed before it is read, so the smoke follows the seat's present place. Elements 12
        // to 14 of the matrix are its translation.
        rideDummy->RefreshWorldMatrix();
        const float* w = rideDummy->worldMatrix.m;
        Quat rotation;
        QuaternionFromMatrix(rotation, rideDummy->worldMatrix);
        damageSmoke->SetTransform(Vec3{w[12], w[13], w[14]}, rotation);
    } else {
        const Vec3* position = GetPosition();
        const Quat* rotation = GetRotation();
        damageSmoke->SetTransform(position ? *position : Vec3{}, rotation ? *rotation : Quat{});
    }
    damageSmoke->Update();
}

// The effect goes back while damageSmokeTemplate still names the pool it came from, so both fields
// are cleared last. With no smoke held, only the clearing happens.
void Vehicle::StopDamageSmoke() {
    if (damageSmoke) {
        damageSmoke->active = 0;
        // Back to its template's pool at once, so that no stopped smoke stays live there.
        if (damageSmokeTemplate)
            const_cast<ParticleEffectPool*>(damageSmokeTemplate)->ReturnEffect(damageSmoke.get());
    }
    damageSmoke.reset();
    damageSmokeTemplate = nullptr;
}

void Vehicle::Draw() {
    Actor::Draw();
    AnimatedModelInstance* m = GetModel();
    if (m && !IsHidden() && IsAvailable()) {
        const bool near =
            (m->cullState != Renderable::Culled && m->lod <= NearestFarLod) || IsClipDriven();
        // Only coarse models get here: at level 5 a dead vehicle is hidden and a live one calls
        // GetRotationFacingCameraTarget. A culled model at level 2 is not near either, but fails
        // this test and is left alone. A vehicle driven by a clip counts as near at each level.
        if (!near && m->lod > NearestFarLod) {
            if (IsDying() || IsDead())
                m->SetVisible(false);
            else
                GetRotationFacingCameraTarget();
        }
    }
    pushSuppressed = false;
}
