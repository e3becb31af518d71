/*
 * Fills a weapon definition from its level entity and drives the aim model that belongs to it.
 * LoadProperties reads the properties in one pass: the weapon type comes early because later steps
 * branch on it, sending body-part weapons, close-combat weapons and lasers to their own readers,
 * while the upgrade tables are read for every type that gets that far. Property names are partly
 * assembled from the word tables at the top, so those tables must keep the order of the header's
 * enums and constants. The aim view is created at the end of loading, adopts its model in
 * FinishInit, and only then serves the render, show and place calls made while aiming.
 */
#include "game/combat/WeaponDef.h"

#include "engine/core/Log.h"
#include "fx/effects/Effect.h"
#include "fx/effects/TrailDef.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/combat/AimModelView.h"
#include "game/combat/Damage.h"
#include "game/combat/DefinitionKeys.h"
#include "game/combat/MaterialLinks.h"
#include "game/combat/projectileDef.h"
#include "game/objects/camera/Camera.h"
#include "scene/models/MaterialSource.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"

#include <algorithm>
#include <string>

namespace {

// Scale for the two spread keys, whose fields hold radians: a spread of 10 in the definition
// becomes about 0.1745.
constexpr float DegreesToRadians = 0.017453292f;
// A WeaponName of 12 gives nameTextId 11.
constexpr int32_t NameTextOffset = -1;
// A WeaponIcon of 5 gives iconFrame 95.
constexpr int32_t IconFrameOffset = 90;

// Indexed by WeaponDef::Surface, so the order must follow that enum. Each word is also the tail of
// a property key: entry 6 makes "ImpactEffectFlesh", so changing a word changes which property is
// read.
const char* const SurfaceNames[WeaponDef::SurfaceCount] = {"Sand",  "Snow",  "Water", "Rock",
                                                           "Metal", "Glass", "Flesh", "Wood",
                                                           "Ice",   "Max",   "Grass", "Gravel"};
const char* const TrailKeys[WeaponDef::TrailKinds] = {"TrailDataSoft", "TrailDataMedium",
                                                      "TrailDataHard", "TrailDataSpecial"};
// In the order of UpgradeDamage, UpgradeRate, UpgradeReload and UpgradeClip. ReadUpgrades glues
// these words into its keys, so they are part of the data format and not display text.
const char* const UpgradeWords[WeaponDef::UpgradeKinds] = {"Damage", "Rate", "Reload", "Clip"};
const char* const ExtraDamageKeys[WeaponDef::EnemyGroups] = {"ExtraDmgPgtNone", "ExtraDmgPgtOutLaw",
                                                             "ExtraDmgPgtDemon"};

// The embedded entities of a list property; an empty list when it is missing (logged).
std::vector<const Entity*> EmbeddedEntries(const DefinitionKeys& keys, const char* key) {
    std::vector<const Entity*> entries;
    const EntityProperty* list = keys.Property(key);
    if (!list) return entries;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        // Null objects are dropped, so an entry's place in the result can differ from its index in
        // the property. The pointers are borrowed; the readers use them during the load and keep
        // none.
        if (const Entity* entry = list->GetObject(i)) entries.push_back(entry);
    }
    return entries;
}

// Reads an int key that is stored with an offset; a missing key keeps the initial value.
void ReadOffsetInt(const DefinitionKeys& keys, const char* key, int32_t offset, int32_t& out) {
    int32_t value = 0;
    // The read goes through a local so that the offset is applied only to a value that was found;
    // adding it to the field directly would shift the initial value of a missing key.
    if (keys.Int(key, value)) out = value + offset;
}

} // namespace

// These are defaulted here and not in the header because the header only forward-declares Damage,
// and destroying or moving a unique_ptr to it needs the complete type. The noexcept moves let the
// vectors move their rows when they grow.
AttackBodyPart::AttackBodyPart() = default;
AttackBodyPart::~AttackBodyPart() = default;
AttackBodyPart::AttackBodyPart(AttackBodyPart&&) noexcept = default;
AttackBodyPart& AttackBodyPart::operator=(AttackBodyPart&&) noexcept = default;
AttackRangeEntry::AttackRangeEntry() = default;
AttackRangeEntry::~AttackRangeEntry() = default;
AttackRangeEntry::AttackRangeEntry(AttackRangeEntry&&) noexcept = default;
AttackRangeEntry& AttackRangeEntry::operator=(AttackRangeEntry&&) noexcept = default;

WeaponDef::WeaponDef(const LevelTypeDesc* typeRecord) : Entity(typeRecord) {}

// Defined here for the same reason: Damage and AimModelView must be complete where their
// unique_ptr members are destroyed.
WeaponDef::~WeaponDef() = default;

const PooledString* WeaponDef::GetTypeName() const {
    static const PooledString name("WeaponDef");
    return &name;
}

void WeaponDef::LoadProperties() {
    Entity::LoadProperties();
    const DefinitionKeys keys(*this, "WeaponDef");

    ReadOffsetInt(keys, "WeaponName", NameTextOffset, nameTextId);
    static constexpr DefinitionField<WeaponDef> Classification[] = {
        {"WeaponType", &WeaponDef::weaponType},
        {"CustomWeaponType", &WeaponDef::customWeaponType},
        {"WeaponGroup", &WeaponDef::weaponGroup},
        {"WeaponTypeRank", &WeaponDef::weaponTypeRank},
    };
    // weaponType is settled by this read. The fire rate type, body parts, range selectors and
    // laser group below are all chosen by it, so it has to stay ahead of them.
    keys.Read(*this, Classification);
    // Melee types keep -1, because the key is not read for them.
    fireRateType = -1;
    if (!IsMeleeType(weaponType)) keys.Int("firerateType", fireRateType);

    keys.ResourceName("PrimaryModel", primaryModel);
    // A false result ends the load here. Everything read further down then keeps its member
    // initializer, so the damages stay null, the clip size 0 and the aim view unset; code that
    // uses the definition must cope with that.
    if (!ReadMaterialLinks(keys, "PrimaryMaterial", materials)) return;

    keys.String("PropWeaponDummy", propWeaponDummy);
    ReadOffsetInt(keys, "WeaponIcon", IconFrameOffset, iconFrame);
    static constexpr auto Resource = DefinitionFieldKind::ResourceName;
    static constexpr DefinitionField<WeaponDef> Handling[] = {
        {"MinAttackRange", &WeaponDef::minAttackRange},
        {"HolsterAnim", &WeaponDef::holsterAnim, Resource},
        {"DrawAnim", &WeaponDef::drawAnim, Resource},
        {"IdleAnim", &WeaponDef::idleAnim, Resource},
        {"AttackAnim", &WeaponDef::attackAnim, Resource},
        {"ReloadAnim", &WeaponDef::reloadAnim, Resource},
        {"UseAutoAim", &WeaponDef::useAutoAim},
        {"HolsterSoundLabel", &WeaponDef::holsterSound},
        {"DrawSoundLabel", &WeaponDef::drawSound},
        {"AimEnter", &WeaponDef::aimEnterSound},
        {"AimExit", &WeaponDef::aimExitSound},
    };
    keys.Read(*this, Handling);
    emitter = keys.ParticleTemplate("Emmiter");
    keys.String("EmmiterDummy", emitterDummy);

    damage = keys.DamageCopy("Damage");
    specialDamage = keys.DamageCopy("SpecialDamage");
    keys.Percent("DamageInc", damageInc);

    for (int i = 0; i < SurfaceCount; ++i)
        impactEffects[i] =
            keys.Link<Effect>(std::string("ImpactEffect").append(SurfaceNames[i]).c_str());

    keys.Float("CylinderLength", cylinderLength);
    keys.Float("CylinderRadius", cylinderRadius);
    for (int i = 0; i < TrailKinds; ++i) trailData[i] = keys.Link<TrailDef>(TrailKeys[i]);

    if (weaponType == BodyPartType) ReadAttackBodyParts(keys);
    // Start values for the running minimum and maximum in ReadRangeSelectors: rows of 1 to 3 and 2
    // to 6 give 1 and 6. For types that read no selectors they remain as set here, with the
    // minimum above the maximum.
    minAttackRangeOfSelectors = NoSelectorMinRange;
    maxAttackRangeOfSelectors = 0.0f;
    if (IsMeleeType(weaponType)) ReadRangeSelectors(keys);

    primaryProjectile = keys.Link<projectileDef>("primaryProjectile");
    secondaryProjectile = keys.Link<projectileDef>("secondaryProjectile");
    static constexpr DefinitionField<WeaponDef> Ammunition[] = {
        {"primaryShootType", &WeaponDef::primaryShootType},
        {"useBarrel", &WeaponDef::useBarrel},
        {"ammoType", &WeaponDef::ammoType},
        {"ReloadTime", &WeaponDef::reloadTimeMs},
        {"ReloadType", &WeaponDef::reloadType},
        {"Recoil", &WeaponDef::recoil},
        {"ClipSize", &WeaponDef::clipSize},
        {"ShowBulletInWeapon", &WeaponDef::showBulletInWeapon},
        {"ReloadSoundLoopLabel", &WeaponDef::reloadLoopSound},
        {"ReloadSoundEndLabel", &WeaponDef::reloadEndSound},
    };
    keys.Read(*this, Ammunition);
    exhaustEffect = keys.Link<Effect>("ExhaustEffect");
    keys.String("ShotSoundEmptyLabel", emptyShotSound);
    keys.String("stopShotingSoundLabel", stopShootingSound);

    static constexpr DefinitionField<WeaponDef> Fire[] = {
        {"primaryFireRate", &WeaponDef::primaryFirePeriodMs},
        {"primarySpread", &WeaponDef::primarySpread, DegreesToRadians},
        {"primaryBulletNumber", &WeaponDef::primaryBulletNumber},
        {"primaryShotSoundInsideLabel", &WeaponDef::primaryShotSoundInside},
        {"primaryShotSoundOutsideLabel", &WeaponDef::primaryShotSoundOutside},
        {"primaryShotSoundRepeat", &WeaponDef::primaryShotSoundRepeat},
        {"secondaryFireRate", &WeaponDef::secondaryFirePeriodMs},
        {"secondarySpread", &WeaponDef::secondarySpread, DegreesToRadians},
        {"secondaryBulletNumber", &WeaponDef::secondaryBulletNumber},
        {"secondaryShotSoundInsideLabel", &WeaponDef::secondaryShotSoundInside},
        {"secondaryShotSoundOutsideExtLabel", &WeaponDef::secondaryShotSoundOutside},
        {"secondaryShotSoundRepeat", &WeaponDef::secondaryShotSoundRepeat},
    };
    keys.Read(*this, Fire);

    aimCameraPos = keys.Link<Camera>("AimCameraPos");
    aimCameraInside = keys.Link<Camera>("AimCameraInside");
    vehicleAimCamera = keys.Link<Camera>("VehicleAimCamera");
    static constexpr DefinitionField<WeaponDef> Aim[] = {
        {"AutoLock", &WeaponDef::autoLock},
        {"AimLens", &WeaponDef::aimLens},
        {"EnableLockOn", &WeaponDef::enableLockOn},
        {"LockOnTime", &WeaponDef::lockOnTimeMs},
        {"AimUI", &WeaponDef::aimUi},
        {"minFov", &WeaponDef::minFov},
        {"maxFov", &WeaponDef::maxFov},
    };
    keys.Read(*this, Aim);
    // Guarantees minFov <= maxFov for readers of the pair, whichever way round the definition
    // gives them.
    if (minFov > maxFov) std::swap(minFov, maxFov);
    static constexpr DefinitionField<WeaponDef> Bursts[] = {
        {"ForceAimShoot", &WeaponDef::forceAimShoot},
        {"FreeShootBulletBurstBase", "FreeShootBulletBurstRandom", &WeaponDef::freeShootBurstMin,
         &WeaponDef::freeShootBurstMax},
        {"AimShootBulletBurstBase", "AimShootBulletBurstRandom", &WeaponDef::aimShootBurstMin,
         &WeaponDef::aimShootBurstMax},
    };
    keys.Read(*this, Bursts);

    aimModel = keys.LinkedEntity("AimModel");
    if (aimModel) {
        const Vec3* position = aimModel->GetPosition();
        // The model's placed position becomes its offset for the aim view; without a position the
        // offset is zero. The model is then hidden until EnableAimModel shows it.
        aimModelOffset = position ? *position : Vec3{};
        aimModel->SetVisible(false);
    }

    keys.Bool("FxEnabledAim", fxEnabledAim);
    // The duration and radius are read only for an enabled effect; otherwise they stay 0. The
    // block for the unaimed effect follows the same rule.
    if (fxEnabledAim) {
        keys.Float("DurationAim", durationAim);
        keys.Float("RadiusCoefAim", radiusCoefAim);
    }
    keys.Bool("FxEnabledNoAim", fxEnabledNoAim);
    if (fxEnabledNoAim) {
        keys.Float("DurationNoAim", durationNoAim);
        keys.Float("RadiusCoefNoAim", radiusCoefNoAim);
    }

    // Only ReadLaser reads this flag, so it is cleared first for every other type.
    autoRotateWeapon = false;
    if (weaponType == LaserType) ReadLaser(keys);
    ReadUpgrades(keys);
    for (int i = 0; i < EnemyGroups; ++i) keys.Percent(ExtraDamageKeys[i], extraDamage[i]);
    hasAimModel = aimModel != nullptr;
    aimView.reset();
    // Must follow the reading of aimModelOffset, which the view is built with. The reset before it
    // leaves no old view behind when this load resolves no aim model.
    if (aimModel) aimView = std::make_unique<AimModelView>(*aimModel, aimModelOffset);
}

void WeaponDef::FinishInit() {
    Entity::FinishInit();
    // Adoption waits for this call because the aim model can come later in the level than the
    // weapon, so its object may not be loaded during LoadProperties.
    if (aimView) aimView->AdoptModel();
}

void WeaponDef::RenderAimModel() {
    ++aimRenderCount;
    if (aimView) aimView->Render();
}

void WeaponDef::EnableAimModel(bool on) const {
    // aimModel is a plain pointer and is not cleared when the model goes away. The view knows
    // whether it has gone, so it has to be asked before the pointer is touched.
    if (!aimModel || (aimView && aimView->IsModelGone())) return;
    aimModel->SetVisible(on);
}

void WeaponDef::PlaceAimModel() const {
    if (aimView) aimView->Place();
}

void WeaponDef::ReadAttackBodyParts(const DefinitionKeys& keys) {
    for (const Entity* entry : EmbeddedEntries(keys, "AttackBodyParts")) {
        const DefinitionKeys part(*entry, "WeaponDef attack body part");
        // The reference is good only until the next emplace_back, which may move the rows, so each
        // row is completed within its own pass.
        AttackBodyPart& record = attackBodyParts.emplace_back();
        static constexpr DefinitionField<AttackBodyPart> Fields[] = {
            {"Dummy", &AttackBodyPart::dummy},
            {"CylinderLength", &AttackBodyPart::cylinderLength},
            {"CylinderRadius", &AttackBodyPart::cylinderRadius},
            {"AnimixerWeaponId", &AttackBodyPart::animixerWeaponId},
            {"TrailDummy0", &AttackBodyPart::trailDummy0},
            {"TrailDummy1", &AttackBodyPart::trailDummy1},
        };
        part.Read(record, Fields);
        record.damage = part.DamageCopy("Damage");
    }
    attackBodyPartCount = int32_t(attackBodyParts.size());
}

// Builds one row per embedded entity, widening the overall range as it goes, and keeps only rows
// that have at least one state to pick.
void WeaponDef::ReadRangeSelectors(const DefinitionKeys& keys) {
    for (const Entity* entry : EmbeddedEntries(keys, "AttackRangeSelector")) {
        const DefinitionKeys selector(*entry, "WeaponDef attack range");
        AttackRangeEntry& record = rangeSelectors.emplace_back();
        selector.Float("MinRange", record.minRange);
        selector.Float("MaxRange", record.maxRange);
        selector.Int("Timer", record.timer);
        record.damage = selector.DamageCopy("Damage");
        if (const EntityProperty* states = selector.Property("RandStates")) {
            for (uint32_t i = 0; i < states->GetCount(); ++i) {
                // Only an IntLabel property yields pairs. A RandStates list of another type
                // therefore adds no states, and its row is dropped below.
                const PropertyPair* pair = states->GetType() == EntityPropertyType::IntLabel
                                               ? states->GetPair(i)
                                               : nullptr;
                if (!pair) continue;
                AttackRangeEntry::RandState& state = record.randStates.emplace_back();
                // The state takes the pair's first number and its second label; a missing label
                // leaves the text empty, but the state still counts.
                state.value = pair->number[0];
                if (pair->label[1]) state.label = *pair->label[1];
            }
        }
        record.randStateCount = int32_t(record.randStates.size());
        minAttackRangeOfSelectors = std::min(minAttackRangeOfSelectors, record.minRange);
        maxAttackRangeOfSelectors = std::max(maxAttackRangeOfSelectors, record.maxRange);
        // An entry without states has nothing to pick when its timer runs out: it never attacks.
        if (record.randStateCount == 0) {
            LogErrorPrintf("WeaponDef: an attack range entry without RandStates is skipped\n");
            // Removes the row that this pass appended. The reference to it is dead from here on,
            // so nothing may use it after this line.
            rangeSelectors.pop_back();
        }
    }
    rangeSelectorCount = int32_t(rangeSelectors.size());
}

void WeaponDef::ReadLaser(const DefinitionKeys& keys) {
    keys.ResourceName("LaserModel", laserModel);
    laserMaterial = keys.Link<MaterialSource>("LaserMaterials");
    keys.Int("LaserFireTime", laserFireTimeMs);
    keys.Int("LaserReloadTime", laserReloadTimeMs);
    laserWarningEffect = keys.Link<Effect>("LaserWarningEffect");
    laserImpactEffect = keys.Link<Effect>("LaserImpactEffect");
    keys.Float("LaserShootSpeed", laserShootSpeed);
    keys.Float("LaserFollowSpeed", laserFollowSpeed);
    // Reads the same "Damage" key as the general damage, but holds a copy of its own, so per-hit
    // values written to one do not show in the other.
    laserDamage = keys.DamageCopy("Damage");
    keys.Bool("AutoRotateWeapon", autoRotateWeapon);
    keys.String("LaserAttackSoundLabel", laserAttackSound);
    keys.String("LaserImpactSoundLabel", laserImpactSound);
    keys.String("LaserStopAttackSoundLabel", laserStopAttackSound);
}

// Fills the tables by kind and level. Rows count from 0 while the keys count from 1, so kind 0,
// row 0 reads "DamageUpgradeLevel1", "RequerimentsDamageUpgradeLevel1", "PriceDamageUpgradeLevel1"
// and "CashDamageUpgradeLevel1". The spelling has to match the data letter for letter.
void WeaponDef::ReadUpgrades(const DefinitionKeys& keys) {
    for (int kind = 0; kind < UpgradeKinds; ++kind) {
        const std::string word = UpgradeWords[kind];
        for (int level = 0; level < UpgradeLevels; ++level) {
            const std::string suffix =
                std::string("UpgradeLevel").append(std::to_string(level + 1));
            keys.Int((word + suffix).c_str(), upgradeValue[kind][level]);
            const std::string requirements = "Requeriments" + word + suffix;
            if (const EntityProperty* list = keys.Property(requirements.c_str())) {
                for (uint32_t i = 0; i < list->GetCount(); ++i) {
                    uint32_t code = 0;
                    // An entry without a first word adds no requirement. Codes are stored
                    // undecoded; code 7, for example, stands for kind 1 (7 / 5) above level 2 (7 %
                    // 5).
                    if (list->GetFirstWord(i, code))
                        upgradeRequirements[kind][level].push_back(int32_t(code));
                }
            }
        }
        for (int level = 0; level < UpgradeLevels; ++level) {
            const std::string suffix = word + "UpgradeLevel" + std::to_string(level + 1);
            keys.Int(("Price" + suffix).c_str(), upgradePrice[kind][level]);
        }
        for (int level = 0; level < UpgradeLevels; ++level) {
            const std::string suffix = word + "UpgradeLevel" + std::to_string(level + 1);
            keys.Int(("Cash" + suffix).c_str(), upgradeCashPrice[kind][level]);
        }
    }
    for (int kind = 0; kind < UpgradeKinds; ++kind) {
        int32_t base = 0;
        // Without a base id the kind's five tracking ids stay 0.
        if (!keys.Int((std::string(UpgradeWords[kind]) + "UpgradeBaseTrackingId").c_str(), base))
            continue;
        // The levels' ids follow the base; a base at the top of the range stays there.
        for (int level = 0; level < UpgradeLevels; ++level)
            upgradeTrackingId[kind][level] =
                int32_t(std::min<int64_t>(int64_t(base) + level, INT32_MAX));
    }
}
