// A level of one weapon definition with its projectile definition, whose keys the input
// overrides: any key of either (or of their embedded damages and attack tables) may be erased or
// hold a value of another kind, a link to any object of the level, an embedded damage or a list.
// The input's first three bytes pick the weapon type, the projectile type and the mode flags;
// then each group of four bytes is (target, key, kind, value). After loading, every figure of
// the definition is asked at every upgrade level; all of it must stay in bounds.
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/game/combat/DefinitionLevel.h"

#include <string>
#include <vector>

using namespace definition_level;

namespace {

constexpr int32_t WeaponId = 10, ProjectileId = 20, EffectId = 30, SceneryId = 40;
constexpr size_t MaxOverrides = 64;
const int32_t LinkTargets[] = {0, WeaponId, ProjectileId, EffectId, SceneryId, 99};
// Keys beside the complete definitions' own: the groups of other weapon types.
const char* const ExtraKeys[] = {
    "AttackBodyParts",  "AttackRangeSelector", "LaserModel",      "LaserMaterials", "LaserFireTime",
    "AutoRotateWeapon", "StickyModel",         "StickyMaterials", "TracerModel",    "SplashRadius",
    "SplashDamage",     "DurationAim",         "RandStates",      "Dummy",          "MinRange"};

std::string Element(uint8_t value) {
    return std::to_string(int(value) - 64);
}

void Override(Keys& keys, const std::string& key, uint8_t kind, uint8_t value) {
    switch (kind % 8) {
    case 0:
        keys.Erase(key);
        break;
    case 1:
        keys.Int(key, int32_t(value) - 64);
        break;
    case 2:
        keys.Float(key, value == 255 ? 1e30 : (double(value) - 128.0) * 7.5);
        break;
    case 3:
        keys.Text(key, value % 2 ? "- NONE -" : "../x");
        break;
    case 4:
        keys.Link(key, LinkTargets[value % std::size(LinkTargets)]);
        break;
    case 5:
        keys.Raw(key, "int", "[" + Element(value) + ", " + Element(value / 3) + "]");
        break;
    case 6: {
        // An embedded damage, or an embedded entry whose own keys are a damage's.
        Keys entry = DamageKeys(value);
        if (value % 3 == 0) entry.Embedded("Damage", DamageType, {DamageKeys(1.0)});
        keys.Embedded(key, value % 2 ? DamageType : ObjectType,
                      std::vector<Keys>(value % 3, entry));
        break;
    }
    default:
        keys.Raw(key, value % 2 ? "text" : "vector",
                 value % 2 ? "[\"t\"]" : "[[" + Element(value) + ", 0, 0, 1]]");
        break;
    }
}

void AskEveryFigure(const WeaponDef& weapon) {
    for (int level = -1; level <= 6; ++level) {
        weapon.GetDamagePerShot(level);
        weapon.GetFireRate(level);
        weapon.GetReloadSpeed(level);
        weapon.GetClipSize(level);
        weapon.ApplyDamageUpgrade(level, 10.0f);
        weapon.ApplyTimeUpgrade(WeaponDef::UpgradeRate, level, 500);
        weapon.ApplyClipUpgrade(level, 6);
    }
    weapon.GetRange();
    weapon.GetShotSoundLabel(false);
    const int32_t levels[WeaponDef::UpgradeKinds] = {1, 2, 3, 5};
    for (int kind = -1; kind <= WeaponDef::UpgradeKinds; ++kind)
        for (int row = -1; row <= WeaponDef::UpgradeLevels; ++row) {
            weapon.GetUpgradeValue(kind, row);
            weapon.GetUpgradePrice(kind, row);
            weapon.GetUpgradeCashPrice(kind, row);
            weapon.AreUpgradeRequirementsMet(kind, row, levels);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    Keys weapon = FirearmKeys(ProjectileId);
    Keys projectile = ProjectileKeys(10.0);
    weapon.Int("WeaponType", data[0] % 12).Int("UseMultiMaterials", data[2] & 1);
    projectile.Int("ProjectileType", data[1] % 3)
        .Int("UseMultiMaterials", (data[2] >> 1) & 1)
        .Int("Splash", (data[2] >> 2) & 1)
        .Int("sticky", (data[2] >> 3) & 1);
    std::vector<std::string> names = weapon.Names();
    for (const std::string& name : projectile.Names()) names.push_back(name);
    names.insert(names.end(), std::begin(ExtraKeys), std::end(ExtraKeys));
    for (size_t at = 3, n = 0; at + 4 <= size && n < MaxOverrides; at += 4, ++n) {
        Keys& target = data[at] % 2 ? projectile : weapon;
        Override(target, names[data[at + 1] % names.size()], data[at + 2], data[at + 3]);
    }
    {
        DefinitionLevel level;
        level.Add(WeaponType, WeaponId, "Gun", weapon);
        level.Add(ProjectileType, ProjectileId, "Bullet", projectile);
        level.Add(EffectType, EffectId, "Spark", Keys());
        level.Add(ObjectType, SceneryId, "Scope", Keys(), ", \"position\": [1, 2, 3]");
        World world;
        if (level.LoadInto(world)) {
            if (const WeaponDef* loaded = Find<WeaponDef>(world, WeaponId)) AskEveryFigure(*loaded);
        }
    }
    EndFuzzInput();
    return 0;
}
