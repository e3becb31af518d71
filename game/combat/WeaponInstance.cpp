/*
 * Applies a slot's upgrade levels to base values through its definition's tables, and gives back
 * the scene objects and effects the slot holds. The levels are plain fields: SetUpgradeLevel
 * clamps them and reports a finished weapon, while loading a save writes them directly and so
 * counts nothing towards the achievement.
 */
#include "game/combat/WeaponInstance.h"

#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/AchievementManager.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"

#include <algorithm>

namespace {

constexpr int32_t BladeWeaponType = 9;

int32_t ClampLevel(int32_t level) {
    return std::clamp(level, 0, WeaponInstance::MaxLevel);
}

} // namespace

float WeaponInstance::ApplyDamageUpgrade(float amount) const {
    return definition ? definition->ApplyDamageUpgrade(damageLevel, amount) : amount;
}

int32_t WeaponInstance::ApplyRateUpgrade(int32_t periodMs) const {
    return definition ? definition->ApplyTimeUpgrade(WeaponDef::UpgradeRate, rateLevel, periodMs)
                      : periodMs;
}

int32_t WeaponInstance::ApplyReloadUpgrade(int32_t timeMs) const {
    return definition ? definition->ApplyTimeUpgrade(WeaponDef::UpgradeReload, reloadLevel, timeMs)
                      : timeMs;
}

// Depends on clipLevel, so loading sets that level before it limits the rounds to this size.
int32_t WeaponInstance::GetUpgradedClipSize(int32_t defaultSize) const {
    return definition ? definition->ApplyClipUpgrade(clipLevel, defaultSize) : defaultSize;
}

int32_t WeaponInstance::GetUpgradeLevel(int32_t kind) const {
    switch (kind) {
    case DamageUpgrade:
        return damageLevel;
    case RateUpgrade:
        return rateLevel;
    case ReloadUpgrade:
        return reloadLevel;
    case ClipUpgrade:
        return clipLevel;
    default:
        return 0;
    }
}

bool WeaponInstance::IsComplete() const {
    if (damageLevel != MaxLevel) return false;
    // A blade with damage 5 and the rest at 0 is complete; another weapon with those levels is
    // not.
    if (definition && definition->weaponType == BladeWeaponType) return true;
    return rateLevel == MaxLevel && reloadLevel == MaxLevel && clipLevel == MaxLevel;
}

void WeaponInstance::SetUpgradeLevel(int32_t kind, int32_t level) {
    // Taken before the level changes: going from 5/5/5/4 to 5/5/5/5 turns false into true and
    // counts once.
    const bool wasComplete = IsComplete();
    level = ClampLevel(level);
    switch (kind) {
    case DamageUpgrade:
        damageLevel = level;
        break;
    case RateUpgrade:
        rateLevel = level;
        break;
    case ReloadUpgrade:
        reloadLevel = level;
        break;
    case ClipUpgrade:
        clipLevel = level;
        break;
    default:
        return;
    }
    // Only the change to complete counts: buying the remaining kinds of a finished blade, or
    // setting a level again, would count the same weapon twice.
    if (wasComplete || !IsComplete()) return;
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return;
    achievements->AddCompleteWeapon();
    // At or above the threshold, so a sixth complete weapon asks for the unlock again.
    if (achievements->GetCompleteWeaponCount() >= CompleteWeaponsForAchievement)
        achievements->Unlock(CompleteWeaponsAchievement);
}

bool WeaponInstance::AreUpgradeRequirementsMet(int32_t kind, int32_t levelIndex) const {
    if (!definition) return false;
    // The order must follow UpgradeKind, because requirement codes pick an entry by position: code
    // 13 is kind 2 and level 3, so reloadLevel must be at least 4.
    const int32_t levels[WeaponDef::UpgradeKinds] = {damageLevel, rateLevel, reloadLevel,
                                                     clipLevel};
    return definition->AreUpgradeRequirementsMet(kind, levelIndex, levels);
}

// Also run by the destructor. The model pointers are neither deleted nor cleared here, so each
// must be null or still point to a living model at every call.
void WeaponInstance::ReleaseResources() {
    if (RenderScene* scene = RenderScene::GetCurrent())
        for (ModelInstance* m : {model, secondModel, bulletModel, laserModel})
            if (m) scene->RemoveRenderable(m);
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->Remove(warningEffect);
        effects->Remove(impactEffect);
    }
    warningEffect = impactEffect = nullptr;
    if (effect) {
        effect->active = 0;
        // The emitter is reached through the definition, so the slot must still hold the one the
        // effect came from; the pointer is handed over before the reset below drops the slot's
        // share.
        if (definition && definition->emitter) definition->emitter->ReturnEffect(effect.get());
    }
    muzzleNodes.clear();
    exhaustNodes.clear();
    nodeCount = 0;
    effect.reset();
}
