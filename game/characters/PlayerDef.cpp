/*
 * Fills a player definition from its level properties: the inherited character properties come
 * first, then the plain fields through a key table, the level table, the default weapon and the
 * weapon list.
 */
#include "game/characters/PlayerDef.h"

#include "game/combat/DefinitionKeys.h"
#include "game/combat/WeaponDef.h"

namespace {

const char* const Kind = "PlayerDef";

} // namespace

const PooledString* PlayerDef::GetTypeName() const {
    static const PooledString name("PlayerDef");
    return &name;
}

void PlayerDef::LoadProperties() {
    // Once loaded is set, a further call returns here and leaves the values as they are.
    if (loaded) return;
    CharacterDef::LoadProperties();
    const DefinitionKeys keys(*this, Kind);
    // Each row ties a property key to the member that receives it, so a new plain value needs a
    // row here and a member in the class.
    static constexpr DefinitionField<PlayerDef> HealthAndSounds[] = {
        {"DamageScreenStart", &PlayerDef::damageScreenStart},
        {"DamageScreenMax", &PlayerDef::damageScreenMax},
        {"RegenDelay", &PlayerDef::regenDelayMs},
        {"RegenSpeed", &PlayerDef::regenSpeed},
        {"npcGender", &PlayerDef::gender},
        {"WarningSoundPercent", &PlayerDef::warningSoundPercent},
        {"WarningSound", &PlayerDef::warningSound},
        {"SmallHurtPercent", &PlayerDef::smallHurtPercent},
        {"SmallHurtSound", &PlayerDef::smallHurtSound},
        {"BigHurtPercent", &PlayerDef::bigHurtPercent},
        {"BigHurtSound", &PlayerDef::bigHurtSound},
        {"DeadSound", &PlayerDef::deadSound},
        {"IdleSound", &PlayerDef::idleSound},
        {"MinIdleSoundTime", &PlayerDef::minIdleSoundTime},
        {"MaxIdleSoundTime", &PlayerDef::maxIdleSoundTime},
    };
    keys.Read(*this, HealthAndSounds);
    levels.Read(keys.Property("Levels"));
    defaultWeapon = keys.Link<WeaponDef>("WeaponDefault");
    LoadWeaponList();
}
