#pragma once
// What firing hands to the rest of combat: where a target's owner stands, a hit on a receiver
// and the projectiles of a volley.
#include "engine/core/Vec3.h"

#include <cstdint>

class AimTarget;
class Damage;
class Entity;
class SceneNode;
class WeaponHandler;
class WeaponInstance;
class projectileDef;

// Where the target's owner stands.
Vec3 TargetOwnerPosition(const AimTarget& target);
// One hit of the damage through the victim's damage handler; nothing for other entities.
void DeliverHit(Entity* victim, Entity* attacker, Damage& damage, const WeaponInstance* weapon);

// What every projectile of one muzzle's volley shares.
struct ShotLaunch {
    WeaponHandler* shooter;
    WeaponInstance* weapon;
    AimTarget* target;
    SceneNode* effectParent;
    Vec3 position;
    Vec3 visualOffset;
    float extraSpeed;
    float damageMultiplier;
};
// A volley begins: the pool lets one spawn effect play.
void BeginVolley();
// One projectile of the volley along the unit direction; lost when the pool is full.
void LaunchProjectile(const ShotLaunch& shot, const projectileDef* definition,
                      const Vec3& direction);
