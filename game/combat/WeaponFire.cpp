// The attack side of the weapon handler: whether the current weapon attacks this step, timed
// against the owner's animation and its shoot overlay; firearm shots that launch projectiles,
// melee swings and body-part attacks that sweep, the kick, the empty click, and the hooks run
// when the owner enters and leaves an attacking state.
#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"
#include "engine/core/StateMachineData.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/AimTarget.h"
#include "game/combat/AreaHit.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/HitDamageScope.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponFireRules.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/WeaponHitLinks.h"
#include "game/combat/projectileDef.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/InputState.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

constexpr int32_t MeleeWeaponType = WeaponDef::MeleeType;
constexpr int32_t BodyPartWeaponType = WeaponDef::BodyPartType;
constexpr int32_t TwinModelWeaponType = WeaponDef::TwinModelType;
constexpr int32_t LaserWeaponType = WeaponDef::LaserType;
constexpr int32_t BladeWeaponType = WeaponDef::BladeType;
// Goes with RaiseHigh, and the next type with RaiseLow: the height by which AimPlayerShot lifts
// the start of the player's shot.
constexpr int32_t RaisedHighWeaponType = 11;
constexpr int32_t RaisedLowWeaponType = 2;
constexpr float RaiseHigh = 0.5f;
constexpr float RaiseLow = 0.2f;
// TryFire takes any other laserState to mean that the beam is already running.
constexpr int32_t LaserIdleState = 4;
constexpr int32_t KickAction = 22;
constexpr int32_t SpecialAttackAction = 21;
constexpr int32_t ReloadDriveActionFirst = 44;
constexpr int32_t ReloadDriveActionLast = 46;
constexpr int32_t OverlayWindowMaxMs = 100;
// While the trigger stays held, a weapon is ready again slightly before its full period has
// passed.
constexpr float ReadyFraction = 0.95f;
constexpr float TriggerHeldFraction = 0.5f;
constexpr float OverlayShotFraction = 0.8f;
constexpr float ButtonKickScale = 4.0f;
constexpr int32_t StopLoopFadeMs = 100;
constexpr float TwoPi = 6.2831855f;
// The shot's camera shake: total and positive ms, offset, then no negative part, no loops.
constexpr int32_t ShotShakeMs = 100;
constexpr int32_t ShotShakePositiveMs = 75;
constexpr float ShotShakeOffset = 0.005f;
constexpr int32_t ShotShakeType = 1;
// The second model of a twin weapon turns its exhaust effects by 116.62 degrees about Z.
constexpr float TwinExhaustCos = -0.44807363f;
constexpr float TwinExhaustSin = 0.89399666f;

bool IsMelee(int32_t type) {
    return WeaponDef::IsMeleeType(type);
}

// The melee impact effect's choice: contact flag bits, each with its surface, in this order.
struct SurfaceFlag {
    uint32_t bit;
    WeaponDef::Surface surface;
};
// MeleeImpactEffect walks this from the top, so the order decides between several set bits. A
// contact with 0x18 is both Rock and Metal and uses Rock, or Metal when the weapon has no Rock
// effect. Max has no bit here and is never picked this way.
constexpr SurfaceFlag SurfaceOrder[] = {
    {0x2, WeaponDef::Sand},    {0x40, WeaponDef::Snow},    {0x80, WeaponDef::Water},
    {0x20, WeaponDef::Flesh},  {0x8, WeaponDef::Rock},     {0x10, WeaponDef::Metal},
    {0x100, WeaponDef::Glass}, {0x4, WeaponDef::Wood},     {0x200, WeaponDef::Ice},
    {0x400, WeaponDef::Grass}, {0x800, WeaponDef::Gravel},
};

Vec3 Unit(Vec3 v) {
    Vec3Normalize(v);
    return v;
}

Vec3 NodePosition(SceneNode& node) {
    // The matrix is refreshed before its translation is read, so that a node moved earlier in the
    // step gives its current place.
    node.RefreshWorldMatrix();
    return {node.worldMatrix.m[12], node.worldMatrix.m[13], node.worldMatrix.m[14]};
}

// The owner's model's primary player, or null.
const AnimationPlayer* OwnerPlayer(Actor* actor) {
    return actor ? actor->GetAnimationPlayer() : nullptr;
}

bool FireKeyHeld() {
    const InputState* input = InputState::GetInstance();
    return input && input->IsFireKeyDown();
}

void SpawnEffect(const Effect* effect, const Vec3& position, const Quat& rotation) {
    EffectManager* effects = EffectManager::GetInstance();
    // A null effect is accepted and spawns nothing, so callers can pass an effect slot without
    // testing it.
    if (effect && effects) effects->Spawn(*effect, position, rotation, true, nullptr);
}

// The current speed of the vehicle the player rides; 0 on foot.
float PlayerMountSpeed() {
    const World* world = World::GetInstance();
    const auto* player = dynamic_cast<const Actor*>(world ? world->GetPlayer() : nullptr);
    // A ridden object that is not a Vehicle also gives 0.
    const auto* mount =
        player && player->IsRiding() ? dynamic_cast<const Vehicle*>(player->ridden) : nullptr;
    return mount ? mount->speed : 0.0f;
}

} // namespace

int32_t WeaponHandler::StepMs() {
    const World* world = World::GetInstance();
    return world ? int32_t(world->logicStepMs) : int32_t(World::DefaultLogicStepMs);
}

int32_t WeaponHandler::FirePeriod(const WeaponInstance& slot, bool aimed) const {
    const WeaponDef& d = *slot.definition;
    // Both periods pass through the slot's rate upgrade, so the readiness test and the animation
    // speed work from the same upgraded time.
    return slot.ApplyRateUpgrade(aimed ? d.secondaryFirePeriodMs : d.primaryFirePeriodMs);
}

// Runs one step of attacking and returns 1 when a shot, a melee swing or a laser start happened in
// it. Kicks, body-part attacks and a laser that is already running return 0 even though they act.
// The state's attack track, if there is one, decides the moment; without it the fire period alone
// does.
int32_t WeaponHandler::TryFire(const ActorStateDef* state, AimTarget* target, bool aimed) {
    ++tryFireCalls;
    lastShotAimed = aimed;
    WeaponInstance* s = current;
    if (!s || !s->definition) return 0;
    const WeaponDef& d = *s->definition;
    const int32_t type = d.weaponType;
    const bool firearm = !IsMelee(type);
    const int32_t period = FirePeriod(*s, aimed);
    const int32_t step = StepMs();

    // An empty clip: wait while the trigger is still held from the last shot, then reload.
    if (firearm && s->rounds < 1) {
        s->sinceShotMs += step;
        // The time since the last shot keeps growing while waiting, so a held trigger delays the
        // reload by half a period at most. A fresh press goes straight on to it.
        if (PeriodFraction(s->sinceShotMs, period) <= TriggerHeldFraction && triggerHeld) return 0;
        ReloadOrOutOfAmmo();
        return 0;
    }
    const StateEventTrack* events = state ? state->attackTrack : nullptr;
    const bool hasOverlay = state && !state->shootAnimation.IsEmpty();
    // A fresh press is ready at once, whatever the period; only a held trigger has to wait. Melee
    // types are always ready here, because their animation events do the timing. The test uses the
    // time before this step is added.
    bool ready =
        PeriodFraction(s->sinceShotMs, period) > ReadyFraction || !triggerHeld || IsMelee(type);
    // For the player, continuing a held attack also needs the fire key down at this moment, so
    // letting go stops further shots even while the attacking state runs on.
    if (triggerHeld && IsOwnedByPlayer()) ready = ready && FireKeyHeld();
    s->sinceShotMs += step;

    int32_t result = 0;
    // A firearm with an empty track counts as untimed and fires by its period; a melee weapon with
    // an empty track still goes to the timed branch. Since a missing state also means no track,
    // state and events are both non-null in that branch.
    const bool untimed = !events || (events->events.empty() && firearm);
    if (type == LaserWeaponType) {
        if (s->laserState != LaserIdleState) {
            // Without a target the beam has nothing to follow: it ends.
            if (target)
                LaserTick(*s, target, aimed);
            else
                StopLaser(*s);
        } else if (ready && target) {
            if (hasOverlay) StartShootOverlay(true);
            LaserStart(*s, *target, aimed);
            result = 1;
        }
    } else if (untimed) {
        if (ready) {
            if (hasOverlay) StartShootOverlay(true);
            Shoot(*s, target, aimed);
            result = 1;
        }
    } else {
        // The owner's animation window of this step, or the overlay's.
        Actor* actor = GetActorOwner();
        const AnimationPlayer* player = OwnerPlayer(actor);
        int32_t w0 = player ? player->previousTime : 0;
        int32_t w1 = player ? player->time : 0;
        if (hasOverlay) {
            // A looped animation makes the difference negative, which counts as no advance, and a
            // long step is cut to 100 ms.
            const int32_t advance = std::clamp(w1 - w0, 0, OverlayWindowMaxMs);
            const int32_t e = (player ? player->elapsedTime : 0) - GetShootOverlayStart();
            w1 = MapOverlayTime(e);
            // With a previous time of 40, a time of 56, an elapsed time of 500 and an overlay
            // started at 400, the advance is 16 and the window runs from the mapped 84 to the
            // mapped 100. The min keeps the start from lying after the end when the mapping wraps.
            w0 = std::min(w1, MapOverlayTime(e - advance));
        }
        if (state->stateType == ActorStateDef::Navigation && state->action == KickAction) {
            if (events->FindEvent(w0, w1)) ApplyKick(owner);
        } else if (type == BodyPartWeaponType) {
            for (int32_t i = 0; i < int32_t(d.attackBodyParts.size()); ++i) {
                // Each part may have its own track, found by its weapon id, and otherwise shares
                // the state's track. Several parts can therefore strike in the same step.
                const StateEventTrack* track =
                    FindAttackTrack(*state, d.attackBodyParts[size_t(i)].animixerWeaponId);
                if ((track ? track : events)->FindEvent(w0, w1)) BodyPartAttack(*s, i);
            }
        } else {
            result = TimedAttack(*s, *events, hasOverlay, ready, w0, w1, target, aimed);
        }
    }
    // Set even when nothing fired, so from the next step on the period applies. UpdateFireState
    // clears it again.
    triggerHeld = true;
    return result;
}

// Attacks when an event of the track falls into the window w0 to w1. With an overlay, this first
// starts it when the weapon is ready and none is playing, then lets only its first part fire.
int32_t WeaponHandler::TimedAttack(WeaponInstance& s, const StateEventTrack& events,
                                   bool hasOverlay, bool ready, int32_t w0, int32_t w1,
                                   AimTarget* target, bool aimed) {
    const int32_t saved = s.sinceShotMs;
    if (hasOverlay) {
        if (ready && !IsShootOverlayPlaying()) {
            StartShootOverlay(true);
            s.sinceShotMs = 0;
        }
        // Only the overlay's early part fires; an overlay without length times nothing.
        const int32_t length = GetShootOverlayLength();
        // With an overlay of 500 ms the window must start before 400. Testing the length first
        // also keeps the division away from zero.
        if (!IsShootOverlayPlaying() || length <= 0 ||
            !(float(w0) / float(length) < OverlayShotFraction))
            return 0;
    }
    const StateEvent* event = events.FindEvent(w0, w1);
    if (!event) return 0;
    // Without an overlay, an animation that stands still or has just wrapped fires nothing, so an
    // event under a paused animation does not repeat every step.
    if (!hasOverlay && w1 <= w0) return 0;
    const int32_t type = s.definition->weaponType;
    if (type == MeleeWeaponType || type == BladeWeaponType) {
        MeleeSwing(s);
        return 1;
    }
    // The event names the barrel. Shoot falls back to barrel 0 when the number is out of range,
    // and for a twin weapon an odd number selects the second model.
    s.nextMuzzle = event->value;
    Shoot(s, target, aimed);
    // Shoot has just set the time to 0. Putting the saved value back makes the period run from the
    // start of the overlay and not from the shot: if the event came 60 ms into the overlay, the
    // count goes on from 60.
    if (hasOverlay) s.sinceShotMs = saved;
    return 1;
}

// Attacks at once, without TryFire's checks of period, trigger and clip, so the caller chooses the
// moment. Body-part weapons do nothing here.
void WeaponHandler::FireNow(AimTarget* target, bool aimed) {
    WeaponInstance* s = current;
    if (!s || !s->definition) return;
    const int32_t type = s->definition->weaponType;
    if (type == MeleeWeaponType || type == BladeWeaponType)
        MeleeSwing(*s);
    else if (type != BodyPartWeaponType)
        Shoot(*s, target, aimed);
}

// Performs one firearm shot: sound, ammunition, model animation, then a volley from each chosen
// barrel. It costs one round however many barrels fire, so a weapon with three barrels and
// useBarrel 2 launches three volleys for a single round.
void WeaponHandler::Shoot(WeaponInstance& s, AimTarget* target, bool aimed) {
    const WeaponDef& d = *s.definition;
    const int32_t type = d.weaponType;
    if (IsOwnedByPlayer())
        if (PlayerController* pc = PlayerController::GetInstance()) pc->OnPlayerFired();
    OnShotOverlayFired();
    // A looping shot sound that already plays runs on; any other starts again.
    if (!soundPlayer.HasLoopingSlot()) currentSoundLabel = PooledString("none");
    PlayWeaponSound(d.GetShotSoundLabel(aimed));
    s.sinceShotMs = 0;
    if (consumesAmmo) s.rounds -= 1;
    if (d.showBulletInWeapon && s.bulletModel) s.bulletModel->SetVisible(false);
    // Must be read before the barrel loop moves nextMuzzle on; otherwise the animation would play
    // on the model that fires next.
    const bool secondModel = type == TwinModelWeaponType && (s.nextMuzzle & 1) != 0;
    PlayWeaponModelAnim(&s, AttackAnim, false, secondModel, false, false);

    // Without barrels (or with an event naming none of them) the shot leaves from the hand.
    if (d.useBarrel == 0 || s.nodeCount <= 0) {
        // The hand is used only when the weapon has no muzzle nodes; with some present, node 0 is
        // taken even if useBarrel is 0.
        ShootFromMuzzle(s, target, aimed, s.nodeCount > 0 ? s.muzzleNodes[0] : s.handNode);
    } else {
        int32_t first = 0, last = s.nodeCount;
        // A useBarrel of 2 fires all barrels together. Any other non-zero value fires one and
        // advances: with three barrels, a shot from barrel 2 sets the next to 0.
        if (d.useBarrel != 2) {
            first = s.nextMuzzle >= 0 && s.nextMuzzle < s.nodeCount ? s.nextMuzzle : 0;
            last = first + 1;
            s.nextMuzzle = last < s.nodeCount ? last : 0;
        }
        for (int32_t i = first; i < last; ++i) {
            ShootFromMuzzle(s, target, aimed, s.muzzleNodes[size_t(i)]);
            SceneNode* exhaust = s.exhaustNodes[size_t(i)];
            if (!exhaust || !d.exhaustEffect) continue;
            const Vec3 at = NodePosition(*exhaust);
            Quat rotation = exhaust->GetWorldRotation();
            if (type == TwinModelWeaponType && (i & 1) != 0) {
                Matrix4 turn;
                turn.m[0] = TwinExhaustCos;
                turn.m[1] = -TwinExhaustSin;
                turn.m[4] = TwinExhaustSin;
                turn.m[5] = TwinExhaustCos;
                Quat r;
                QuaternionFromMatrix(r, turn);
                QuaternionMultiply(rotation, r, rotation);
            }
            SpawnEffect(d.exhaustEffect, at, rotation);
        }
    }
    if (GetActorOwner()) {
        lockOnShot = false;
        OnShotFired();
    }
}

// Works out the start, direction and drawing offset of one barrel's shot and passes them to
// LaunchVolley. The player's shots follow the camera and other owners aim at their target; without
// a target theirs go along the muzzle's own rotation.
void WeaponHandler::ShootFromMuzzle(WeaponInstance& s, AimTarget* target, bool aimed,
                                    SceneNode* muzzle) {
    const WeaponDef& d = *s.definition;
    const bool player = IsOwnedByPlayer();
    PlayerController* pc = player ? PlayerController::GetInstance() : nullptr;
    if (pc) pc->buttonScale = ButtonKickScale;
    // A firearm shoots its primary projectile: without one, or a muzzle, there is no shot.
    const projectileDef* primary = d.primaryProjectile;
    if (!muzzle || !primary) return;
    Vec3 p = NodePosition(*muzzle);
    Quat q = muzzle->GetWorldRotation();
    Vec3 visual;
    const projectileDef* secondary = d.secondaryProjectile;
    float range = primary->travelDistance;
    // The aim point is searched as far as the farther-flying of the two projectiles can reach.
    if (secondary && secondary->travelDistance > range) range = secondary->travelDistance;
    // Several barrels fly parallel, aimed from the hand.
    Vec3 offset;
    // Adding muzzle minus hand to the muzzle's line of aim yields the hand's line. With the hand
    // at x 0, a muzzle at x 0.3 and the aim point at (0, 10), the muzzle's own line (-0.3, 10)
    // becomes (0, 10), the same for every barrel. Twin weapons skip this, so their barrels
    // converge on the aim point.
    if (d.useBarrel != 0 && d.weaponType != TwinModelWeaponType && s.handNode)
        offset = Sub(p, NodePosition(*s.handNode));

    // The speed of the vehicle the player rides goes to the player's projectiles.
    const float extraSpeed = player ? PlayerMountSpeed() : 0.0f;
    if (player) {
        AimPlayerShot(s, target, aimed, p, q, visual, offset, range);
    } else if (target) {
        Vec3 error = offset;
        const Actor* actor = GetActorOwner();
        const auto* npc = actor && actor->GetKind() == Actor::Kind::Npc
                              ? dynamic_cast<const NPCDef*>(actor->GetDefinition())
                              : nullptr;
        if (npc) {
            const float dev = aimed ? npc->aimShootDeviation : npc->freeShootDeviation;
            const float err =
                NpcAimError(DistanceSquared(TargetOwnerPosition(*target), actor->GetNodePosition()),
                            npc->detectionRange, dev);
            // The miss is a horizontal shift of the aim point by a random angle and a random
            // distance up to err; the height is not touched. With no error, no random numbers are
            // drawn.
            if (err != 0.0f) {
                const float a = RandomFloat(0.0f, TwoPi);
                const float r = RandomFloat(0.0f, err);
                error = Add(error, Vec3{r * std::cos(a), 0.0f, r * std::sin(a)});
            }
        }
        AimAtTarget(*target, p, q, error);
    }
    LaunchVolley(s, target, aimed, pc ? muzzle : nullptr, p, q, visual, extraSpeed);
}

// Rewrites p, q and visual together. Each move of the start p is undone in visual, so p + visual
// stays at the muzzle: the flight may begin elsewhere, but the shot is still drawn from the
// barrel.
void WeaponHandler::AimPlayerShot(const WeaponInstance& s, AimTarget* target, bool aimed, Vec3& p,
                                  Quat& q, Vec3& visual, const Vec3& offset, float range) {
    const WeaponDef& d = *s.definition;
    const PlayerController* pc = PlayerController::GetInstance();
    CameraManager* cameras = CameraManager::GetInstance();
    const CameraNode* camera = cameras ? cameras->GetCameraNode() : nullptr;
    Vec3 c = p, f;
    if (camera) {
        c = camera->GetWorldPosition();
        f = Unit(camera->GetWorldForward());
    }
    // Without a camera the shot goes along the muzzle.
    if (LengthSquared(f) == 0.0f) QuaternionRotateVector(f, q, Vec3{0.0f, -1.0f, 0.0f});
    // Auto aim helps only unaimed fire, and only while the crosshair is not already on the target.
    // The direction is taken from the camera and not the muzzle, because the aim point below is
    // searched along the camera's line.
    if (!aimed && target && d.useAutoAim && !(pc && pc->crosshairOnTarget)) {
        const Vec3 toTarget = Unit(Sub(target->GetTargetPoint(), c));
        if (LengthSquared(toTarget) > 0.0f) f = toTarget;
    }
    const Vec3 aim = PlayerAimPoint(c, f, p, range, GetOwner());
    const int32_t type = d.weaponType;
    if (type == RaisedHighWeaponType) {
        p.z += RaiseHigh;
        visual.z -= RaiseHigh;
    } else if (type == RaisedLowWeaponType) {
        p.z += RaiseLow;
        visual.z -= RaiseLow;
    }
    // Taken after the raise, so that it points from the lifted start to the aim point. Pulling the
    // start back along this same direction afterwards leaves the line of flight unchanged.
    const Vec3 dir = Unit(Add(Sub(aim, p), offset));
    QuaternionLookRotation(q, dir, Vec3{0.0f, 0.0f, 1.0f});
    // The projectile starts back at the shooter's body and is drawn forward by as much, so that
    // it cannot start inside a wall the muzzle pokes into.
    const World* world = World::GetInstance();
    if (const auto* body = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr) {
        const Vec3& at = body->GetNodePosition();
        // Only the horizontal distance counts: a muzzle 0.6 in front of the body moves the start
        // back by 0.6 along the shot and the drawing offset forward by 0.6.
        const float h = std::hypot(at.x - p.x, at.y - p.y);
        visual = Add(visual, Scale(dir, h));
        p = Sub(p, Scale(dir, h));
    }
    if (aimed && cameras)
        cameras->SetShake(ShotShakeMs, ShotShakePositiveMs, ShotShakeOffset, 0.0f, 0, 0.0f,
                          ShotShakeType);
}

void WeaponHandler::AimAtTarget(AimTarget& target, const Vec3& p, Quat& q, Vec3 offset) {
    const Vec3 dir = Unit(Add(Sub(target.GetTargetPoint(), p), offset));
    // A target exactly at the muzzle gives no direction, and q then keeps the muzzle's rotation.
    if (LengthSquared(dir) > 0.0f) QuaternionLookRotation(q, dir, Vec3{0.0f, 0.0f, 1.0f});
}

// Launches the primary projectile once per bullet, with growing scatter, and then the secondary
// projectile, if there is one, once and without scatter. ShootFromMuzzle has already returned when
// there is no primary.
void WeaponHandler::LaunchVolley(WeaponInstance& s, AimTarget* target, bool aimed,
                                 SceneNode* effectParent, const Vec3& p, const Quat& q,
                                 const Vec3& visual, float extraSpeed) {
    const WeaponDef& d = *s.definition;
    const float spread = aimed ? d.secondarySpread : d.primarySpread;
    const int32_t count = aimed ? d.secondaryBulletNumber : d.primaryBulletNumber;
    ShotLaunch launch{this, &s, target, effectParent, p, visual, extraSpeed, ShooterMultiplier()};
    BeginVolley();
    // Also protects the division below. A count of 0 launches no primary projectile, yet the
    // secondary still flies.
    if (count > 0) {
        // Bullet k scatters within k steps, and the last one reaches half the spread to each side.
        // A spread of 0.2 with four bullets gives limits of 0.025, 0.05, 0.075 and 0.1 radians, so
        // the first bullets stay closest to the aim.
        const float stepSpread = spread * 0.5f / float(count);
        float f = stepSpread;
        Vec3 angles;
        QuaternionToEuler(q, angles);
        for (int32_t k = 1; k <= count; ++k) {
            // One draw after the other: the order of the two angles is fixed.
            const float dx = RandomFloat(-f, f);
            const float dz = RandomFloat(-f, f);
            Quat qk;
            QuaternionFromEuler(qk, angles.x + dx, angles.y, angles.z + dz);
            LaunchProjectile(launch, d.primaryProjectile, ForwardOf(qk));
            f += stepSpread;
        }
    }
    if (d.secondaryProjectile) LaunchProjectile(launch, d.secondaryProjectile, ForwardOf(q));
}

float WeaponHandler::ShooterMultiplier() const {
    // The player's shots carry 1.0; a character's its definition's multiplier.
    if (IsOwnedByPlayer()) return 1.0f;
    const Actor* actor = GetActorOwner();
    const CharacterDef* def = actor ? actor->GetDefinition() : nullptr;
    // An owner that is no actor, or one without a definition, also counts as 1.0.
    return def ? def->GetDamageMultiplier() : 1.0f;
}

// Sweeps a cylinder along the weapon and damages what it meets. A blade with both trail nodes is
// swept between them; other weapons, and a blade lacking a node, are swept from the hand along its
// local Z axis for cylinderLength.
void WeaponHandler::MeleeSwing(WeaponInstance& s) {
    const WeaponDef& d = *s.definition;
    if (IsOwnedByPlayer())
        if (PlayerController* pc = PlayerController::GetInstance()) pc->OnPlayerFired();
    Actor* actor = GetActorOwner();
    Damage* selected = actor ? GetSelectedAttackDamage() : nullptr;
    // Damage selected for the owner's current attack takes precedence over the weapon's own.
    Damage* dmg = selected ? selected : d.damage.get();
    float hitFactor = 1.0f;
    float attackerFactor = ShooterMultiplier();
    Vec3 a, b;
    bool blade = false;
    if (d.weaponType == BladeWeaponType && s.trailNode0 && s.trailNode1) {
        blade = true;
        a = NodePosition(*s.trailNode0);
        b = NodePosition(*s.trailNode1);
        const ActorStateDef* state = actor ? actor->currentState : nullptr;
        if (state && state->stateType == ActorStateDef::Navigation) {
            if (state->action == SpecialAttackAction) {
                // The special attack replaces even a selected damage and ignores the shooter's
                // multiplier.
                dmg = d.specialDamage.get();
                attackerFactor = 1.0f;
            } else {
                hitFactor = ComboHitFactor(state->action, d.damageInc);
            }
        }
    } else if (s.handNode) {
        a = NodePosition(*s.handNode);
        Vec3 axis;
        QuaternionRotateVector(axis, s.handNode->GetWorldRotation(), Vec3{0.0f, 0.0f, 1.0f});
        b = Add(a, Scale(axis, d.cylinderLength));
    }
    // Without damage the swing hits nobody but can still leave an impact effect on the
    // surroundings. With neither a blade line nor a hand, only the model's animation plays.
    if (blade || s.handNode) {
        if (dmg) {
            // The scope must outlive the sweep: hits are delivered inside it, and the damage
            // object is shared by every attack of this weapon.
            const HitDamageScope scope(*dmg, hitFactor, attackerFactor);
            SweepAndHit(s, a, b, d.cylinderRadius, *dmg);
        }
        MeleeImpactEffect(d, a, b);
    }
    PlayWeaponModelAnim(&s, AttackAnim, false, false, false, false);
}

// Part i strikes from muzzle node i, so the slot's nodes must be in the order of the definition's
// body parts. A part without a node or without damage only plays the model's animation.
void WeaponHandler::BodyPartAttack(WeaponInstance& s, int32_t i) {
    const WeaponDef& d = *s.definition;
    if (i < 0 || size_t(i) >= d.attackBodyParts.size()) return;
    const AttackBodyPart& part = d.attackBodyParts[size_t(i)];
    if (IsOwnedByPlayer())
        if (PlayerController* pc = PlayerController::GetInstance()) pc->OnPlayerFired();
    Damage* selected = GetActorOwner() ? GetSelectedAttackDamage() : nullptr;
    Damage* dmg = selected ? selected : part.damage.get();
    SceneNode* node = i < s.nodeCount ? s.muzzleNodes[size_t(i)] : nullptr;
    if (node && dmg) {
        const Vec3 a = NodePosition(*node);
        Vec3 axis;
        QuaternionRotateVector(axis, node->GetWorldRotation(), Vec3{0.0f, 0.0f, 1.0f});
        const Vec3 b = Add(a, Scale(axis, part.cylinderLength));
        const HitDamageScope scope(*dmg, 1.0f, ShooterMultiplier());
        SweepAndHit(s, a, b, part.cylinderRadius, *dmg);
    }
    PlayWeaponModelAnim(&s, AttackAnim, false, false, false, false);
}

void WeaponHandler::SweepAndHit(WeaponInstance& s, const Vec3& a, const Vec3& b, float radius,
                                Damage& dmg) {
    const WeaponDef& d = *s.definition;
    DamageReceiver::HitAllInSweep(a, b, radius, owner, hitId,
                                  [&](Entity* victim, const Vec3& point, const Quat& rotation) {
                                      OnSweepHit(victim, d, dmg, point, rotation, s);
                                  });
}

void WeaponHandler::OnSweepHit(Entity* victim, const WeaponDef& d, Damage& dmg, const Vec3& point,
                               const Quat& rotation, const WeaponInstance& s) {
    // The handler's id: the receivers refuse a second hit of the same swing.
    dmg.hitId = GetHitId();
    // Comes after the id is written, because the receiver finds the id in the damage. The flesh
    // effect follows for each victim, at its own contact point.
    DeliverHit(victim, owner, dmg, &s);
    SpawnEffect(d.impactEffects[WeaponDef::Flesh], point, rotation);
}

void WeaponHandler::MeleeImpactEffect(const WeaponDef& d, const Vec3& a, const Vec3& b) {
    CollisionWorld* world = CollisionWorld::GetInstance();
    const float length = std::sqrt(DistanceSquared(a, b));
    // Equal ends would divide by zero when the ray's direction is formed; the negated comparison
    // also turns away a length that is not a number.
    if (!world || !(length > 0.0f)) return;
    Vec3 contact;
    CollisionHit hit;
    if (!world->RayCast(a, Scale(Sub(b, a), 1.0f / length), length, contact, hit)) return;
    const uint32_t flags = hit.sourceTriangle ? hit.sourceTriangle->flags : hit.triangle.flags;
    for (const SurfaceFlag& s : SurfaceOrder) {
        const Effect* effect = d.impactEffects[size_t(s.surface)];
        // A set bit without an effect does not end the search, so a less preferred surface can
        // still supply one. At most one effect is spawned.
        if ((flags & s.bit) && effect) {
            SpawnEffect(effect, contact, Quat{});
            return;
        }
    }
}

// Sets the attack animation's speed so that one pass takes one fire period: 400 ms of animation
// with a 200 ms period plays at 2.0. An overlay is scaled if the state has one, otherwise the
// owner's main animation. Melee types and kicks keep their own speed.
void WeaponHandler::SyncAttackAnimSpeed() {
    ++attackSpeedCalls;
    Actor* actor = GetActorOwner();
    const WeaponInstance* s = current;
    if (!actor || !s || !s->definition || IsMelee(s->definition->weaponType)) return;
    const ActorStateDef* state = actor->currentState;
    if (state && state->stateType == ActorStateDef::Navigation && state->action == KickAction)
        return;
    const int32_t period = FirePeriod(*s, IsAiming());
    // No speed can be derived from a period of 0, so the current one stays.
    if (period <= 0) return;
    if (state && !state->shootAnimation.IsEmpty()) {
        const int32_t length = GetShootOverlayLength();
        actor->SetAimSpeed(length < 1 ? 1.0f : float(length) / float(period));
    } else if (AnimationPlayer* player = actor->GetAnimationPlayer()) {
        const int32_t length = player->rangeEnd - player->rangeStart;
        player->speed = length < 1 ? 1.0f : float(length) / float(period);
    }
}

// Ends whatever a continued attack keeps running: the looping shot sound, the held trigger, the
// hit id and the laser. It then reloads an empty firearm if the owner is able to.
void WeaponHandler::UpdateFireState() {
    ++fireStateCalls;
    if (soundPlayer.HasLoopingSlot()) {
        soundPlayer.StopAll(StopLoopFadeMs);
        currentSoundLabel = PooledString("none");
        if (current && current->definition) PlayWeaponSound(current->definition->stopShootingSound);
    }
    Actor* actor = GetActorOwner();
    if (!actor) {
        triggerHeld = false;
    } else {
        // If the state still attacks, the trigger stays held and the fire period keeps applying.
        // Clearing it makes the next attack ready immediately.
        if (!actor->currentState || !actor->currentState->Has(ActorStateDef::Attack))
            triggerHeld = false;
    }
    ReleaseHitId(-1);
    if (actor) AutoReload();
    if (current && current->definition && current->definition->weaponType == LaserWeaponType)
        StopLaser(*current);
}

// Needs an actor as owner, which UpdateFireState checks before calling. It starts a reload only
// for a living owner with an empty firearm who is not already reloading, hurt, uncontrolled or in
// one of the drive actions 44 to 46.
void WeaponHandler::AutoReload() {
    Actor* actor = GetActorOwner();
    const ActorStateDef* state = actor->currentState;
    if (actor->IsDying() || actor->IsDead() || actor->health <= 0.0f) return;
    if (!current || !current->definition) return;
    if (state && state->Has(ActorStateDef::Reload)) return;
    if (IsMelee(current->definition->weaponType) || current->rounds >= 1) return;
    if (state) {
        if (state->stateType == ActorStateDef::Uncontrolled ||
            state->stateType == ActorStateDef::Hurt)
            return;
        if (state->stateType == ActorStateDef::Drive && state->action >= ReloadDriveActionFirst &&
            state->action <= ReloadDriveActionLast)
            return;
    }
    if (CanReload()) StartReload();
}

// Plays the empty click at the rhythm of the shots that would have come: once per animation cycle
// while aiming, otherwise once per primary fire period while the fire key is down.
void WeaponHandler::OnOutOfAmmo() {
    ++outOfAmmoCalls;
    Actor* actor = GetActorOwner();
    WeaponInstance* s = current;
    if (!actor || !s || !s->definition) return;
    const WeaponDef& d = *s->definition;
    if (IsAiming()) {
        const AnimationPlayer* player = actor->GetAnimationPlayer();
        if (!player) return;
        const int32_t prev = player->previousTime, t = player->time;
        const bool cycleBegun = prev < 2 && t > 0;
        // Together the two tests give one click per cycle. A step from 480 to 10 clicks as a wrap.
        // A step from 480 to 0 does not, because the following one, from 0 to 16, already counts
        // as a begun cycle.
        const bool wrapped = prev > t && !(prev > 1 && t < 1);
        if (!cycleBegun && !wrapped) return;
    } else {
        if (!(s->sinceShotMs > s->ApplyRateUpgrade(d.primaryFirePeriodMs)) || !FireKeyHeld())
            return;
        StartShootOverlay(true);
        // Restarts the wait for the next click; TryFire goes on adding to this time while the clip
        // is empty.
        s->sinceShotMs = 0;
    }
    if (IsNoSound(d.emptyShotSound)) return;
    // As in Shoot, the label is reset first, so that the same click can start again.
    currentSoundLabel = PooledString("none");
    PlayWeaponSound(d.emptyShotSound);
}
