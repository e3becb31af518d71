// How a vehicle takes hits and dies: the player cannot hurt his own mount, a killed horse slides
// out of its last gait, any other vehicle dies at once, and both may explode.
#include "engine/core/NoCaseText.h"
#include "engine/core/Random.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/Damage.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "game/quests/AchievementManager.h"
#include "sound/SoundManager.h"

namespace {

constexpr int32_t HorseType = 5;
// Killing the player's own called horse.
constexpr int32_t OwnHorseAchievement = 16;
// The death slide: its length in ms, the share of the speed it carries per ms, and the
// actions of a long, middle and short slide.
constexpr int32_t SlideMinMs = 1000;
constexpr int32_t SlideMaxMs = 2000;
constexpr float SlidePerMs = 0.0005f;
constexpr float LongSlide = 10.0f;
constexpr float MiddleSlide = 3.0f;
constexpr int32_t LongSlideAction = 59;
constexpr int32_t MiddleSlideAction = 58;
constexpr int32_t ShortSlideAction = 57;

bool IsPlayerCharacter(const Entity* who) {
    const auto* actor = dynamic_cast<const Actor*>(who);
    return actor && actor->GetKind() == Actor::Kind::Player;
}

// The live projectile of the pool that delivers the hit; the damage only names it.
Projectile* Delivering(const Damage& damage) {
    return const_cast<Projectile*>(damage.sourceProjectile);
}

} // namespace

void Vehicle::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    const bool byPlayer = IsPlayerCharacter(attacker);
    // The player never hurts what he drives.
    if (byPlayer && IsPlayerCharacter(driver)) return;
    RaceDef* race = RaceDef::FindRaceOf(this);
    if (race && health > 0.0f) race->NotifyRacerHit(this, attacker);
    if (health > 0.0f) {
        // The hit parts only place the hits on a vehicle: none weighs the damage or makes a
        // headshot.
        if (ApplyDamage(attacker, damage, false, weapon) == 1) {
            const PlayerController* controller = PlayerController::GetInstance();
            if (byPlayer && controller && controller->playerHorse == this)
                if (AchievementManager* achievements = AchievementManager::GetInstance())
                    achievements->Unlock(OwnHorseAchievement);
            if (byPlayer && weapon) ReportKillByPlayer(attacker, weapon);
            lastAttacker = attacker;
            OnKilled();
            deathTimerMs = 0;
        } else if (vehicleDef) {
            const PooledString& hurt = vehicleDef->hurtSound;
            SoundManager* sounds = SoundManager::GetInstance();
            const Vec3* at = GetPosition();
            if (sounds && at && hurt.Length() > 0 && !EqualNoCase(hurt.c_str(), "none"))
                sounds->PlaySound(hurt, *at, 0);
        }
    }
    if (damage.sourceProjectile) ImpaleByProjectile(Delivering(damage), false);
}

void Vehicle::OnKilled() {
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->RemoveIcon(this);
    // A racer's mount takes its rider out of the race, killed by whoever killed the mount.
    if (RaceDef* race = RaceDef::FindRaceOf(this)) race->RemoveRacer(this, lastAttacker);
    const bool horse = vehicleDef && vehicleDef->vehicleType == HorseType;
    if (horse) {
        const int32_t ms = RandomInt(SlideMinMs, SlideMaxMs);
        const float distance = speed * SlidePerMs * float(ms);
        StartLeap(facingDir, distance, 0.0f, ms);
        forceStateChange = true;
        SetDeathStage(1);
        PlayAction(distance > LongSlide     ? LongSlideAction
                   : distance > MiddleSlide ? MiddleSlideAction
                                            : ShortSlideAction);
        forceStateChange = false;
    }
    if (vehicleDef && !vehicleDef->explosionEffects.empty()) {
        const size_t pick = size_t(RandomInt(0, int32_t(vehicleDef->explosionEffects.size())));
        const Effect* explosion = vehicleDef->explosionEffects[pick];
        EffectManager* effects = EffectManager::GetInstance();
        const Vec3* at = GetPosition();
        const Quat* rotation = GetRotation();
        if (explosion && effects && at)
            effects->Spawn(*explosion, *at, rotation ? *rotation : Quat{}, true, nullptr);
    }
    StopDamageSmoke();
    // The slide keeps the state it plays; other vehicles enter their death state.
    Die(horse ? DieBySequence : DieByState);
    if (driverRider) driverRider->OnMountKilled();
    FireOnKill();
    UnregisterAimTarget();
    gait = 0;
    speed = 0.0f;
}
