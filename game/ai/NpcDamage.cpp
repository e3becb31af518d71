// How the character takes a hit: who may hurt it, what it remembers, and the reaction it plays
// while it lives or the death it dies.
#include "game/ai/Npc.h"

#include "engine/core/Random.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/Damage.h"
#include "game/objects/RaceDef.h"
#include "game/quests/AchievementManager.h"
#include "world/World.h"

#include <cmath>

namespace {

// Hurt actions without a reaction state: hit by a bullet, from behind, from the front; and the
// two a rider plays at random.
constexpr int32_t BulletHurtAction = 9;
constexpr int32_t FrontHurtAction = 10;
constexpr int32_t BackHurtAction = 11;
constexpr int32_t RiderHurtActionA = 52;
constexpr int32_t RiderHurtActionB = 53;
constexpr int32_t RiderHurtSplit = 50;

Vec3 PositionOf(const Entity* who) {
    if (const auto* actor = dynamic_cast<const Actor*>(who)) return actor->GetNodePosition();
    if (const Vec3* p = who ? who->GetPosition() : nullptr) return *p;
    return {};
}

// The forward direction of a rotation: the image of (0, -1, 0).
Vec3 ForwardOf(const Quat& q) {
    return {-2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.x + q.z * q.z) - 1.0f,
            2.0f * (q.w * q.x - q.y * q.z)};
}

// The live projectile of the pool that delivers the hit; the damage only names it.
Projectile* Delivering(const Damage& damage) {
    return const_cast<Projectile*>(damage.sourceProjectile);
}

// A player's hit that was no headshot kill ends the row of headshots when the window runs out,
// unless a headshot kill comes within it.
void ScheduleHeadshotRowCheck(const Entity* attacker) {
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (!achievements || !Npc::IsPlayerSide(attacker)) return;
    achievements->plainKillPending = true;
    achievements->headshotWindowMs = AchievementManager::HeadshotWindowMs;
}

} // namespace

bool Npc::IsHitFromBehind(const Entity* attacker) const {
    const Vec3 own = GetNodePosition();
    const Vec3 from = PositionOf(attacker);
    Vec3 d{own.x - from.x, own.y - from.y, own.z - from.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero-length direction stays as it is.
    if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
    const Quat* r = GetRotation();
    const Vec3 forward = ForwardOf(r ? *r : Quat{});
    return d.x * forward.x + d.y * forward.y + d.z * forward.z > 0.0f;
}

void Npc::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    FireOnHit();
    // The AI character's part: a hit stops its movement unless it is shooting.
    if (moveAction != MoveActionShoot) {
        StopMoving();
        SetMoveAction(MoveActionStand);
    }
    const NPCDef* own = dynamic_cast<const NPCDef*>(definition);
    const bool bullet = damage.sourceProjectile != nullptr;
    bool friendFire = false;
    if (dynamic_cast<const Actor*>(attacker)) {
        const bool playerSide = IsPlayerSide(attacker);
        friendFire = (RelationTo(attacker) & RelationTable::FriendFire) != 0;
        if (!friendFire) {
            threat = attacker;
            perceptionWait = 0;
            AlertNearbyCharacters(AlertHit, bullet);
            if (playerSide) autoAimEnabled = isInvulnerable ? 0 : 1;
        } else if (playerSide) {
            hitByFriendlyPlayer = 1;
            autoAimEnabled = isInvulnerable ? 0 : 1;
        }
    }
    // A hurt racer boosts; its race hears who hit it.
    if (RaceDef* race = RaceDef::FindRaceOf(this)) {
        ai.OnDriverHurt();
        race->NotifyRacerHit(this, attacker);
    }
    bool reactionAllowed = IsRiding() || bullet || dying || dead;
    if (!reactionAllowed) reactionAllowed = !ReactToRammingCharacter(attacker);
    // The player's own hits and projectiles always count; a friend's other hits do not.
    const World* world = World::GetInstance();
    const bool byPlayer = attacker && world && attacker == world->GetPlayer();
    const bool counts = byPlayer || bullet || !friendFire;
    if (!counts) return;
    RememberHit(damage.hitId);
    if (health <= 0.0f) return;

    const bool headshot = !damage.DamagePerSecond && lastHitPart == 0 &&
                          (damage.headshotEnabled || (own && own->forceHeadshot));
    const bool back = !damage.DamagePerSecond && IsHitFromBehind(attacker);
    const float before = health;
    const int32_t part = lastHitPart;
    if (ApplyDamage(attacker, damage, true, weapon) == 1) {
        ReportKillByPlayer(attacker, weapon);
        OnKilled(attacker, damage, headshot, back, part, reactionAllowed);
        return;
    }
    ScheduleHeadshotRowCheck(attacker);
    if (IsStickyProjectileDamage(damage)) ImpaleByProjectile(Delivering(damage), false);
    const float lost = before - health;
    AddThreat(dynamic_cast<Actor*>(attacker), lost);
    LoseCourage(int32_t(lost));
    ReactToHurt(damage, lost, back, part, reactionAllowed);
}

void Npc::OnKilled(Entity* attacker, const Damage& damage, bool headshot, bool back, int32_t part,
                   bool reactionAllowed) {
    const NPCDef* own = dynamic_cast<const NPCDef*>(definition);
    killedByHeadshot = headshot;
    lastAttacker = attacker;
    // A racer leaves the race's lists, queued for destruction with its mount.
    if (RaceDef* race = RaceDef::FindRaceOf(this)) race->RemoveRacer(this, lastAttacker);
    if (IsPlayerSide(attacker)) GiveKillReward();
    if (headshot) {
        headIntact = 0;
        if (own) own->OnHeadShot(*this);
    } else {
        ScheduleHeadshotRowCheck(attacker);
    }
    if (IsStickyProjectileDamage(damage) && own && own->enableImpaler) {
        ImpaleByProjectile(Delivering(damage), true);
        return;
    }
    const ActorStateDef* deathState = nullptr;
    if (IsRiding()) {
        // The slump in the saddle that ends in the fall off the mount; a collection without it
        // gives its death state.
        int32_t index = SaddleDeathState();
        if (index < 0 && stateCollection) index = stateCollection->deathState;
        deathState = index >= 0 ? GetStateDef(index) : nullptr;
    } else {
        deathState = GetKillReaction(part, damage.sourceProjectile != nullptr, back);
    }
    if (deathState) {
        if (reactionAllowed) SetState(deathState->index, true);
        Die(DieBySequence);
    } else {
        Die(reactionAllowed ? DieByState : DieBySequence);
    }
}

bool Npc::WantsHurtReaction(float hurtFraction, float lost, float after, float maximum) {
    if (maximum <= 0.0f) return false;
    return hurtFraction <= lost / maximum || hurtFraction > after / maximum;
}

void Npc::ReactToHurt(const Damage& damage, float lost, bool back, int32_t part,
                      bool reactionAllowed) {
    const NPCDef* own = dynamic_cast<const NPCDef*>(definition);
    if (damage.DamagePerSecond || !own ||
        !WantsHurtReaction(own->hurtFraction, lost, health, maxHealth))
        return;
    // A character in cover that is not taking an aimed shot stays there.
    if (coverSource && GetMoveMode() == ModeCover && !aimedShot) return;
    ai.ReleaseCover();
    if (IsRiding()) {
        PlayAction(RandomInt(0, 100) < RiderHurtSplit ? RiderHurtActionA : RiderHurtActionB);
        return;
    }
    if (!reactionAllowed) return;
    const bool bullet = damage.sourceProjectile != nullptr;
    if (const ActorStateDef* s = GetHitReactionByHealth(part, bullet, back)) {
        SetState(s->index, true);
        return;
    }
    PlayAction(bullet ? BulletHurtAction : back ? BackHurtAction : FrontHurtAction);
}

void Npc::SetDeathStage(int32_t stage) {
    AICharacter::SetDeathStage(stage);
    if (stage == 1) LeaveCover();
}
