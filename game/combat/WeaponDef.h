#pragma once
// The definition of a kind of weapon (type "WeaponDef"): identity, models, animations, sounds,
// damages, melee attack tables, firing, aiming, the laser group and the upgrade tables. It is
// read once from the level and then only read, except its damage copies, which every shot of the
// weapon shares and whose per-hit fields the combat code writes.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/Entity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AimModelView;
class Camera;
class Damage;
class DefinitionKeys;
class Effect;
class MaterialSource;
class ParticleEffectPool;
class TrailDef;
class projectileDef;

// One attack of a weapon that strikes with the owner's body parts (type 5).
struct AttackBodyPart {
    AttackBodyPart();
    ~AttackBodyPart();
    AttackBodyPart(AttackBodyPart&&) noexcept;
    AttackBodyPart& operator=(AttackBodyPart&&) noexcept;

    PooledString dummy;
    std::unique_ptr<Damage> damage;
    int32_t animixerWeaponId = 0;
    float cylinderLength = 0.0f;
    float cylinderRadius = 0.0f;
    PooledString trailDummy0;
    PooledString trailDummy1;
};

// One row of the close-combat attack table (types 0, 5 and 9).
struct AttackRangeEntry {
    // An enum value of "RandStates": its number and its label.
    struct RandState {
        int32_t value = 0;
        PooledString label;
    };
    AttackRangeEntry();
    ~AttackRangeEntry();
    AttackRangeEntry(AttackRangeEntry&&) noexcept;
    AttackRangeEntry& operator=(AttackRangeEntry&&) noexcept;

    float minRange = 0.0f;
    float maxRange = 0.0f;
    int32_t timer = 0;
    int32_t randStateCount = 0;
    std::vector<RandState> randStates;
    std::unique_ptr<Damage> damage;
};

class WeaponDef : public Entity {
public:
    // Upgrade kinds, each with five levels.
    static constexpr int UpgradeDamage = 0;
    static constexpr int UpgradeRate = 1;
    static constexpr int UpgradeReload = 2;
    static constexpr int UpgradeClip = 3;
    static constexpr int UpgradeKinds = 4;
    static constexpr int UpgradeLevels = 5;
    // Impact effects by contact surface, in this order.
    enum Surface { Sand, Snow, Water, Rock, Metal, Glass, Flesh, Wood, Ice, Max, Grass, Gravel };
    static constexpr int SurfaceCount = 12;
    static constexpr int TrailKinds = 4;  // soft, medium, hard, special
    static constexpr int EnemyGroups = 3; // None, OutLaw, Demon
    static constexpr float NoSelectorMinRange = 9999999.0f;

    explicit WeaponDef(const LevelTypeDesc* typeRecord = nullptr);
    ~WeaponDef() override;

    void LoadProperties() override;
    // The aim model's object has loaded by now, whatever the order of the level.
    void FinishInit() override;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }

    bool HasAimModel() const { return hasAimModel; }
    // Per frame while the player aims with the weapon: the aim model in its own scene.
    void RenderAimModel();
    uint32_t GetAimRenderCount() const { return aimRenderCount; }
    // Shows or hides the aim model while the player aims with it; one that went is left alone.
    void EnableAimModel(bool on) const;
    // Each logic step of aiming with the aim model: it goes in front of the camera.
    void PlaceAimModel() const;
    AimModelView* GetAimModelView() const { return aimView.get(); }
    const PooledString& GetStopShootingSound() const { return stopShootingSound; }

    // Melee swings (0, 9), body-part attacks (5), the laser (8); every other type is a firearm.
    // 7 carries a second model in the off hand.
    static constexpr int32_t MeleeType = 0;
    static constexpr int32_t BodyPartType = 5;
    static constexpr int32_t TwinModelType = 7;
    static constexpr int32_t LaserType = 8;
    static constexpr int32_t BladeType = 9;
    static bool IsMeleeType(int32_t type) { return type == 0 || type == 5 || type == 9; }
    bool IsFirearm() const { return !IsMeleeType(weaponType) && weaponType != 8; }

    // The shop's figures; level is an upgrade level 0..5, levelIndex a table row 0..4.
    int32_t GetUpgradeValue(int kind, int levelIndex) const;
    int32_t GetUpgradePrice(int kind, int levelIndex) const;
    int32_t GetUpgradeCashPrice(int kind, int levelIndex) const;
    float GetDamagePerShot(int level) const;
    float GetRange() const;
    float GetFireRate(int level) const;
    float GetReloadSpeed(int level) const;
    float GetClipSize(int level) const;
    // The label of a shot's sound with the current camera, primary or secondary (aimed) fire.
    const PooledString& GetShotSoundLabel(bool secondary) const;

    // A slot's upgrades at the levels it owns (0..5; 0 is no upgrade). The damage upgrade adds
    // its percent; the rate and reload upgrades take theirs off a time, in whole milliseconds
    // truncated toward zero; the clip upgrade replaces the size.
    float ApplyDamageUpgrade(int level, float amount) const;
    int32_t ApplyTimeUpgrade(int kind, int level, int32_t timeMs) const;
    int32_t ApplyClipUpgrade(int level, int32_t defaultSize) const;
    // Whether a slot owning levels (by kind) may buy the upgrade at that table row: every
    // requirement code c there asks for a level above c % 5 in kind c / 5; kinds above 3 are
    // always met, a row above 4 never.
    bool AreUpgradeRequirementsMet(int kind, int levelIndex,
                                   const int32_t (&levels)[UpgradeKinds]) const;

    int32_t nameTextId = 0;
    int32_t weaponType = 0;
    int32_t customWeaponType = 0;
    int32_t weaponGroup = 0;
    int32_t weaponTypeRank = 0;
    int32_t fireRateType = 0;
    PooledString primaryModel;
    std::vector<MaterialSource*> materials; // null where a link names no material
    PooledString propWeaponDummy;
    int32_t iconFrame = 0;
    float minAttackRange = 0.0f;
    PooledString holsterAnim;
    PooledString drawAnim;
    PooledString idleAnim;
    PooledString attackAnim;
    PooledString reloadAnim;
    ParticleEffectPool* emitter = nullptr;
    PooledString emitterDummy;
    bool useAutoAim = false;
    PooledString holsterSound;
    PooledString drawSound;
    PooledString aimEnterSound;
    PooledString aimExitSound;
    std::unique_ptr<Damage> damage;
    std::unique_ptr<Damage> specialDamage;
    float damageInc = 0.0f;
    float cylinderRadius = 0.0f;
    float cylinderLength = 0.0f;
    std::array<Effect*, SurfaceCount> impactEffects = {};
    int32_t attackBodyPartCount = 0;
    std::vector<AttackBodyPart> attackBodyParts;
    std::vector<AttackRangeEntry> rangeSelectors;
    int32_t rangeSelectorCount = 0;
    float minAttackRangeOfSelectors = 0.0f;
    float maxAttackRangeOfSelectors = 0.0f;
    std::array<TrailDef*, TrailKinds> trailData = {};
    projectileDef* primaryProjectile = nullptr;
    projectileDef* secondaryProjectile = nullptr;
    int32_t primaryShootType = 0;
    int32_t useBarrel = 0;
    int32_t ammoType = 0;
    int32_t reloadTimeMs = 0;
    int32_t reloadType = 0;
    float recoil = 0.0f;
    int32_t clipSize = 0;
    PooledString reloadLoopSound;
    PooledString reloadEndSound;
    PooledString emptyShotSound;
    Effect* exhaustEffect = nullptr;
    bool showBulletInWeapon = false;
    int32_t primaryFirePeriodMs = 0;
    float primarySpread = 0.0f; // radians
    int32_t primaryBulletNumber = 0;
    PooledString primaryShotSoundInside;
    PooledString primaryShotSoundOutside;
    int32_t primaryShotSoundRepeat = 0;
    PooledString stopShootingSound;
    int32_t secondaryFirePeriodMs = 0;
    float secondarySpread = 0.0f; // radians
    int32_t secondaryBulletNumber = 0;
    PooledString secondaryShotSoundInside;
    PooledString secondaryShotSoundOutside;
    int32_t secondaryShotSoundRepeat = 0;
    Camera* aimCameraPos = nullptr;
    Camera* aimCameraInside = nullptr;
    Camera* vehicleAimCamera = nullptr;
    bool autoLock = false;
    int32_t aimLens = 0;
    bool enableLockOn = false;
    int32_t lockOnTimeMs = 0;
    int32_t aimUi = 0;
    float minFov = 0.0f;
    float maxFov = 0.0f;
    bool forceAimShoot = false;
    int32_t freeShootBurstMin = 0;
    int32_t freeShootBurstMax = 0;
    int32_t aimShootBurstMin = 0;
    int32_t aimShootBurstMax = 0;
    Entity* aimModel = nullptr;
    Vec3 aimModelOffset;
    std::unique_ptr<AimModelView> aimView; // made when the aim model resolves
    bool fxEnabledNoAim = false;
    float durationNoAim = 0.0f;
    float radiusCoefNoAim = 0.0f;
    bool fxEnabledAim = false;
    float durationAim = 0.0f;
    float radiusCoefAim = 0.0f;
    PooledString laserModel;
    MaterialSource* laserMaterial = nullptr;
    int32_t laserFireTimeMs = 0;
    int32_t laserReloadTimeMs = 0;
    Effect* laserWarningEffect = nullptr;
    Effect* laserImpactEffect = nullptr;
    float laserShootSpeed = 0.0f;
    float laserFollowSpeed = 0.0f;
    std::unique_ptr<Damage> laserDamage;
    bool autoRotateWeapon = false;
    PooledString laserAttackSound;
    PooledString laserImpactSound;
    PooledString laserStopAttackSound;
    // Indexed [kind][level index]; their meaning is the shop's (see GetUpgradeValue).
    int32_t upgradeValue[UpgradeKinds][UpgradeLevels] = {};
    int32_t upgradePrice[UpgradeKinds][UpgradeLevels] = {};
    int32_t upgradeCashPrice[UpgradeKinds][UpgradeLevels] = {};
    std::vector<int32_t> upgradeRequirements[UpgradeKinds][UpgradeLevels];
    int32_t upgradeTrackingId[UpgradeKinds][UpgradeLevels] = {};
    float extraDamage[EnemyGroups] = {};

    bool hasAimModel = false;
    // The character's model nodes a swing's trail runs between, by trail id (melee weapons of
    // type 5), and the trail definitions that the trail events' values pick.
    struct TrailNodes {
        int32_t id;
        PooledString nodeA;
        PooledString nodeB;
    };
    std::vector<TrailNodes> trailNodes;
    std::vector<const Entity*> trailDefinitions;

    static inline int32_t typeIndex = 0;

private:
    void ReadAttackBodyParts(const DefinitionKeys& keys);
    void ReadRangeSelectors(const DefinitionKeys& keys);
    void ReadLaser(const DefinitionKeys& keys);
    void ReadUpgrades(const DefinitionKeys& keys);

    uint32_t aimRenderCount = 0;
};
