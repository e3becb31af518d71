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
    if (loaded) return;
    CharacterDef::LoadProperties();
    const DefinitionKeys keys(*this, Kind);
    keys.Int("DamageScreenStart", damageScreenStart);
    keys.Int("DamageScreenMax", damageScreenMax);
    keys.Int("RegenDelay", regenDelayMs);
    keys.Float("RegenSpeed", regenSpeed);
    keys.Int("npcGender", gender);
    keys.Int("WarningSoundPercent", warningSoundPercent);
    keys.String("WarningSound", warningSound);
    keys.Int("SmallHurtPercent", smallHurtPercent);
    keys.String("SmallHurtSound", smallHurtSound);
    keys.Int("BigHurtPercent", bigHurtPercent);
    keys.String("BigHurtSound", bigHurtSound);
    keys.String("DeadSound", deadSound);
    keys.String("IdleSound", idleSound);
    keys.Int("MinIdleSoundTime", minIdleSoundTime);
    keys.Int("MaxIdleSoundTime", maxIdleSoundTime);
    levels.Read(keys.Property("Levels"));
    defaultWeapon = keys.Link<WeaponDef>("WeaponDefault");
    LoadWeaponList();
}
