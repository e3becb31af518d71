/*
 * Flies one shot from launch to release as a state machine that Update advances once a frame.
 * Launch fills the per-flight fields and enters Launched; the next Update starts either a tracer's
 * single ray or the frame-by-frame Move, whose steps CheckCollision tests with Trace. A hit goes
 * to OnHit, which deals the damage, then through ImpactPending or straight to Detonating, and on
 * to Finishing, where the shot waits for its sounds, or its turn among the stuck ones, until
 * Finish gives back what it holds. SetState runs a state's entry action, and the shared block
 * keeps the counts that projectiles have in common.
 */
#include "game/combat/Projectile.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/Random.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/Trail.h"
#include "fx/effects/TrailManager.h"
#include "game/characters/Actor.h"
#include "game/combat/AimTarget.h"
#include "game/combat/AreaHit.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/ImpactRotation.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/projectileDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/models/ModelInstance.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>

using collision::Add;
using collision::Cross;
using collision::DistanceSquared;
using collision::Dot;
using collision::LengthSquared;
using collision::Scale;
using collision::Sub;

namespace {

// A definition's sound that is "none" or not given at all plays nothing.
void PlayNamedSound(SoundEventPlayer& player, const Vec3& at) {
    if (!WeaponHandler::IsNoSound(player.GetLabel())) player.Play(at, -1);
}

constexpr float HalfPi = 1.5707963f;
constexpr Vec3 WorldUp{0.0f, 0.0f, 1.0f};
// The model flies this far ahead of the launch point along the direction.
constexpr float ModelLead = 1.5f;
// A splash finds the ground under what it hit within this reach.
constexpr float SplashGroundReach = 10.0f;
// The least factor for a player whose lock has barely charged. homingFactor scales both the
// acceleration and the top speed, so 0 would leave a homing shot standing still.
constexpr float MinHomingFactor = 0.3f;
// How far a bounce turns the direction towards the wall's normal.
constexpr float BounceShare = 0.5f;
constexpr float MinBounceSquared = 0.01f;
// Surface flags choosing the impact effect.
constexpr int32_t FleshSurface = 0x20;
constexpr int32_t RockSurface = 0x08;
constexpr int32_t MetalSurface = 0x10;
// The mode-1 side offset: its scale and the clamp of its distance factor.
constexpr float SideOffsetScale = 1.5f;
constexpr float SideOffsetPerDistance = 0.04f;
constexpr float SideOffsetMin = 0.1f;
constexpr float SideOffsetMax = 1.0f;
// The banking ramp reaches 1 in half a second.
constexpr float BankRampPerSecond = 2.0f;

// The axes of a rotation (x, y, z, w): forward is the image of (0, -1, 0).
Vec3 ForwardOf(const Quat& q) {
    return {-2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.x + q.z * q.z) - 1.0f,
            2.0f * (q.w * q.x - q.y * q.z)};
}
// The three axis functions share one sign convention: the identity rotation gives up (0, 0, 1),
// side (1, 0, 0) and forward (0, -1, 0).
Vec3 UpOf(const Quat& q) {
    return {2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x),
            1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}
Vec3 SideOf(const Quat& q) {
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y - q.w * q.z),
            2.0f * (q.x * q.z + q.w * q.y)};
}

// Unit length by the fast reciprocal square root; a zero vector stays zero.
Vec3 FastUnit(const Vec3& v) {
    const float s = LengthSquared(v);
    return s > 0.0f ? Scale(v, FastInvSqrt(s)) : v;
}

float Length(const Vec3& v) {
    return std::sqrt(LengthSquared(v));
}

// The look along a direction with the world's up; a shot straight up or down takes the world's
// y axis as its up instead, and without a direction the rotation stays as it is.
void Face(Quat& rotation, const Vec3& direction) {
    if (LengthSquared(direction) == 0.0f) return;
    const bool vertical = impact_rotation::LooksAlongUp(direction, WorldUp);
    QuaternionLookRotation(rotation, direction, vertical ? Vec3{0.0f, 1.0f, 0.0f} : WorldUp);
}

SceneNode* Root(ModelInstance* model) {
    return model ? model->GetNode(0) : nullptr;
}

void SpawnEffect(const Effect* effect, const Vec3& at, const Quat& rotation, SceneNode* parent) {
    EffectManager* effects = EffectManager::GetInstance();
    if (effect && effects) effects->Spawn(*effect, at, rotation, true, parent);
}

Actor* AsActor(Entity* entity) {
    return dynamic_cast<Actor*>(entity);
}

Entity* TargetOwnerOf(const AimTarget* target) {
    return target ? target->GetAimOwner() : nullptr;
}

} // namespace

Projectile::Projectile(ProjectileShared* sharedState) {
    if (sharedState) shared = sharedState;
}

float Projectile::GetRange() const {
    return definition ? definition->travelDistance : 0.0f;
}

Entity* Projectile::ShooterOwner() const {
    return shooter ? shooter->GetOwner() : nullptr;
}

ModelInstance* Projectile::VisibleModel() const {
    return stickyModelInstance ? stickyModelInstance : modelInstance;
}

// Takes the projectile from any earlier flight into a new one, so a field that changes in flight
// has to be set again here. def must not be null; the handler, weapon, target and parent may be.
void Projectile::Launch(WeaponHandler* shooterHandler, const projectileDef* def, const Vec3& start,
                        const Vec3& launchDirection, const Vec3& offset,
                        WeaponInstance* firingWeapon, AimTarget* homingTarget,
                        SceneNode* effectParent) {
    definition = def;
    weapon = firingWeapon;
    shooter = shooterHandler;
    position = launchPosition = lastPosition = start;

    trail = nullptr;
    if (def->trailData) {
        if (TrailManager* trails = TrailManager::GetInstance()) {
            trail = trails->AcquireTrail();
            if (trail) trail->Init(def->trailData);
        }
    }

    Entity* owner = ShooterOwner();
    for (SoundEventPlayer* player :
         {&travelSoundPlayer, &impactSoundPlayer, &detonationSoundPlayer}) {
        player->SetOwner(owner);
        player->SetAutoReplay(false);
    }
    travelSoundPlayer.SetLabel(def->travelSound);
    PlayNamedSound(travelSoundPlayer, position);
    detonationSoundPlayer.SetLabel(def->detonationSound);
    impactSoundPlayer.SetLabel(def->impactSound);

    direction = launchDirection;
    Face(rotation, direction);
    flightTime = 0.0f;
    impactElapsedMs = 0;
    travelled = 0.0f;
    target = homingTarget;
    speed = def->initialSpeed;
    extraSpeed = 0.0f;
    attackerFactor = 1.0f;

    // The shooter's own id goes back to the set (it takes a fresh one when it next needs one).
    if (shooter) shooter->ReleaseHitId(hitId);
    hitId = WeaponHandler::AllocateHitId();

    stuck = false;
    stuckTo = nullptr;
    stuckCounted = false;
    impactDone = false;
    arcRestarted = false;
    arcStartTime = 0.0f;
    arcStartDistance = 0.0f;

    // Mode 2 homes even without a target, while mode 1 needs one. An ArcType shot with
    // homingActive set and no target flies a plain arc from where it is.
    homingActive = def->homing == 2 || (def->homing == 1 && target);
    homingMode1 = def->homing == 1;
    homingFactor = 1.0f;
    if (homingMode1) {
        // Characters are fully locked on; the player as far as his lock charge has come.
        const Actor* character = AsActor(owner);
        if (character)
            homingFactor = character->GetKind() == Actor::Kind::Player
                               ? std::max(character->GetLockOnProgress(), MinHomingFactor)
                               : 1.0f;
    }
    bankRamp = 0.0f;
    sideOffset = Vec3{};
    turnRate = 0.0f;

    // A homing shot leaves with random scatter on two of its angles. The direction is then taken
    // from the rotation again, or the flight would not follow the way the model points.
    if (homingActive) {
        Vec3 angles;
        QuaternionToEuler(rotation, angles);
        const float s1 = RandomFloat(def->minHomingSpread, def->maxHomingSpread);
        const float g1 = RandomInt(0, 2) == 1 ? 1.0f : -1.0f;
        const float s2 = RandomFloat(def->minHomingSpread, def->maxHomingSpread);
        const float g2 = RandomInt(0, 2) == 1 ? 1.0f : -1.0f;
        QuaternionFromEuler(rotation, angles.x + g1 * s1, angles.y, angles.z + g2 * s2);
        direction = ForwardOf(rotation);
    }

    // The offset moves just what is seen; the flight and its hit tests begin at start.
    const Vec3 shown = Add(start, offset);
    if (SceneNode* node = Root(modelInstance)) {
        node->SetPositionRotation(Add(shown, Scale(direction, ModelLead)), rotation);
        modelInstance->SetVisible(true);
        if (auto* animated = dynamic_cast<AnimatedModelInstance*>(modelInstance))
            animated->SetTime(0);
    }
    EffectManager* effects = EffectManager::GetInstance();
    if (def->spawnEffect && shared->spawnEffectAllowance > 0) {
        SpawnEffect(def->spawnEffect, shown, rotation, effectParent);
        --shared->spawnEffectAllowance;
    }
    travelEffect = nullptr;
    if (def->travelEmitter && effects &&
        effects->Spawn(*def->travelEmitter, shown, rotation, true, nullptr)) {
        travelEffect = effects->GetLastSpawned();
        // The pointer is used in UpdateTail until Finish removes the effect; an effect that
        // removed itself would leave it dangling.
        if (travelEffect) travelEffect->autoRemove = false;
    }
    SetState(Launched);
}

// Lets the shot fly on after its shooter is gone. Later hits then carry no attacker and no weapon,
// and Finish returns the hit id to the shared set itself.
void Projectile::ForgetShooter() {
    shooter = nullptr;
    weapon = nullptr;
    for (SoundEventPlayer* player :
         {&travelSoundPlayer, &impactSoundPlayer, &detonationSoundPlayer})
        player->SetOwner(nullptr);
}

// A homing ArcType shot goes over to a plain arc on its next Move, as it can no longer ask the
// target for a point.
void Projectile::ForgetTarget() {
    target = nullptr;
}

void Projectile::SetState(int32_t newState) {
    // Stored before the entry action, since Impact may replace it with Finishing and that has to
    // stand.
    state = newState;
    switch (state) {
    case ImpactPending:
        Impact();
        break;
    case Detonating:
        EnterDetonation();
        break;
    case Finishing:
        EnterFinishing();
        break;
    default:
        break;
    }
}

void Projectile::Impact() {
    if (definition->projectileType != TracerType) {
        // The collision that led here has handled its hit already: the impact runs once.
        if (!impactDone) OnHit(nullptr, position, Quat{}, 0);
        return;
    }
    const Vec3 end = Add(position, Scale(direction, definition->travelDistance));
    Vec3 from = position;
    if (Entity* owner = ShooterOwner()) {
        // The ray starts where the segment behind the shot passes nearest to the shooter.
        const Vec3 behind = Sub(position, direction);
        const Actor* character = AsActor(owner);
        const Transform* t = owner->GetTransform();
        const Vec3 at = character ? character->GetNodePosition() : (t ? t->position : Vec3{});
        const Vec3 span = Sub(end, behind);
        const float length = Length(span);
        if (length > 0.0f) {
            // How far along the segment the shooter's projection lies, held within its ends. With
            // position 1 unit ahead of behind, a shooter level with behind gives 0 and the ray
            // starts there, so a victim standing between shooter and launch point is still met.
            const float along = Dot(Scale(span, 1.0f / length), Sub(at, behind));
            from = along < 0.0f     ? behind
                   : along > length ? end
                                    : Add(behind, Scale(span, along / length));
        }
    }
    TraceHit hit;
    if (!Trace(from, end, hit)) {
        position = end;
        state = Finishing; // no entry actions: the model stays as it is
        return;
    }
    position = hit.point;
    OnHit(hit.object, hit.point, hit.rotation, hit.surfaceFlags);
}

bool Projectile::Trace(const Vec3& from, const Vec3& to, TraceHit& hit) {
    const Vec3 span = Sub(to, from);
    const float lengthSquared = LengthSquared(span);
    // A segment without length meets nothing.
    if (!(lengthSquared > 0.0f)) return false;
    hit = TraceHit{};
    Vec3 receiverPoint;
    Quat receiverRotation;
    int32_t mask = 0;
    Entity* receiver = DamageReceiver::FindFirstHit(from, to, receiverPoint, receiverRotation, mask,
                                                    ShooterOwner(), hitId);
    bool met = false;
    CollisionWorld* world = CollisionWorld::GetInstance();
    if (world) {
        if (sweep.resetPending) sweep.ResetFilters();
        const float length = std::sqrt(lengthSquared);
        sweep.origin = from;
        sweep.direction = Scale(span, 1.0f / length);
        sweep.length = length;
        met = world->SweepTest(sweep, sweepResult);
    }
    // Geometry wins only when strictly nearer than the receiver; at equal distance the receiver
    // takes the hit. Squared distances are enough for the comparison.
    if (met && !(receiver && DistanceSquared(sweepResult.point, from) >=
                                 DistanceSquared(receiverPoint, from))) {
        const Vec3& n = sweepResult.nearestHit.normal;
        hit.point = sweepResult.point;
        // The normal serves as both direction and up. Flat ground's (0, 0, 1) has no horizontal
        // part, so the look goes along (0, -1, 0), and a wall's (1, 0, 0) ends at the same
        // fallback.
        LookAlongHorizontal(hit.rotation, n, n);
        const CollisionHit& h = sweepResult.nearestHit;
        hit.surfaceFlags = int32_t(h.sourceTriangle ? h.sourceTriangle->flags : h.triangle.flags);
        // Tells CheckCollision that sweepResult describes this hit. When a receiver was nearer,
        // sweepResult may still hold geometry that was not reached.
        hit.geometry = true;
        return true;
    }
    if (!receiver) return false;
    hit.object = receiver;
    hit.point = receiverPoint;
    hit.rotation = receiverRotation;
    hit.surfaceFlags = mask;
    return true;
}

// object is null when geometry was struck. The damage objects hang on the definition, so shots of
// the same definition write to the same ones, and a hit must not leave its values in them.
void Projectile::OnHit(Entity* object, const Vec3& point, const Quat& hitRotation,
                       int32_t surfaceFlags) {
    // Set before anything else, so that entering ImpactPending after this hit finds it and does
    // not run a second one.
    impactDone = true;
    const projectileDef& d = *definition;
    Vec3 at = point;
    Quat shownRotation = hitRotation;
    Damage* direct = d.damage.get();
    // Every per-hit field is set for this hit and given back its rest value after it.
    auto prepare = [this](Damage& damage, bool headshot) {
        damage.sourceProjectile = this;
        damage.hitId = hitId;
        damage.headshotEnabled = headshot;
        damage.hitFactor = 1.0f;
        damage.attackerFactor = attackerFactor;
        damage.durationMs = 0;
    };
    auto rest = [](Damage& damage) {
        damage.sourceProjectile = nullptr;
        damage.hitId = 0;
        damage.headshotEnabled = false;
        damage.hitFactor = 1.0f;
        damage.attackerFactor = 1.0f;
        damage.durationMs = 0;
        damage.atImpactPoint = false;
    };
    if (direct) prepare(*direct, d.enableHeadShoot);

    Entity* owner = ShooterOwner();
    if (Damage* splash = d.splashDamage.get()) {
        prepare(*splash, false);
        if (object) {
            const Transform* t = object->GetTransform();
            const Vec3 down = collision::Rotate(t ? t->rotation : Quat{}, Vec3{0.0f, 0.0f, -1.0f});
            CollisionWorld* world = CollisionWorld::GetInstance();
            Vec3 ground;
            CollisionHit groundHit;
            if (world && world->RayCast(position, down, SplashGroundReach, ground, groundHit)) {
                // The projectile itself moves to the ground, so the impact sound and a later
                // detonation come from there as well.
                at = position = ground;
                LookAlongHorizontal(shownRotation, groundHit.normal, groundHit.normal);
                rotation = shownRotation;
            }
        }
        AreaHit blast;
        blast.centre = at;
        blast.radius = d.splashRadius;
        blast.knockHeight = d.splashPushRadius;
        blast.areaDamage = splash;
        blast.attacker = owner;
        blast.weapon = weapon;
        // The direct damage is not dealt on its own here: the blast takes it as its burn, together
        // with overTimeMs.
        blast.burnDamage = direct;
        blast.burnMs = d.overTimeMs;
        blast.knockThreshold = d.minDamagePctToBlast;
        blast.hitId = hitId;
        blast.attackerFactor = attackerFactor;
        blast.force = true;
        ApplyAreaHit(blast);
        rest(*splash);
    } else {
        // Told before the hit: the hit may take the target or the shooter away.
        const bool missed = !object || (target && object != TargetOwnerOf(target));
        if (object && direct) {
            if (d.overTimeMs != 0) direct->durationMs = d.overTimeMs;
            direct->impactPoint = at;
            direct->atImpactPoint = true;
            if (auto* victim = dynamic_cast<WorldObject*>(object))
                victim->OnDamage(owner, *direct, weapon);
        }
        // shooter is read again because the damage may have led to ForgetShooter. With a target,
        // just its owner counts as a hit; without one, whatever object was struck does.
        if (shooter && AsActor(shooter->GetOwner())) {
            if (missed)
                shooter->OnShotMissed();
            else
                shooter->OnShotHit();
        }
    }
    // Waits until here because the blast above uses the direct damage too.
    if (direct) rest(*direct);

    travelSoundPlayer.StopAll(-1);
    PlayNamedSound(impactSoundPlayer, position);

    const Effect* effect = nullptr;
    // The tests run in order, and a surface without its own effect falls through: flags 0x28 show
    // the flesh effect, or the rock effect when the definition has no flesh effect.
    if ((surfaceFlags & FleshSurface) && d.impactEffectFlesh)
        effect = d.impactEffectFlesh;
    else if ((surfaceFlags & RockSurface) && d.impactEffectRock)
        effect = d.impactEffectRock;
    else if ((surfaceFlags & MetalSurface) && d.impactEffectMetal)
        effect = d.impactEffectMetal;
    else
        effect = d.impactEffect;
    SpawnEffect(effect, at, shownRotation, nullptr);
}

void Projectile::Move(int32_t frameMs) {
    const projectileDef& d = *definition;
    const float t = float(frameMs) * 0.001f;
    const Quat startRotation = rotation;
    const Vec3 startDirection = direction;
    Vec3 steer = direction;
    // Start of the step that CheckCollision sweeps, so a fast shot cannot jump over a thin wall
    // between two frames.
    lastPosition = position;
    flightTime += t;
    if (d.projectileType == StraightType) {
        launchPosition = position;
        // Constant acceleration over the frame: speed 20 and acceleration 10 for 0.1 s give (20 +
        // 0.5) * 0.1 = 2.05 units. extraSpeed adds to the distance but is not held to maxSpeed.
        const float s = (extraSpeed + speed + d.acceleration * 0.5f * t) * t;
        position = Add(position, Scale(direction, s));
        speed = std::min(speed + d.acceleration * t, d.maxSpeed);
        travelled += Length(Sub(position, launchPosition));
        Face(rotation, direction);
    } else if (d.projectileType == ArcType && !(homingActive && target)) {
        if (homingActive && !arcRestarted) {
            // The target went: the arc starts where the projectile is, keeping what it flew.
            arcRestarted = true;
            launchPosition = position;
            // flightTime already includes this frame, so t is taken off and the new arc begins
            // with a time of t.
            arcStartTime = flightTime - t;
            arcStartDistance = travelled;
            Vec3Normalize(direction);
        }
        const float time = flightTime - arcStartTime;
        const float s = (extraSpeed + speed + d.acceleration * 0.5f * time) * time;
        position = Add(launchPosition, Scale(direction, s));
        // Taken anew from the arc's start each frame, so the drop does not pile up: gravity 10
        // gives 0.05 units after 0.1 s and 1.25 after 0.5 s.
        position.z -= d.gravity * 0.5f * time * time;
        speed = std::min(speed + d.acceleration * t, d.maxSpeed);
        travelled = arcStartDistance + Length(Sub(position, launchPosition));
        Face(rotation, direction);
    } else if (d.projectileType == ArcType) {
        const Vec3 goal = target->GetTargetPoint();
        Vec3 u = FastUnit(Sub(goal, position));
        if (homingMode1) {
            // The aim point lies to one side of the target and closes in with the distance: 1.5
            // units out at 5 units or more, 0.24 at 2 units, never under 0.15.
            const float f = SideOffsetScale *
                            std::clamp(SideOffsetPerDistance * LengthSquared(Sub(goal, position)),
                                       SideOffsetMin, SideOffsetMax);
            sideOffset = Scale(Cross(u, UpOf(rotation)), f);
            u = FastUnit(Sub(Add(goal, sideOffset), position));
        }
        steer = u;
        turnRate = std::min(turnRate + t * d.turningSpeed, d.maxTurningSpeed);
        launchPosition = position;
        // turnRate is the share of the gap to u closed in this step: at 0.25, a quarter of it. It
        // grows in flight up to its maximum, so the shot turns gently at first.
        direction = Add(direction, Scale(Sub(u, direction), turnRate));
        const float s = (extraSpeed + speed + d.acceleration * homingFactor * 0.5f * t) * t;
        position = Add(position, Scale(direction, s));
        speed = std::min(speed + homingFactor * d.acceleration * t, homingFactor * d.maxSpeed);
        Face(rotation, direction);
        travelled += Length(Sub(position, launchPosition));
    }

    if (travelled >= d.travelDistance) {
        SetState(d.detonateAtEnd ? Detonating : Finishing);
        return;
    }
    if (homingMode1) Bank(startRotation, startDirection, steer, t);
    if (SceneNode* node = Root(modelInstance)) node->SetPositionRotation(position, rotation);
    CheckCollision();
    // CheckCollision may have ended the flight, and the trail grows just while the shot flies on.
    if (trail && state == Flying) {
        Vec3 side = Cross(direction, UpOf(rotation));
        Vec3Normalize(side);
        const Vec3 wide = Scale(side, d.trailWidth);
        trail->AddPointPair(Add(position, wide), Sub(position, wide));
    }
}

void Projectile::Bank(const Quat& startRotation, const Vec3& startDirection, const Vec3& steer,
                      float t) {
    Vec3 angles;
    QuaternionToEuler(startRotation, angles);
    Quat level;
    QuaternionFromEuler(level, angles.x, 0.0f, angles.z);
    // 0 when steering straight on, 0.5 at a right angle and 1 straight back; negative when the
    // turn is to the other side.
    float k = 0.5f * (1.0f - Dot(steer, startDirection));
    if (Dot(steer, SideOf(level)) < 0.0f) k = -k;
    // Blends from a quarter turn to k quarter turns as bankRamp goes from 0 to 1: with k = 0.5,
    // the roll starts at 90 degrees and settles at 45.
    const float roll = HalfPi + bankRamp * (k - 1.0f) * HalfPi;
    bankRamp = std::min(bankRamp + BankRampPerSecond * t, 1.0f);
    QuaternionFromEuler(rotation, angles.x, roll, angles.z);
}

void Projectile::CheckCollision() {
    TraceHit hit;
    if (!Trace(lastPosition, position, hit)) return;
    OnHit(hit.object, hit.point, hit.rotation, hit.surfaceFlags);
    const projectileDef& d = *definition;
    const CollisionHit& triangle = sweepResult.nearestHit;
    if ((d.sticky || d.stickOnCollisions) && hit.geometry && triangle.HoldsHit()) {
        const Vec3 n = FastUnit(
            Cross(Sub(triangle.worldB, triangle.worldA), Sub(triangle.worldC, triangle.worldA)));
        // Looks into the surface, against the normal built from the triangle's corners, so the
        // shot sits point first.
        QuaternionLookRotation(rotation, Scale(n, -1.0f), UpOf(rotation));
        position = sweepResult.point;
        stuck = true;
        stuckTo = nullptr;
    }
    if (homingActive) {
        Entity* aimed = TargetOwnerOf(target);
        // Others on the way are flown through (the hit has damaged them).
        if (hit.object && target && hit.object != aimed) return;
        const Actor* character = AsActor(aimed);
        if (homingMode1 && hit.geometry && character && !character->IsDying() &&
            !character->IsDead()) {
            stuck = false;
            const Vec3& n = sweepResult.nearestHit.normal;
            // Half the way to the normal: (1, 0, 0) against a wall facing (-1, 0, 0) comes out as
            // zero, while a glancing (0, 1, 0) becomes (-0.5, 0.5, 0).
            direction = Add(direction, Scale(Sub(n, direction), BounceShare));
            // Head-on the halfway direction vanishes: the shot flies back off the wall.
            if (LengthSquared(direction) < MinBounceSquared) direction = n;
            return;
        }
    }
    // With a timer the shot rests in ImpactPending, where impactDone keeps Impact from hitting
    // again; without one it detonates in this same frame.
    SetState(d.impactTimerMs <= 0 ? Detonating : ImpactPending);
}

void Projectile::EnterDetonation() {
    travelSoundPlayer.StopAll(-1);
    PlayNamedSound(detonationSoundPlayer, position);
    SpawnEffect(definition->detonationEffect, position, rotation, nullptr);
}

void Projectile::EnterFinishing() {
    if (stuck) {
        // Counted whether or not it shows a model, so the oldest ones retire in turn.
        stuckSequence = shared->nextStuckSequence++;
        ++shared->stuckCount;
        stuckCounted = true;
    }
    if (!modelInstance) return;
    if (!stuck) {
        modelInstance->SetVisible(false);
        return;
    }
    SceneNode* modelNode = Root(modelInstance);
    if (stickyModelInstance) {
        stickyModelInstance->SetVisible(true);
        // StickTo has placed an attached model relative to its node, so writing a world position
        // here would throw it off its place.
        if (!stickyModelInstance->isAttached)
            if (SceneNode* node = Root(stickyModelInstance))
                node->SetPositionRotation(position, modelNode ? modelNode->rotation : rotation);
    } else if (!modelInstance->isAttached && modelNode) {
        modelNode->SetPosition(position);
    }
}

// A stuck shot stays until more than StuckKept are stuck and its number has come up; Finish raises
// oldestStuckSequence by one, so after number 7 retires it is the turn of 8. The detonation and
// impact sounds must have ended in either case, since they play through this projectile's own
// players.
bool Projectile::MayFinish() const {
    const bool retire =
        !stuck || (shared->stuckCount > StuckKept && stuckSequence <= shared->oldestStuckSequence);
    return retire && detonationSoundPlayer.AreAllSlotsFree() && impactSoundPlayer.AreAllSlotsFree();
}

void Projectile::Update(int32_t frameMs) {
    if (state == Free || !definition) return;
    travelSoundPlayer.Update(position);
    impactSoundPlayer.Update(position);
    detonationSoundPlayer.Update(position);
    // The first Update after a launch just changes state, so the model is seen at its start before
    // it moves.
    if (state == Launched) {
        SetState(definition->projectileType == TracerType ? ImpactPending : Flying);
        return;
    }
    if (state == Flying) Move(frameMs);
    // Reads the state after Move, so a hit is carried on in the same frame. With a 100 ms timer
    // and 33 ms frames, the frame of the hit counts 33, and the third frame after it reaches 132
    // and detonates.
    switch (state) {
    case ImpactPending:
        impactElapsedMs += frameMs;
        if (impactElapsedMs >= definition->impactTimerMs) {
            SetState(Detonating);
            return;
        }
        break;
    case Detonating:
        SetState(Finishing);
        return;
    case Finishing:
        if (MayFinish()) Finish();
        break;
    default:
        break;
    }
    if (state != Free) UpdateTail(frameMs);
}

void Projectile::UpdateTail(int32_t frameMs) {
    if (auto* animated = dynamic_cast<AnimatedModelInstance*>(modelInstance))
        if (animated->GetAnimation() && animated->player) animated->AdvanceTime(frameMs);
    if (!travelEffect) return;
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->SetPosition(travelEffect, position);
        effects->SetRotation(travelEffect, rotation);
    }
}

// Gives back what Launch took: hit id, trail and travel effect. Their fields are cleared so that
// nothing is given back twice.
void Projectile::Finish() {
    if (stuck && stuckCounted) {
        --shared->stuckCount;
        ++shared->oldestStuckSequence;
    }
    stuckCounted = false;
    if (hitId >= 0) {
        // Without a shooter the id still goes back to the shared set.
        if (shooter)
            shooter->ReleaseHitId(hitId);
        else
            WeaponHandler::ReturnHitId(hitId);
        hitId = -1;
    }
    if (trail) {
        if (TrailManager* trails = TrailManager::GetInstance()) trails->ReleaseTrail(trail);
        trail = nullptr;
    }
    if (travelEffect) {
        if (EffectManager* effects = EffectManager::GetInstance()) effects->Remove(travelEffect);
        travelEffect = nullptr;
    }
    SetState(Free);
}

void Projectile::StickTo(const AimTarget* object, ModelInstance* model, SceneNode* node) {
    stuckTo = object;
    // Set before the model checks, so a shot without a model still counts as stuck in
    // EnterFinishing.
    stuck = true;
    if (!model) return;
    if (!node) node = model->FindNearestNode(position);
    ModelInstance* shown = VisibleModel();
    SceneNode* root = Root(shown);
    if (!node || !root) return;
    shown->isAttached = 1;
    root->AttachTo(node);
    // Composed with the node's world rotation this gives back the projectile's own.
    Quat world = node->GetWorldRotation();
    Quat inverse{-world.x, -world.y, -world.z, world.w};
    Quat local;
    QuaternionMultiply(local, inverse, rotation);
    root->SetPositionRotation(Vec3{}, local);
}
