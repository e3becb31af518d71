#pragma once
// Every projectile of the level: 50 records, launched, flown and freed again without
// allocation, reached through the pool's instance pointer from construction to destruction.
// The weapon handler fires through it, the world updates it each logic step, and the aim
// targets, characters, quests and loading call its maintenance operations.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "game/combat/Projectile.h"

#include <array>
#include <cstdint>
#include <memory>

class AimTarget;
class Entity;
class SceneNode;
class WeaponHandler;
class WeaponInstance;
class projectileDef;

class ProjectilePool : public InstanceHolder<ProjectilePool> {
public:
    static constexpr int32_t RecordCount = 50;
    // A squared distance: FindNearest ignores projectiles this far or farther.
    static constexpr float NearestLimit = 999999.0f;

    ProjectilePool();
    virtual ~ProjectilePool();

    // A free record with its models, launched; null when every record lives or the flying
    // model cannot be had (the record then stays free).
    Projectile* Fire(WeaponHandler* shooter, const projectileDef* def, const Vec3& start,
                     const Vec3& direction, const Vec3& offset, WeaponInstance* weapon,
                     AimTarget* target, SceneNode* effectParent);
    // One logic step of frameMs for every live record; a record that finished gives back its
    // models.
    void Update(int32_t frameMs);
    uint32_t GetUpdateCount() const { return updateCount; }

    // Ends every projectile and resets the stuck counters.
    void ClearAll();
    // The first free record, or -1.
    int32_t FindFreeSlot() const;
    Projectile* GetFree();
    // The nearest live projectile not fired by the entity's own weapon handler, or null.
    Projectile* FindNearest(const Entity* entity);
    // Projectiles homing on the target fly on without it; those stuck in it stay, no longer
    // counted as in it.
    void ForgetTarget(const AimTarget* target);
    // Finishes and frees every live projectile stuck in the target.
    void RemoveStuckTo(const AimTarget* target);
    // The handler goes: its projectiles fly on with no shooter and no weapon.
    void ForgetShooter(const WeaponHandler* shooter);
    // The weapon slot goes: its projectiles fly on without it.
    void ForgetWeapon(const WeaponInstance* weapon);
    // Gives the record's models back to the model pool.
    void ReleaseModels(Projectile& record);

    // The weapon handler allows one spawn effect per shot of several projectiles.
    void SetSpawnEffectAllowance(int32_t n) { shared.spawnEffectAllowance = n; }
    const ProjectileShared& GetShared() const { return shared; }
    Projectile& GetRecord(int32_t i) { return *records[size_t(i)]; }
    bool IsLive(const Projectile* projectile) const;
    int32_t GetLiveCount() const;

private:
    ProjectileShared shared;
    std::array<std::unique_ptr<Projectile>, RecordCount> records;
    uint32_t updateCount = 0;
};
