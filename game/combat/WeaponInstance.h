#pragma once
// One weapon slot of a weapon handler: the definition it holds, the models and effects made for
// it, its clip and timing, and the upgrade levels bought for it. The handler makes and destroys
// the models; the slot removes them from the scene and gives its effects back when it goes.
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class ModelInstance;
class ParticleEffect;
class SceneNode;
class WeaponDef;
struct EffectSlot;

class WeaponInstance {
public:
    // Upgrade kinds, the rows of the definition's upgrade tables.
    enum UpgradeKind : int32_t {
        DamageUpgrade = 0,
        RateUpgrade = 1,
        ReloadUpgrade = 2,
        ClipUpgrade = 3
    };
    static constexpr int32_t UpgradeKindCount = 4;
    static constexpr int32_t MaxLevel = 5;
    // The achievement of the fifth fully upgraded weapon.
    static constexpr int32_t CompleteWeaponsAchievement = 5;
    static constexpr int32_t CompleteWeaponsForAchievement = 5;

    WeaponInstance() = default;
    ~WeaponInstance() { ReleaseResources(); }
    WeaponInstance(const WeaponInstance&) = delete;
    WeaponInstance& operator=(const WeaponInstance&) = delete;

    // The definition's upgrade tables at this slot's levels (unchanged without a definition).
    float ApplyDamageUpgrade(float amount) const;
    // The period shortened by the fire-rate upgrade's percentage, truncated toward zero.
    int32_t ApplyRateUpgrade(int32_t periodMs) const;
    int32_t ApplyReloadUpgrade(int32_t timeMs) const;
    // The clip upgrade's size replaces the default.
    int32_t GetUpgradedClipSize(int32_t defaultSize) const;
    // 0 for a kind outside 0..3.
    int32_t GetUpgradeLevel(int32_t kind) const;
    // Sets the level (clamped to 0..5) of kind 0..3; a weapon that turns complete counts once
    // towards the achievement.
    void SetUpgradeLevel(int32_t kind, int32_t level);
    // Whether the upgrade of that table row may be bought: every requirement code c names the
    // level c % 5 that kind c / 5 must exceed; codes of other kinds are ignored.
    bool AreUpgradeRequirementsMet(int32_t kind, int32_t levelIndex) const;
    // Damage level 5, and for every weapon but a blade the other three at 5 too.
    bool IsComplete() const;
    // Out of the scene, effects given back, node lists freed.
    void ReleaseResources();

    ModelInstance* model = nullptr;
    ModelInstance* secondModel = nullptr;
    ModelInstance* bulletModel = nullptr;
    SceneNode* handNode = nullptr;
    const WeaponDef* definition = nullptr;
    // Barrel (or body-part, or hand) nodes and the exhaust node of each; nodeCount entries.
    int32_t nodeCount = 0;
    int32_t nextMuzzle = 0;
    std::vector<SceneNode*> muzzleNodes;
    std::vector<SceneNode*> exhaustNodes;
    SceneNode* trailNode0 = nullptr;
    SceneNode* trailNode1 = nullptr;
    std::shared_ptr<ParticleEffect> effect;
    SceneNode* emitterNode = nullptr;
    int32_t rounds = 0;
    int32_t sinceShotMs = 0;
    // The weapon-model animation last started: 0 holster, 1 draw, 2 idle, 3 attack, 4 reload.
    int32_t modelAnimIndex = -1;
    bool owned = false;
    ModelInstance* laserModel = nullptr;
    int32_t laserState = 0;
    int32_t laserTimerMs = 0;
    EffectSlot* warningEffect = nullptr;
    EffectSlot* impactEffect = nullptr;
    Vec3 laserTarget;
    int32_t damageLevel = 0;
    // Saved and loaded with the others; nothing reads or sets it.
    int32_t spareLevel = 0;
    int32_t rateLevel = 0;
    int32_t reloadLevel = 0;
    int32_t clipLevel = 0;
};
