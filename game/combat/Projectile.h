#pragma once
// One live shot of a firearm, a record of the projectile pool that is launched, flown and freed
// again: a tracer resolved as one instant ray, a straight flight, or an arc that homes on a
// target when it has one. It finds its hits among the damage receivers and the level geometry,
// deals its direct or splash damage, plays its sounds, spawns its effects, feeds its trail and
// may stick where it hits. Game thread only.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/collision/CollisionQuery.h"
#include "sound/SoundEventPlayer.h"

#include <cstdint>

class AimTarget;
class Entity;
class ModelInstance;
class SceneNode;
class Trail;
class WeaponHandler;
class WeaponInstance;
class projectileDef;
struct EffectSlot;

// What every projectile of one pool shares: the spawn-effect allowance and the stuck counters.
struct ProjectileShared {
    int32_t spawnEffectAllowance = 0;
    int32_t nextStuckSequence = 0;
    int32_t oldestStuckSequence = 0;
    int32_t stuckCount = 0;
};

class Projectile {
public:
    enum State : int32_t {
        Launched = 0,
        Flying = 1,
        ImpactPending = 2,
        Detonating = 3,
        Finishing = 4,
        Free = 5,
    };
    enum Type : int32_t { TracerType = 0, StraightType = 1, ArcType = 2 };
    // Stuck projectiles stay in the level until more than this many are stuck.
    static constexpr int32_t StuckKept = 9;

    // Free, sharing the counters of shared (its own without one).
    explicit Projectile(ProjectileShared* shared = nullptr);
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Starts a free record; the pool acquired its models first. direction is a unit vector;
    // offset moves the model and the spawned effects off start.
    void Launch(WeaponHandler* shooter, const projectileDef* def, const Vec3& start,
                const Vec3& direction, const Vec3& offset, WeaponInstance* weapon,
                AimTarget* target, SceneNode* effectParent);
    // One logic step; the pool calls it for every record that is not free.
    void Update(int32_t frameMs);
    // A state change with its entry actions.
    void SetState(int32_t newState);
    // Gives back the hit id, the trail and the travel effect and frees the record; the pool
    // gives back the models.
    void Finish();
    // Sticks into object: the visible model is attached to node of model (the node of model
    // nearest to the projectile when null), keeping its world rotation. Without a model the
    // projectile still counts as stuck to object.
    void StickTo(const AimTarget* object, ModelInstance* model, SceneNode* node);
    // The shooter's handler or its weapon goes: the shot flies on without an attacker, without
    // a shooter to tell and without a sound owner.
    void ForgetShooter();
    void ForgetWeapon() { weapon = nullptr; }
    // The homing target goes: the flight goes on as an arc from where the projectile is.
    void ForgetTarget();

    bool IsFree() const { return state == Free; }
    bool IsStuckTo(const AimTarget* object) const {
        return object && stuck && state != Free && stuckTo == object;
    }
    // How far the definition lets it travel; 0 without a definition.
    float GetRange() const;
    ProjectileShared& GetShared() { return *shared; }

    const projectileDef* definition = nullptr;
    WeaponHandler* shooter = nullptr;
    WeaponInstance* weapon = nullptr;
    Vec3 position;
    // The arc's origin; straight and homing flights move it to the position before each step.
    Vec3 launchPosition;
    Vec3 lastPosition;
    // Not renormalised while homing.
    Vec3 direction{0.0f, -1.0f, 0.0f};
    Quat rotation;
    float flightTime = 0.0f; // seconds since launch
    // The distance flown since launch.
    float travelled = 0.0f;
    float speed = 0.0f;
    // Added to every step; the weapon handler sets it right after the launch.
    float extraSpeed = 0.0f;
    float homingFactor = 1.0f;
    // The shooter's damage multiplier, carried from the launch to the hit (the weapon handler
    // sets it right after the launch; 1.0 for the player).
    float attackerFactor = 1.0f;
    SoundEventPlayer travelSoundPlayer;
    SoundEventPlayer impactSoundPlayer;
    SoundEventPlayer detonationSoundPlayer;
    int32_t impactElapsedMs = 0;
    // The homing target.
    AimTarget* target = nullptr;
    // What the projectile is stuck in, when that is a target.
    const AimTarget* stuckTo = nullptr;
    bool homingActive = false;
    bool homingMode1 = false;
    float bankRamp = 0.0f;
    Vec3 sideOffset;
    bool stuck = false;
    float turnRate = 0.0f;
    int32_t hitId = -1;
    ModelInstance* modelInstance = nullptr;
    ModelInstance* stickyModelInstance = nullptr;
    int32_t state = Free;
    int32_t stuckSequence = 0;
    Trail* trail = nullptr;
    EffectSlot* travelEffect = nullptr;

    // A homing flight that lost its target flies an arc from here: its start in flight time,
    // and the distance flown before it.
    bool arcRestarted = false;
    float arcStartTime = 0.0f;
    float arcStartDistance = 0.0f;

private:
    struct TraceHit {
        Entity* object = nullptr;
        Vec3 point;
        Quat rotation;
        int32_t surfaceFlags = 0;
        bool geometry = false;
    };
    bool Trace(const Vec3& from, const Vec3& to, TraceHit& hit);
    void Impact();
    void OnHit(Entity* object, const Vec3& point, const Quat& rotation, int32_t surfaceFlags);
    void Move(int32_t frameMs);
    void CheckCollision();
    void Bank(const Quat& startRotation, const Vec3& startDirection, const Vec3& steer, float t);
    void EnterDetonation();
    void EnterFinishing();
    bool MayFinish() const;
    void UpdateTail(int32_t frameMs);
    Entity* ShooterOwner() const;
    ModelInstance* VisibleModel() const;

    ProjectileShared ownShared;
    ProjectileShared* shared = &ownShared;
    CollisionQuery sweep;
    CollisionResult sweepResult;
    // The impact of this flight ran (it runs once, also when its detonation waits).
    bool impactDone = false;
    // Stuck and counted among the stuck ones.
    bool stuckCounted = false;
};
