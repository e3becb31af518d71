/*
 * Turns the level data of a rideable vehicle into typed fields, then lets the character part of
 * the same definition read its own keys. Plain values go through a table of key, member and
 * optional conversion factor. The effect list, the particle templates and the stamina rate take
 * separate steps, because they resolve objects or combine two keys. The hovering movement later
 * reads gravity and minZ straight from these fields.
 */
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
    // Built on the first call and shared by all definitions of this type, so the returned pointer
    // stays valid.
    static const PooledString name("VehicleDef");
    return &name;
}

float VehicleDef::StaminaRestoreRate(int32_t staminaTime, int32_t restoreTime) {
    // The casts come before the division: 1000 over 4000 ms gives 0.25, not an integer 0.
    return float(staminaTime) / float(restoreTime > 0 ? restoreTime : ShortestRestoreMs);
}

void VehicleDef::LoadProperties() {
    if (loaded) return;
    const DefinitionKeys keys(*this, Kind);
    static constexpr DefinitionField<VehicleDef> Handling[] = {
        {"VehicleType", &VehicleDef::vehicleType},
        {"MaxSpeed", &VehicleDef::maxSpeed},
        {"MaxSpeedRoadBonus", &VehicleDef::maxSpeedRoadBonus},
        {"MinSpeed", &VehicleDef::minSpeed},
        {"Acceleration", &VehicleDef::acceleration},
        {"AccelerationRoadBonus", &VehicleDef::accelerationRoadBonus},
        {"FlapAcceleration", &VehicleDef::flapAcceleration},
        {"Friction", &VehicleDef::friction},
        {"Break", &VehicleDef::brake},
        {"DirInterpolation", &VehicleDef::dirInterpolation, PercentToFraction},
        {"MaxDirInterpolation", &VehicleDef::maxDirInterpolation, PercentToFraction},
        {"minZ", &VehicleDef::minZ},
        {"gravity", &VehicleDef::gravity},
        {"pitchLimit", &VehicleDef::pitchLimit, DegreesToRadians},
        {"cameraInterp", &VehicleDef::cameraInterp, PercentToFraction},
        {"maxGroundInertia", &VehicleDef::maxGroundInertia},
        {"minGroundAngle", &VehicleDef::minGroundAngle},
        {"maxGroundAngle", &VehicleDef::maxGroundAngle},
        {"Camera", &VehicleDef::camera},
        {"MaxCamera", &VehicleDef::maxCamera},
        {"SoundHurt", &VehicleDef::hurtSound},
    };
    keys.Read(*this, Handling);
    // Emptied first so that no earlier entries stay in front and shift the indices.
    explosionEffects.clear();
    if (const EntityProperty* list = keys.Property("ExplosionEffect")) {
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            uint32_t id = 0;
            // An id that names another kind of object also gives null through the cast; the entry
            // is still added, so indices match the property's values.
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
    // Needs both keys read first: 3000 over 1500 ms stores 2. The restore time itself is not kept.
    staminaRestoreRate = StaminaRestoreRate(staminaTime, restoreTime);
    keys.Int("staminaRestoreDelay", staminaRestoreDelay);
    keys.Percent("maxPgtSpeedNoBoost", maxSpeedNoBoost);
    CharacterDef::LoadProperties();
}
