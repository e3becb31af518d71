#include "game/characters/VehicleDef.h"

#include "fx/effects/Effect.h"
#include "game/ai/paths/PolyLine.h"
#include "game/combat/DefinitionKeys.h"
#include "world/EntityProperty.h"

namespace {

constexpr float DegreesToRadians = 0.017453292f;
// The shortest restore time: the whole stamina comes back within it.
constexpr int32_t ShortestRestoreMs = 1;
const char* const Kind = "VehicleDef";

} // namespace

const PooledString* VehicleDef::GetTypeName() const {
    static const PooledString name("VehicleDef");
    return &name;
}

float VehicleDef::StaminaRestoreRate(int32_t staminaTime, int32_t restoreTime) {
    return float(staminaTime) / float(restoreTime > 0 ? restoreTime : ShortestRestoreMs);
}

void VehicleDef::LoadProperties() {
    if (loaded) return;
    const DefinitionKeys keys(*this, Kind);
    keys.Int("VehicleType", vehicleType);
    keys.Float("MaxSpeed", maxSpeed);
    keys.Float("MaxSpeedRoadBonus", maxSpeedRoadBonus);
    keys.Float("MinSpeed", minSpeed);
    keys.Float("Acceleration", acceleration);
    keys.Float("AccelerationRoadBonus", accelerationRoadBonus);
    keys.Float("FlapAcceleration", flapAcceleration);
    keys.Float("Friction", friction);
    keys.Float("Break", brake);
    keys.Percent("DirInterpolation", dirInterpolation);
    keys.Percent("MaxDirInterpolation", maxDirInterpolation);
    keys.Float("minZ", minZ);
    keys.Float("gravity", gravity);
    if (keys.Float("pitchLimit", pitchLimit)) pitchLimit *= DegreesToRadians;
    keys.Percent("cameraInterp", cameraInterp);
    keys.Float("maxGroundInertia", maxGroundInertia);
    keys.Float("minGroundAngle", minGroundAngle);
    keys.Float("maxGroundAngle", maxGroundAngle);
    keys.Int("Camera", camera);
    keys.Int("MaxCamera", maxCamera);
    keys.String("SoundHurt", hurtSound);
    explosionEffects.clear();
    if (const EntityProperty* list = keys.Property("ExplosionEffect")) {
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            uint32_t id = 0;
            explosionEffects.push_back(list->GetFirstWord(i, id)
                                           ? dynamic_cast<const Effect*>(FindLevelObject(id))
                                           : nullptr);
        }
    }
    damageEmitter50 = keys.ParticleTemplate("DamageEmmiter50");
    damageEmitter75 = keys.ParticleTemplate("DamageEmmiter75");
    damageEmitter90 = keys.ParticleTemplate("DamageEmmiter90");
    keys.Int("staminaTime", staminaTime);
    // A missing restore time counts as 0.
    int32_t restoreTime = 0;
    keys.Int("staminaRestoreTime", restoreTime);
    staminaRestoreRate = StaminaRestoreRate(staminaTime, restoreTime);
    keys.Int("staminaRestoreDelay", staminaRestoreDelay);
    keys.Percent("maxPgtSpeedNoBoost", maxSpeedNoBoost);
    CharacterDef::LoadProperties();
}
