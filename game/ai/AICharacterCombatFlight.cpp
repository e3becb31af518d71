// The AI character's flight moves (take off, circle, land around circleCentre) and the
// teleport of creatures that vanish and reappear at the cover point their controller reserved.
#include "fx/effects/EffectManager.h"
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/NPCDef.h"
#include "game/objects/CoverSegment.h"

#include <cmath>

using namespace ai_steering;

namespace {

constexpr int32_t ActionTakeOff = 66;
constexpr int32_t ActionCircle = 67;
constexpr int32_t ActionLand = 68;
constexpr int32_t ActionTeleport = 89;
constexpr int32_t ActionIdle = 1;
// Flight stages.
constexpr int32_t Landed = 1;
constexpr int32_t TakingOff = 2;
constexpr int32_t Airborne = 3;
constexpr int32_t Landing = 4;
// Pivot ring radii as shares of "FlyPivotSpread".
constexpr float TakeOffInner = 0.25f;
constexpr float LandInner = 0.125f;
constexpr float LandOuter = 0.25f;
constexpr float SteerBlend = 0.3f;
// The teleport lasts until the first frame at or past this.
constexpr int32_t TeleportLastMs = 999;
constexpr float HalfTurn = 3.1415927f;

bool SameRotation(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

// Steers along the circle's tangent: at radial (1,0,0) with up (0,0,1) the heading is (0,-1,0).
// Only x and y count for the distance; exactly on the centre there is no radial, so nothing turns.
void AICharacter::SteerAroundPivot(float minRadius, float maxRadius) {
    Vec3 r = Sub(*GetPosition(), circleCentre);
    r.z = 0.0f;
    const float d = std::sqrt(collision::LengthSquared(r));
    if (d == 0.0f) return;
    const Vec3 radial = Scale(r, 1.0f / d);
    Quat heading = LookAlong(collision::Cross(radial, upDir), upDir);
    // Off the ring the heading leans 30 percent toward the middle of the ring: radii 4 and 10 aim
    // at 7. The ring point lies at circleCentre's height, so this also pulls the character up or
    // down toward it.
    if (d < minRadius || d > maxRadius) {
        const float m = minRadius + 0.5f * (maxRadius - minRadius);
        const Vec3 ringPoint = Add(circleCentre, Scale(radial, m));
        Vec3 toRing = Sub(ringPoint, *GetPosition());
        if (collision::LengthSquared(toRing) > 0.0f) {
            Vec3Normalize(toRing);
            Quat blended;
            QuaternionSlerp(blended, heading, LookAlong(toRing, upDir), SteerBlend);
            heading = blended;
        }
    }
    Quat q;
    // Each call closes 30 percent of the turn that remains; an unchanged rotation is not applied
    // again.
    QuaternionSlerp(q, BodyRotation(*this), heading, SteerBlend);
    if (!SameRotation(q, BodyRotation(*this))) ApplyRotation(*this, q);
}

// Sets flightStage to TakingOff or Landing only; those moves are done once the stage reads
// Airborne or Landed. Circling has no end here. Without a definition both radii are 0, which
// steers toward circleCentre.
void AICharacter::UpdateFlightMove() {
    const NPCDef* def = NpcDefinition(*this);
    const float spread = def ? def->flyPivotSpread : 0.0f;
    switch (moveAction) {
    case MoveTakeOff:
        if (moveActionStep == 0) {
            SetMoveMode(ModeFlight);
            // A take-off begun at stage 2 or above neither resets the stage nor replays the
            // action.
            if (flightStage < TakingOff) {
                flightStage = TakingOff;
                PlayAction(ActionTakeOff);
            }
        }
        // A spread of 20 allows radii from 5 to 20 here, and from 2.5 to 5 for landing.
        SteerAroundPivot(TakeOffInner * spread, spread);
        if (flightStage == Airborne) moveActionDone = true;
        break;
    case MoveCircle:
        if (moveActionStep == 0) PlayAction(ActionCircle);
        SteerAroundPivot(def ? def->flyRadiusMin : 0.0f, def ? def->flyRadiusMax : 0.0f);
        break;
    default:
        if (moveActionStep == 0) {
            flightStage = Landing;
            PlayAction(ActionLand);
        }
        SteerAroundPivot(LandInner * spread, LandOuter * spread);
        if (flightStage == Landed) moveActionDone = true;
        break;
    }
}

// Returns true while the teleport runs and false on arrival; a missing point, or one without a
// normal, ends it at once with true. The point is needed only at step 0, since the destination is
// copied to teleportTo.
bool AICharacter::UpdateTeleport() {
    const CoverSegment* point = ai.coverPoint;
    const NPCDef* def = NpcDefinition(*this);
    EffectManager* effects = EffectManager::GetInstance();
    if (moveActionStep == 0) {
        if (!point || !point->normal) {
            moveActionDone = true;
            return true;
        }
        teleportTo = Add(point->position, *point->normal);
        Quat facing = LookAlong(*point->normal, upDir);
        Vec3 euler;
        QuaternionToEuler(facing, euler);
        // For a level normal, the half turn about z makes the arrival face opposite to it.
        QuaternionFromEuler(teleportToRotation, euler.x, euler.y, euler.z + HalfTurn);
        PlayAction(ActionTeleport);
        teleportElapsedMs = 0;
        teleportFrom = *GetPosition();
        teleportFromRotation = *GetRotation();
        if (effects && def) {
            if (def->teleportEffectStart)
                effects->Spawn(*def->teleportEffectStart, teleportFrom, teleportFromRotation, true,
                               nullptr);
            // The travel effect is spawned last so that GetLastSpawned returns it and not the
            // start effect; it then follows the character through attachedEffect.
            if (def->teleportEffectTravel &&
                effects->Spawn(*def->teleportEffectTravel, teleportFrom, teleportFromRotation,
                               false, nullptr))
                attachedEffect = effects->GetLastSpawned();
        }
    }
    SetHidden(true);
    if (effects && attachedEffect) effects->SetPosition(attachedEffect, *GetPosition());
    if (teleportElapsedMs <= TeleportLastMs) return true;
    ai.coverPath.clear();
    ai.coverPathIndex = 0;
    // The teleport's state may hold on: the arrival forces the change to standing.
    const bool held = forceStateChange;
    forceStateChange = true;
    PlayAction(ActionIdle);
    SetMoveAction(MoveStand);
    forceStateChange = held;
    moveActionDone = true;
    // A disabled character stays hidden after arrival.
    if (IsEnabled()) SetHidden(false);
    if (effects) {
        effects->Remove(attachedEffect);
        if (def && def->teleportEffectStop)
            effects->Spawn(*def->teleportEffectStop, teleportTo, teleportToRotation, true, nullptr);
    }
    // Cleared so that a later teleport without a travel effect does not try to move a removed one.
    attachedEffect = nullptr;
    return false;
}
