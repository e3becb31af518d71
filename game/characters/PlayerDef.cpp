#include "game/characters/PlayerDef.h"

#include "game/combat/DefinitionKeys.h"
#include "game/combat/WeaponDef.h"
#include "world/EntityProperty.h"

#include <algorithm>

namespace {

const char* const Kind = "PlayerDef";

} // namespace

PlayerDef::PlayerDef(const LevelTypeDesc* typeRecord) : CharacterDef(typeRecord) {
    readsWeaponList = true;
}

const PooledString* PlayerDef::GetTypeName() const {
    static const PooledString name("PlayerDef");
    return &name;
}

void PlayerDef::LoadProperties() {
    if (IsLoaded()) return;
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
    ReadLevels();
    defaultWeapon = keys.Link<WeaponDef>("WeaponDefault");
}

void PlayerDef::ReadLevels() {
    levels.clear();
    const EntityProperty* list = DefinitionKeys(*this, Kind).Property("Levels");
    if (!list) return;
    levels.resize(list->GetCount());
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        const Entity* entry = list->GetObject(i);
        if (!entry) {
            DefinitionKeys(*this, Kind).ReportMissing("Levels");
            continue;
        }
        const DefinitionKeys row(*entry, "PlayerDef level");
        row.Int("experience", levels[i].experience);
        row.Int("energy", levels[i].energy);
        row.Float("health", levels[i].health);
    }
}

float PlayerDef::GetMaxHealth() const {
    return levels.empty() ? 0.0f : levels.front().health;
}

int32_t PlayerDef::LastIndexUpTo(int32_t level) const {
    if (levels.empty()) return -1;
    return std::clamp(level, 0, GetLevelCount() - 1);
}

const PlayerDef::Level* PlayerDef::GetLevel(int32_t level) const {
    const int32_t i = LastIndexUpTo(level);
    return i < 0 ? nullptr : &levels[size_t(i)];
}

int32_t PlayerDef::GetLevelExperience(int32_t level) const {
    const Level* row = GetLevel(level);
    return row ? row->experience : 0;
}

int32_t PlayerDef::GetMaxEnergy(int32_t level) const {
    int64_t sum = 0;
    for (int32_t i = 0, last = LastIndexUpTo(level); i <= last; ++i)
        sum += levels[size_t(i)].energy;
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

float PlayerDef::GetLevelHealth(int32_t level) const {
    float sum = 0.0f;
    for (int32_t i = 0, last = LastIndexUpTo(level); i <= last; ++i)
        sum += levels[size_t(i)].health;
    return sum;
}
