// The laser weapon's attack: a warning effect marks the spot, then a beam grows from the
// owner's hand toward it, follows the target within 36 degrees of the owner's facing, hurts the
// first character it touches every step and fades when its firing time is over.
#include "fx/effects/EffectManager.h"
#include "game/characters/Actor.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/HitDamageScope.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponFireRules.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/WeaponHitLinks.h"
#include "scene/collision/CollisionHit.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

// LaserStart sets Warning; LaserTick moves Warning to Shown and Firing to Ending; LaserUpdateBeam
// moves Shown to Firing and Ending to Idle. Shown lasts only until the LaserUpdateBeam call of the
// same tick.
enum LaserPhase : int32_t { Warning = 0, Shown = 1, Firing = 2, Ending = 3, Idle = 4 };
constexpr float BeamWidth = 2.0f;
constexpr float MsToSeconds = 0.001f;

SceneNode* BeamNode(const WeaponInstance& s) {
    return s.laserModel ? s.laserModel->GetNode(0) : nullptr;
}

// Both effect pointers are cleared together with the removal, so a later shot spawns new effects
// instead of moving removed ones.
void HideBeam(WeaponInstance& s) {
    if (s.laserModel) s.laserModel->SetVisible(false);
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->Remove(s.impactEffect);
        effects->Remove(s.warningEffect);
    }
    s.impactEffect = s.warningEffect = nullptr;
}

// An Actor answers with its node position, another entity with its own position. A null entity
// falls through both tests and gives a default Vec3.
Vec3 EntityPosition(const Entity* e) {
    if (const auto* actor = dynamic_cast<const Actor*>(e)) return actor->GetNodePosition();
    Vec3 p;
    Quat q;
    if (e) e->GetPositionRotation(p, q);
    return p;
}

} // namespace

void WeaponHandler::LaserStart(WeaponInstance& s, AimTarget& target, bool aimed) {
    const WeaponDef& d = *s.definition;
    // Cleared for each shot, so that its first touch of a character can play the impact sound.
    laserHitSoundPlayed = 0;
    const int32_t repeat = aimed ? d.secondaryShotSoundRepeat : d.primaryShotSoundRepeat;
    if (repeat != 1) currentSoundLabel = PooledString("none");
    PlayWeaponSound(d.GetShotSoundLabel(aimed));
    if (SceneNode* beam = BeamNode(s)) beam->SetPosition(EntityPosition(owner));
    s.laserState = Warning;
    s.laserTimerMs = 0;
    if (EffectManager* effects = EffectManager::GetInstance()) {
        // A warning effect left from an earlier start is reused and only moved, so restarting does
        // not stack a second one.
        if (!s.warningEffect && d.laserWarningEffect)
            s.warningEffect = effects->SpawnAtOrigin(*d.laserWarningEffect);
        if (s.warningEffect) effects->SetPosition(s.warningEffect, TargetOwnerPosition(target));
    }
    // The spot is fixed here, at the start of the warning. LaserUpdateBeam moves it toward the
    // target only while Firing, so a target can leave the marked spot before the beam appears.
    s.laserTarget = target.GetTargetPoint();
    if (GetActorOwner()) lockOnShot = false;
}

// The timer counts inside a phase and restarts at Shown and at Ending, but not between Shown and
// Firing. The fire time therefore runs from the tick that shows the beam.
void WeaponHandler::LaserTick(WeaponInstance& s, AimTarget* target, bool /*aimed*/) {
    const WeaponDef& d = *s.definition;
    s.laserTimerMs += StepMs();
    switch (s.laserState) {
    case Warning:
        // With a reload time of 1000 ms and steps of 16 ms, 62 steps give 992 and wait; the 63rd
        // gives 1008 and goes on. The surplus 8 ms is dropped by the reset.
        if (s.laserTimerMs < d.laserReloadTimeMs) return;
        s.laserState = Shown;
        s.laserTimerMs = 0;
        if (s.laserModel) s.laserModel->SetVisible(true);
        LaserUpdateBeam(s, target);
        break;
    case Shown:
    case Ending:
        LaserUpdateBeam(s, target);
        break;
    case Firing:
        LaserUpdateBeam(s, target);
        // Tested after the update, so the beam still gets its full length in this tick. Ending is
        // then handled by the next tick.
        if (s.laserTimerMs >= d.laserFireTimeMs) {
            s.laserState = Ending;
            s.laserTimerMs = 0;
        }
        break;
    default:
        break;
    }
}

void WeaponHandler::LaserUpdateBeam(WeaponInstance& s, AimTarget* target) {
    const WeaponDef& d = *s.definition;
    Vec3 from = EntityPosition(owner);
    // The hand's matrix is refreshed before it is read, otherwise the beam could start where the
    // hand was before. Without a hand node the beam starts at the owner's position.
    if (s.handNode) {
        s.handNode->RefreshWorldMatrix();
        from = NodeWorldPosition(*s.handNode);
    }
    if (s.laserState == Firing && target) {
        // The aimed spot follows the target, without passing it.
        const Vec3 to = Sub(target->GetTargetPoint(), s.laserTarget);
        const float distance = std::sqrt(LengthSquared(to));
        // The follow speed is per second: a speed of 5 and a step of 20 ms allow a move of 0.1. If
        // the target is only 0.04 away, min picks 0.04, the factor is 1 and the spot lands on it.
        // The test for a positive distance prevents a division by zero.
        const float move = d.laserFollowSpeed * MsToSeconds * float(StepMs());
        if (distance > 0.0f && move > 0.0f)
            s.laserTarget = Add(s.laserTarget, Scale(to, std::min(move, distance) / distance));
    }
    Quat facing;
    Vec3 ignored;
    if (owner) owner->GetPositionRotation(ignored, facing);
    Vec3 facingAngles;
    QuaternionToEuler(facing, facingAngles);
    // A spot at the hand itself gives no direction: the beam then points along the facing.
    Quat rotation = facing;
    const Vec3 toSpot = Sub(s.laserTarget, from);
    if (LengthSquared(toSpot) > 0.0f)
        QuaternionLookRotation(rotation, toSpot, Vec3{0.0f, 0.0f, 1.0f});
    // Limited before u is derived, so that the ray, the impact effect and the beam model all share
    // the limited direction.
    rotation = LimitBeamRotation(rotation, facingAngles.z);
    Vec3 u = ForwardOf(rotation);
    Vec3Normalize(u);
    // Unlike the follow speed, this one is per millisecond: 0.02 after 500 ms gives a length of
    // 10.
    float length = float(s.laserTimerMs) * d.laserShootSpeed;

    // LaserTick has just zeroed the timer, so the length is 0 and this step hits nothing. Leaving
    // Shown at once makes the attack sound play a single time.
    if (s.laserState == Shown) {
        if (!IsNoSound(d.laserAttackSound)) PlayWeaponSound(d.laserAttackSound);
        s.laserState = Firing;
        EffectManager* effects = EffectManager::GetInstance();
        // The impact effect takes over from the warning effect. Without one in the definition the
        // warning stays until HideBeam.
        if (d.laserImpactEffect && effects) {
            if (!s.impactEffect) s.impactEffect = effects->SpawnAtOrigin(*d.laserImpactEffect);
            effects->Remove(s.warningEffect);
            s.warningEffect = nullptr;
        }
    } else if (s.laserState == Ending) {
        // Ends in this step whatever the length, so that a beam that never grows ends too.
        s.laserState = Idle;
        if (!IsNoSound(d.laserStopAttackSound)) PlayWeaponSound(d.laserStopAttackSound);
        HideBeam(s);
    }
    length = std::max(length, 0.0f);
    if (length > 0.0f) {
        const Vec3 end = Add(from, Scale(u, length));
        Vec3 point;
        Quat hitRotation;
        int32_t mask = 0;
        Entity* victim =
            DamageReceiver::FindFirstHit(from, end, point, hitRotation, mask, owner, -1);
        Vec3 contact;
        CollisionHit hit;
        CollisionWorld* world = CollisionWorld::GetInstance();
        // Scenery shields a character behind it: with a victim at 6 and a wall at 4 the victim is
        // dropped and the beam stops at the wall. At equal distances the victim is kept.
        if (world && world->RayCast(from, u, length, contact, hit) &&
            (!victim || DistanceSquared(contact, from) < DistanceSquared(point, from))) {
            victim = nullptr;
            point = contact;
        } else if (!victim) {
            point = end;
        }
        const float reach = std::sqrt(DistanceSquared(point, from));
        // Losing the character rearms the impact sound. While the beam stays on a character it
        // sounds once, though damage is delivered in every step.
        if (!victim) laserHitSoundPlayed = 0;
        if (reach > 0.0f && reach < length) {
            if (victim && d.laserDamage) {
                const HitDamageScope scope(*d.laserDamage, 1.0f, 1.0f);
                DeliverHit(victim, owner, *d.laserDamage, &s);
            }
            if (victim && !IsNoSound(d.laserImpactSound) && laserHitSoundPlayed == 0) {
                if (SoundManager* sounds = SoundManager::GetInstance())
                    sounds->PlaySound(d.laserImpactSound, EntityPosition(victim), 0);
                laserHitSoundPlayed = 1;
            }
            // Only this step's length is cut. The next step starts again from the timer, so the
            // beam is back at full length as soon as the obstacle is gone.
            length = reach;
        }
    }
    if (s.impactEffect)
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->SetPosition(s.impactEffect, Add(from, Scale(u, length)));
    if (SceneNode* beam = BeamNode(s)) {
        beam->SetPositionRotation(from, rotation);
        beam->SetScale(Vec3{BeamWidth, length, BeamWidth});
    }
}

// Hides the beam but leaves laserState as it is; StopLaser also sets Idle, after which LaserTick
// no longer updates the beam.
void WeaponHandler::LaserStop() {
    if (current) HideBeam(*current);
}

void WeaponHandler::StopLaser(WeaponInstance& s) {
    HideBeam(s);
    s.laserState = Idle;
}
