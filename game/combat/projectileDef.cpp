/*
 * Fills a projectile definition from the level data in one pass, LoadProperties, which runs after
 * the base entity has loaded its own properties. The order of that pass matters: the behaviour
 * fields come first because the projectile type and the sticky flag decide which model keys are
 * read later. Plain values go through tables that pair a key with a member and an optional scale,
 * while links, resource names and damage copies are fetched one by one. Failing material links end
 * the pass early.
 */
#include "game/combat/projectileDef.h"

#include "engine/core/PooledString.h"
#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "game/combat/Damage.h"
#include "game/combat/DefinitionKeys.h"
#include "game/combat/MaterialLinks.h"
#include "scene/models/MaterialSource.h"

namespace {

// Pi / 180: a spread of 90 in the data is stored as about 1.5708 radians.
constexpr float DegreesToRadians = 0.017453292f;

// Whether a model name is the level editor's "no model" entry, in any letter case.
bool IsNoneModel(const PooledString& model) {
    return model.Length() == 8 && CompareNoCase(model.c_str(), "- None -") == 0;
}

} // namespace

// These two sounds start as the name "none", whereas impactSound starts as an empty string.
projectileDef::projectileDef(const LevelTypeDesc* typeRecord)
    : Entity(typeRecord), travelSound("none"), detonationSound("none") {}

// Defined here rather than in the header, where Damage is only forward declared: the unique_ptr
// members need the complete type to delete it.
projectileDef::~projectileDef() = default;

const PooledString* projectileDef::GetTypeName() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid and
    // callers don't own it.
    static const PooledString name("projectileDef");
    return &name;
}

void projectileDef::LoadProperties() {
    Entity::LoadProperties();
    const DefinitionKeys keys(*this, "projectileDef");
    static constexpr DefinitionField<projectileDef> Behaviour[] = {
        {"enableHeadShoot", &projectileDef::enableHeadShoot},
        {"sticky", &projectileDef::sticky},
        {"stickOnCollisions", &projectileDef::stickOnCollisions},
        {"ProjectileType", &projectileDef::projectileType},
    };
    keys.Read(*this, Behaviour);
    damage = keys.DamageCopy("Damage");

    static constexpr DefinitionField<projectileDef> Flight[] = {
        {"OverTime", &projectileDef::overTimeMs},
        {"InitialSpeed", &projectileDef::initialSpeed},
        {"Acceleration", &projectileDef::acceleration},
        {"MaxSpeed", &projectileDef::maxSpeed},
        {"TravelDistance", &projectileDef::travelDistance},
        {"Gravity", &projectileDef::gravity},
        {"Homing", &projectileDef::homing},
        {"TurningSpeed", &projectileDef::turningSpeed, PercentToFraction},
        {"MaxTurningSpeed", &projectileDef::maxTurningSpeed, PercentToFraction},
        {"MinHomingSpread", &projectileDef::minHomingSpread, DegreesToRadians},
        {"MaxHomingSpread", &projectileDef::maxHomingSpread, DegreesToRadians},
        {"PenetrateTargets", &projectileDef::penetrateTargets},
        {"NPCMinRangeDst", &projectileDef::npcMinRangeDst},
        {"NPCMaxRangeDst", &projectileDef::npcMaxRangeDst},
    };
    keys.Read(*this, Flight);

    // Cleared first so that no earlier name survives if the key lookup writes nothing.
    model = PooledString();
    // A tracer takes its model from its own key and leaves the animation fields untouched.
    if (projectileType != TracerType) {
        keys.ResourceName("Model", model);
        keys.ResourceName("Animation", animation);
        keys.ResourceName("ShootAnimation", shootAnimation);
        keys.Bool("ShootAnimLooped", shootAnimLooped);
    } else {
        keys.ResourceName("TracerModel", model);
    }
    if (sticky) {
        keys.ResourceName("StickyModel", stickyModel);
        stickyMaterials.push_back(keys.Link<MaterialSource>("StickyMaterials"));
    }
    // Runs after both branches, so "- none -" from either model key ends up as the empty name that
    // means no model.
    if (IsNoneModel(model)) model = PooledString();

    // On failure, the effects, impact values, splash and trail below keep the values they had
    // before the call.
    if (!ReadMaterialLinks(keys, "Materials", materials)) return;

    spawnEffect = keys.Link<Effect>("SpawnEffect");
    static constexpr DefinitionField<projectileDef> Impact[] = {
        {"TravelSoundLabel", &projectileDef::travelSound},
        {"ImpactSoundLabel", &projectileDef::impactSound},
        {"DetonationSoundLabel", &projectileDef::detonationSound},
        {"CollisionRadius", &projectileDef::collisionRadius},
        {"HitOtherTargets", &projectileDef::hitOtherTargets},
    };
    keys.Read(*this, Impact);
    impactEffect = keys.Link<Effect>("ImpactEffect");
    impactEffectMetal = keys.Link<Effect>("ImpactEffectMetal");
    impactEffectFlesh = keys.Link<Effect>("ImpactEffectFlesh");
    impactEffectRock = keys.Link<Effect>("ImpactEffectRock");
    keys.Int("ImpactTimer", impactTimerMs);
    travelEmitter = keys.Link<Effect>("TravelEmmiter");
    detonationEffect = keys.Link<Effect>("DetonationEffect");
    keys.Bool("DetonateAtEnd", detonateAtEnd);

    // The flag is not stored: afterwards a null splashDamage and zero radii are what mark a
    // projectile without splash.
    bool splash = false;
    keys.Bool("Splash", splash);
    if (splash) {
        keys.Float("SplashRadius", splashRadius);
        keys.Float("SplashPushRadius", splashPushRadius);
        keys.Float("MinDamagePgtToBlast", minDamagePctToBlast);
        splashDamage = keys.DamageCopy("SplashDamage");
    } else {
        splashDamage.reset();
        splashRadius = 0.0f;
        splashPushRadius = 0.0f;
    }

    trailData = keys.Link<TrailDef>("TrailData");
    keys.Float("TrailWidth", trailWidth);
}
