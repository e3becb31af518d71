// How the player takes hits, dies and comes back, and its answers to the weapon code: the
// attack that puts it in combat, the missed shots and the menus' damage figures.
#include "game/characters/CharacterDef.h"
#include "game/characters/Player.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/quests/AchievementManager.h"
#include "gui/HintTicker.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The navigation state that turns the player to the camera's heading takes no hit reaction
// and does not count as an attack.
constexpr int32_t CameraHeadingAction = 22;
constexpr int32_t ThrownWeaponType = 11;
constexpr int32_t SwingWeaponTypes[] = {0, 9};
// The fire period in ms becomes shots per second.
constexpr float MsPerSecond = 999.99994f;
constexpr float PercentToFraction = 0.01f;
// The four blows of a melee combo: three of the plain damage, rising by "DamageInc", and the
// special one.
constexpr float ComboBlows = 4.0f;

float TypedSum(const Damage& d) {
    return d.Piercing + d.Kinetic + d.Energy + d.Warp + d.Blast + d.Heat + d.Frost;
}

// A damage record's full amount at its own per-hit factors; 0 for none.
float RecordSum(const Damage* d) {
    return d ? TypedSum(*d) * d->hitFactor * d->attackerFactor : 0.0f;
}

// The attacker faces the player's front: the attacker's back axis (its rotation applied to the
// opposite of the facing axis) points along the player's facing. No attacker or no transform
// counts as the identity rotation.
bool HitFromFront(const Entity* attacker, const Vec3& facing) {
    Quat q;
    if (const Transform* t = attacker ? attacker->GetTransform() : nullptr) q = t->rotation;
    Vec3 back;
    QuaternionRotateVector(back, q, Vec3{0.0f, 1.0f, 0.0f});
    return back.x * facing.x + back.y * facing.y + back.z * facing.z > 0.0f;
}

bool IsSwingOrThrown(int32_t type) {
    return type == ThrownWeaponType ||
           std::find(std::begin(SwingWeaponTypes), std::end(SwingWeaponTypes), type) !=
               std::end(SwingWeaponTypes);
}

} // namespace

void Player::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) {
    const bool bullet = damage.sourceProjectile != nullptr;
    AlertNearbyCharacters(AlertHit, bullet);

    // Whether the hit reacts; a damage-per-second hit never does, a projectile always does
    // (through the death reaction only), a melee blow plays its reaction here.
    bool reacts = false;
    const bool front = HitFromFront(attacker, facingDir);
    if (!damage.DamagePerSecond) {
        const bool inCover = coverSource && GetMoveMode() == ModeCover;
        if (bullet || inCover || IsAiming() || IsRiding() || dying || dead) {
            reacts = true;
        } else if (!ReactToRammingCharacter(attacker) &&
                   !IsStateAction(currentState, ActorStateDef::Navigation, CameraHeadingAction)) {
            PlayAction(front ? HitFrontAction : HitBackAction);
            reacts = true;
        }
    }

    // A hit while the health is already gone still alerts and reacts, but hurts no more.
    const bool killed = health > 0.0f && ApplyDamage(attacker, damage, true, source) == 1;
    regenAccumMs = 0;
    if (!killed) return;

    const ActorStateDef* deathState = nullptr;
    if (IsRiding()) {
        // Index -1 would name the current state: a collection without the fall has none.
        const int32_t saddle = SaddleDeathState();
        deathState = saddle >= 0 ? GetStateDef(saddle) : nullptr;
    } else {
        deathState = GetKillReaction(lastHitPart, bullet, !front);
    }
    if (deathState && reacts) {
        SetState(deathState->index, true);
        Die(DieBySequence);
    } else if (deathState) {
        Die(DieBySequence);
    } else {
        Die(reacts ? DieByState : DieBySequence);
    }
    if (hooks.setFocusTarget) hooks.setFocusTarget(attacker);

    const auto* killer = dynamic_cast<const Actor*>(attacker);
    HintTicker* ticker = hooks.hintTicker ? hooks.hintTicker() : nullptr;
    // The ticker keeps the killer only when its next hint is near.
    if (ticker && killer && killer->GetKind() == Kind::Npc)
        ticker->NoteAttacker(killer->GetDefinition());
}

void Player::Die(int32_t kind) {
    Actor::Die(kind);
    // The player's body is never hidden; the dying stage lasts until the update completes it.
    hideAfterDeathActive = false;
    dead = false;
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(PooledString("sfx_mc_die"), GetNodePosition(), 0);
    if (hooks.setFocusTarget) hooks.setFocusTarget(nullptr);
}

void Player::Revive() {
    // The Actor's revive, but the maximum stays the player's (levels and bought upgrades) and
    // the player comes back with one point of it, written directly: the HUD gauge does not
    // animate the revive.
    const float maximum = maxHealth;
    Actor::Revive();
    maxHealth = maximum;
    health = std::min(maximum, 1.0f);
}

void Player::SyncAttackAnimSpeed() {
    const bool turningToCamera =
        IsStateAction(currentState, ActorStateDef::Navigation, CameraHeadingAction);
    const bool heldOnPad = hooks.attackHeldOnPadTouch && hooks.attackHeldOnPadTouch();
    if (!turningToCamera && !heldOnPad) {
        inCombat = true;
        combatTimerMs = CombatDurationMs;
        WeaponHandler::SyncAttackAnimSpeed();
    }
    const int32_t type = HeldWeaponType();
    AlertNearbyCharacters(AlertAttack, !WeaponDef::IsMeleeType(type));
    if (GetMoveMode() == ModeCover && IsSwingOrThrown(type)) ExitCover(false);
}

void Player::DrawForAttack() {
    if (hooks.holsteredAttackRefused && hooks.holsteredAttackRefused()) return;
    inCombat = true;
    combatTimerMs = CombatDurationMs;
    BeginDraw();
}

void Player::OnShotMissed() {
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements) return;
    // Saturating: a counter at its limit stays there instead of wrapping to a negative count.
    if (achievements->missedShots < std::numeric_limits<int32_t>::max())
        ++achievements->missedShots;
    if (achievements->missedShots == MissedShotsForAchievement)
        achievements->Unlock(MissedShotsAchievement);
    // A miss in the headshot window ends the row of headshots, unless a headshot kill came too.
    achievements->plainKillPending = true;
    achievements->headshotWindowMs = AchievementManager::HeadshotWindowMs;
    achievements->MarkStatsChanged();
}

void Player::ComputeWeaponDamage() {
    std::fill(std::begin(weaponDamageEstimate), std::end(weaponDamageEstimate), 0.0f);
    const WeaponInstance* slot = GetCurrent();
    const WeaponDef* weapon = slot ? slot->definition : nullptr;
    if (!weapon) return;
    const int32_t level = slot->GetUpgradeLevel(WeaponInstance::DamageUpgrade);
    const float upgrade =
        level >= 1 ? 1.0f + PercentToFraction *
                                float(weapon->GetUpgradeValue(WeaponDef::UpgradeDamage, level - 1))
                   : 1.0f;

    if (WeaponDef::IsMeleeType(weapon->weaponType)) {
        // The combo's blows from the definition's records at the hit factors a combo gives them;
        // the records themselves are left as they are.
        const Damage* plain = weapon->damage.get();
        const Damage* special = weapon->specialDamage.get();
        const float plainBlow = plain ? TypedSum(*plain) * plain->attackerFactor : 0.0f;
        const float c = weapon->damageInc;
        const float blows = plainBlow * (1.0f + (1.0f + c) + (1.0f + 2.0f * c)) +
                            (special ? TypedSum(*special) * special->attackerFactor : 0.0f);
        for (int i = 0; i < WeaponDef::EnemyGroups; ++i)
            weaponDamageEstimate[i] = blows * weapon->extraDamage[i] * upgrade / ComboBlows;
        return;
    }

    const projectileDef* projectile = weapon->primaryProjectile;
    if (!projectile) return;
    // The mean of the two fire periods, in 64 bits so that hostile data cannot overflow.
    const int64_t mean =
        (int64_t(weapon->primaryFirePeriodMs) + int64_t(weapon->secondaryFirePeriodMs)) / 2;
    const int32_t period = slot->ApplyRateUpgrade(
        int32_t(std::clamp<int64_t>(mean, 0, int64_t(std::numeric_limits<int32_t>::max()))));
    // A weapon without a fire period shows no figure rather than an endless one.
    if (period <= 0) return;
    const float direct = RecordSum(projectile->damage.get());
    const float splash = RecordSum(projectile->splashDamage.get());
    for (int i = 0; i < WeaponDef::EnemyGroups; ++i)
        weaponDamageEstimate[i] =
            MsPerSecond / float(period) *
            (float(weapon->primaryBulletNumber) * weapon->extraDamage[i] * direct * upgrade +
             splash * upgrade);
}
