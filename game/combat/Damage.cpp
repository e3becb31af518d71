/*
 * Reads the per-type amounts of a hit from its definition, copies them between Damage objects, and
 * answers two small questions that combat code asks about sticky projectiles and "none" names.
 */
#include "game/combat/Damage.h"

#include "engine/core/PooledString.h"
#include "game/combat/DefinitionKeys.h"
#include "game/combat/Projectile.h"
#include "game/combat/projectileDef.h"

#include <cstring>

void Damage::LoadProperties() {
    Entity::LoadProperties();
    const DefinitionKeys keys(*this, "Damage");
    static constexpr DefinitionField<Damage> Amounts[] = {
        {"Piercing", &Damage::Piercing}, {"Kinetic", &Damage::Kinetic},
        {"Energy", &Damage::Energy},     {"Warp", &Damage::Warp},
        {"Blast", &Damage::Blast},       {"Heat", &Damage::Heat},
        {"Frost", &Damage::Frost},       {"DamagePerSecond", &Damage::DamagePerSecond},
    };
    keys.Read(*this, Amounts);
}

const PooledString* Damage::GetTypeName() const {
    // Static, so the returned pointer stays good after the call.
    static const PooledString name("Damage");
    return &name;
}

// A new amount needs a line here, an entry in the key table above and a place in the sum in
// DamageReceiver::Apply, or copies and hits leave it out.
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
