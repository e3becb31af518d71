#pragma once
// The definition of what a firearm launches (type "projectileDef"): a tracer resolved as an
// instant ray or a modelled projectile that flies straight, on an arc or homing, with its
// damage, optional splash damage, speeds, range, models, sounds, effects and trail.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <cstdint>
#include <memory>
#include <vector>

class Damage;
class Effect;
class MaterialSource;
class TrailDef;

// A projectile's definition (the lower-case name is the class's established one).
class projectileDef : public Entity {
public:
    static constexpr int32_t TracerType = 0;

    explicit projectileDef(const LevelTypeDesc* typeRecord = nullptr);
    ~projectileDef() override;

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    std::unique_ptr<Damage> damage;       // of a direct hit; with splash, the burn over time
    std::unique_ptr<Damage> splashDamage; // null without splash
    float minDamagePctToBlast = 0.0f;
    int32_t overTimeMs = 0;
    bool enableHeadShoot = false;
    bool sticky = false;
    bool stickOnCollisions = false;
    int32_t projectileType = 0; // 0 tracer, 1 straight, 2 ballistic or homing
    int32_t homing = 0;
    float initialSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float travelDistance = 0.0f;
    float turningSpeed = 0.0f;    // fraction per second
    float maxTurningSpeed = 0.0f; // fraction
    float minHomingSpread = 0.0f; // radians
    float maxHomingSpread = 0.0f; // radians
    float gravity = 0.0f;
    float npcMinRangeDst = 0.0f;
    float npcMaxRangeDst = 0.0f;
    float collisionRadius = 0.0f;
    bool detonateAtEnd = false;
    int32_t impactTimerMs = 0;
    float splashRadius = 0.0f;
    float splashPushRadius = 0.0f;
    bool penetrateTargets = false;
    bool hitOtherTargets = false;
    PooledString travelSound;
    PooledString impactSound;
    PooledString detonationSound;
    PooledString stickyModel;
    PooledString model; // empty for none
    PooledString animation;
    PooledString shootAnimation;
    bool shootAnimLooped = false;
    std::vector<MaterialSource*> materials;       // null where a link names no material
    std::vector<MaterialSource*> stickyMaterials; // likewise
    Effect* impactEffect = nullptr;
    Effect* impactEffectRock = nullptr;
    Effect* impactEffectMetal = nullptr;
    Effect* impactEffectFlesh = nullptr;
    Effect* spawnEffect = nullptr;
    Effect* detonationEffect = nullptr;
    Effect* travelEmitter = nullptr;
    TrailDef* trailData = nullptr;
    float trailWidth = 0.0f;
};
