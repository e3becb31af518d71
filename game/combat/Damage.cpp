#include "game/combat/Damage.h"

#include "engine/core/PooledString.h"
#include "game/combat/DefinitionKeys.h"
#include "game/combat/Projectile.h"
#include "game/combat/projectileDef.h"

#include <cstring>

void Damage::LoadProperties() {
    Entity::LoadProperties();
    const DefinitionKeys keys(*this, "Damage");
    keys.Float("Piercing", Piercing);
    keys.Float("Kinetic", Kinetic);
    keys.Float("Energy", Energy);
    keys.Float("Warp", Warp);
    keys.Float("Blast", Blast);
    keys.Float("Heat", Heat);
    keys.Float("Frost", Frost);
    keys.Bool("DamagePerSecond", DamagePerSecond);
}

const PooledString* Damage::GetTypeName() const {
    static const PooledString name("Damage");
    return &name;
}

void Damage::CopyValues(const Damage& source, Damage& target) {
    target.Piercing = source.Piercing;
    target.Kinetic = source.Kinetic;
    target.Energy = source.Energy;
    target.Warp = source.Warp;
    target.Blast = source.Blast;
    target.Heat = source.Heat;
    target.Frost = source.Frost;
    target.DamagePerSecond = source.DamagePerSecond;
}

bool IsStickyProjectileDamage(const Damage& damage) {
    const Projectile* projectile = damage.sourceProjectile;
    return projectile && projectile->definition && projectile->definition->sticky;
}

bool IsNotNoneName(const PooledString& name) {
    return !(name.Length() == 4 && CompareNoCase(name.c_str(), "none") == 0);
}
