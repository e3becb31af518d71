#pragma once
// The definition of a rideable vehicle or animal (type "VehicleDef"): a character definition with
// the kind of vehicle, its speed and acceleration model, ground handling, camera settings, hurt
// sound, destruction and damage effects and the stamina of the mount. It reads no weapon list.
#include "game/characters/CharacterDef.h"

#include <cstdint>
#include <vector>

class Effect;
class ParticleEffectPool;

class VehicleDef : public CharacterDef {
public:
    explicit VehicleDef(const LevelTypeDesc* typeRecord = nullptr) : CharacterDef(typeRecord) {}

    // The vehicle's own keys first, then the character's.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    // A restore time that is not above 0 refills the whole stamina within a millisecond.
    static float StaminaRestoreRate(int32_t staminaTime, int32_t restoreTime);

    int32_t vehicleType = 0;          // 0 .. 6, the movement model
    float dirInterpolation = 0.0f;    // fraction
    float maxDirInterpolation = 0.0f; // fraction
    PooledString hurtSound;
    // One entry per "ExplosionEffect" value, null where it names no effect.
    std::vector<const Effect*> explosionEffects;
    float maxSpeed = 9.0f;
    float minSpeed = 0.0f;
    float maxSpeedRoadBonus = 1.0f;
    float acceleration = 2.0f;
    float accelerationRoadBonus = 0.0f;
    float flapAcceleration = 2.0f;
    float friction = 0.5f;
    float brake = 3.0f;
    float gravity = 15.0f;
    float maxSpeedNoBoost = 0.0f; // fraction of the top speed
    float maxGroundInertia = 0.0f;
    float minGroundAngle = 0.0f;
    float maxGroundAngle = 0.0f;
    float minZ = 3.0f;
    float cameraInterp = 1.0f; // fraction (the initial 100 percent, converted)
    float pitchLimit = 0.0f;   // radians
    int32_t camera = 0;
    int32_t maxCamera = 0;
    int32_t staminaTime = 0;
    // Stamina regained per millisecond of restoring.
    float staminaRestoreRate = 0.0f;
    int32_t staminaRestoreDelay = 0;
    // The particle templates shown at 90, 75 and 50 percent damage; null where none.
    const ParticleEffectPool* damageEmitter90 = nullptr;
    const ParticleEffectPool* damageEmitter75 = nullptr;
    const ParticleEffectPool* damageEmitter50 = nullptr;
};
