// The area hit over the receiver registry: the kick's shove and the explosion's splash.
#include "game/combat/AreaHit.h"

#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/quests/AchievementManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionMath.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundManager.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace collision;

namespace {

// A position that moved less than this on every axis stays.
constexpr float SnapTolerance = 0.00005f;
constexpr float PlayerLeapPeak = 1.0f;
// The forward direction before rotation, also taken as the facing when there is no attacker or it
// has no rotation.
const Vec3 LocalForward{0.0f, -1.0f, 0.0f};

// The per-hit fields a hit writes into a damage, restored when the area hit is done.
struct SavedHitFields {
    // A null damage is allowed, since a kick has neither an area nor a burn damage; the destructor
    // then restores nothing.
    explicit SavedHitFields(Damage* d)
        : damage(d), hitFactor(d ? d->hitFactor : 1.0f),
          attackerFactor(d ? d->attackerFactor : 1.0f), durationMs(d ? d->durationMs : 0),
          hitId(d ? d->hitId : -1) {}
    ~SavedHitFields() {
        if (!damage) return;
        damage->hitFactor = hitFactor;
        damage->attackerFactor = attackerFactor;
        damage->durationMs = durationMs;
        damage->hitId = hitId;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    SavedHitFields(const SavedHitFields&) = delete;
    SavedHitFields& operator=(const SavedHitFields&) = delete;

    Damage* damage;
    float hitFactor;
    float attackerFactor;
    int32_t durationMs;
    int32_t hitId;
};

bool IsAlive(const Actor& a) {
    return !a.IsDying() && !a.IsDead();
}

Vec3 FacingOf(const Entity* attacker) {
    const Quat* rotation = attacker ? attacker->GetRotation() : nullptr;
    return rotation ? Rotate(*rotation, LocalForward) : LocalForward;
}

bool Passes(const DamageReceiver& receiver, const Entity& o, const AreaHit& hit) {
    if (!o.IsEnabled() || (o.GetFlags() & Entity::FlagHidden) != 0 || !o.IsAvailable() ||
        &o == hit.excluded)
        return false;
    if (!receiver.CanBeHitBy(hit.hitId)) return false;
    const auto* actor = dynamic_cast<const Actor*>(&o);
    if (actor && actor->GetKind() == Actor::Kind::Npc) {
        const auto* def = dynamic_cast<const NPCDef*>(actor->GetDefinition());
        // This gate stands before the split into kick and blast, so an NPC whose definition lacks
        // enableExplosion cannot be kicked either.
        if (!def || !def->enableExplosion) return false;
        // The life check covers NPCs only; a dying player or an object gets past it without force.
        if (!hit.force && !IsAlive(*actor)) return false;
    }
    return true;
}

// What the hit breaks off: cover, and the ride.
void BreakOff(Actor& o) {
    if (auto* player = dynamic_cast<Player*>(&o)) {
        player->ExitCover(false);
        // Through the controller, so the view and the HUD leave the ride too.
        if (player->IsRiding()) player->DismountAndReset();
    } else if (auto* npc = dynamic_cast<Npc*>(&o)) {
        npc->ai.ReleaseCover();
        const World* world = World::GetInstance();
        GroupManager* groups = world ? world->GetGroupManager() : nullptr;
        // It is the mount that leaves the group, not the rider, and only while the NPC is riding.
        if (auto* mount = dynamic_cast<Actor*>(npc->ridden); mount && groups && npc->IsRiding())
            groups->RemoveMember(*mount);
    }
}

void SnapToModelRoot(Actor& o) {
    AnimatedModelInstance* model = o.GetModel();
    SceneNode* root = model ? model->GetNode(0) : nullptr;
    const Vec3* position = o.GetPosition();
    if (!root || !position) return;
    // The matrix has to be current before its translation is read, or the character would be set
    // to where its root was earlier.
    root->RefreshWorldMatrix();
    const Vec3 at{root->worldMatrix.m[12], root->worldMatrix.m[13], root->worldMatrix.m[14]};
    if (std::fabs(at.x - position->x) <= SnapTolerance &&
        std::fabs(at.y - position->y) <= SnapTolerance &&
        std::fabs(at.z - position->z) <= SnapTolerance)
        return;
    o.SetTransform(at, *o.GetRotation(), o.GetScale());
    o.PropagateTransform();
}

// A character at the centre has no direction to turn to: it keeps its rotation.
void TurnAlong(Actor& o, const Vec3& direction) {
    if (direction.x == 0.0f && direction.y == 0.0f) return;
    Quat rotation;
    QuaternionLookRotation(rotation, direction, o.upDir);
    const Quat* now = o.GetRotation();
    // An unchanged rotation is left alone, so the transform is not set for nothing.
    if (!now || (now->x == rotation.x && now->y == rotation.y && now->z == rotation.z &&
                 now->w == rotation.w))
        return;
    o.SetTransform(*o.GetPosition(), rotation, o.GetScale());
}

// The damages of one receiver; the per-hit fields are written before each.
void ApplyDamages(Entity& o, const AreaHit& hit, float falloff) {
    auto* handler = dynamic_cast<WorldObject*>(&o);
    if (!handler) return;
    // The splash is scaled by the falloff and has no duration. The same Damage object serves each
    // receiver in turn, so these fields must be written again before every call.
    hit.areaDamage->hitFactor = falloff;
    hit.areaDamage->attackerFactor = hit.attackerFactor;
    hit.areaDamage->durationMs = 0;
    hit.areaDamage->hitId = hit.hitId;
    handler->OnDamage(hit.attacker, *hit.areaDamage, hit.weapon);
    const auto* actor = dynamic_cast<const Actor*>(&o);
    // The player takes the splash but returns here before the burn.
    if (!hit.burnDamage || (actor && actor->GetKind() == Actor::Kind::Player)) return;
    // The burn is not weakened by distance: a receiver at falloff 0.36 takes 0.36 of the splash
    // factor but the full burn factor.
    hit.burnDamage->hitFactor = 1.0f;
    hit.burnDamage->attackerFactor = hit.attackerFactor;
    hit.burnDamage->durationMs = hit.burnMs;
    hit.burnDamage->hitId = hit.hitId;
    handler->OnDamage(hit.attacker, *hit.burnDamage, hit.weapon);
}

void Kick(Entity& o) {
    static const PooledString kickSound("evt_foley_kick_impact");
    auto* object = dynamic_cast<WorldObject*>(&o);
    if (!object) return;
    if (SoundManager* sounds = SoundManager::GetInstance()) {
        const auto* actor = dynamic_cast<const Actor*>(&o);
        const Vec3* position = o.GetPosition();
        sounds->PlaySound(kickSound,
                          actor      ? actor->GetNodePosition()
                          : position ? *position
                                     : Vec3{},
                          0);
    }
    // A kick carries no Damage, so the object is told through this call instead of OnDamage.
    object->OnWeaponHit();
}

// The shove or the flinch of a character that the hit reached.
void React(Actor& o, const AreaHit& hit, float falloff) {
    const bool kick = hit.areaDamage == nullptr;
    const Vec3& at = o.GetNodePosition();
    // The direction lies flat, so the turn does not tilt the character. A blast points it away
    // from the centre, a kick toward it: with the kick centre at (0, -0.7) and an NPC at (0,
    // -1.5), the result is (0, 1), back toward a kicker at the origin.
    Vec3 dir = kick ? Vec3{hit.centre.x - at.x, hit.centre.y - at.y, 0.0f}
                    : Vec3{at.x - hit.centre.x, at.y - hit.centre.y, 0.0f};
    Vec3Normalize(dir);
    // A kick knocks down whatever the falloff. For a blast with a threshold of 0.5, falloff 0.64
    // knocks back and 0.36 only makes a living character flinch, turned to face the centre. A dead
    // one is moved by the knock but never flinches.
    if (kick || falloff > hit.knockThreshold) {
        TurnAlong(o, dir);
        if (o.GetKind() == Actor::Kind::Player)
            o.StartLeap(dir, 0.0f, PlayerLeapPeak, AreaHit::KnockMs);
        else
            o.ApplyKnockback(hit.centre, hit.knockHeight, hit.knockHeight * 0.5f, hit.radius,
                             AreaHit::KnockMs);
        o.PlayAction(AreaHit::KnockedAction);
    } else if (IsAlive(o)) {
        TurnAlong(o, Scale(dir, -1.0f));
        o.PlayAction(AreaHit::FlinchAction);
    }
}

} // namespace

// Each receiver passes the filters and the range test, then takes damage or the kick, and
// characters go on to the reaction. The order matters: life is read on both sides of the damage to
// count kills, and the reaction sees the state that the damage left.
int32_t ApplyAreaHit(const AreaHit& hit) {
    // A hit without a radius reaches nothing (and would divide by zero in the falloff).
    if (!(hit.radius > 0.0f)) return 0;
    const float r2 = hit.radius * hit.radius;
    const Vec3 facing = FacingOf(hit.attacker);
    // A blast without a weapon does no damage but still knocks characters about and sets them
    // burning. That is why the kick branch below asks for a missing areaDamage and not just for
    // the lack of damage.
    const bool damaging = hit.areaDamage && hit.weapon;
    // Both snapshots are taken before the first write, so even one Damage passed as both area and
    // burn damage gets its own values back on return.
    const SavedHitFields savedArea(hit.areaDamage);
    const SavedHitFields savedBurn(hit.burnDamage);
    int32_t kills = 0;
    int32_t result = 0;
    // A copy: damage handlers may kill, disable or despawn receivers.
    const std::vector<DamageReceiver*> receivers = DamageReceiver::receivers.Items();
    for (DamageReceiver* receiver : receivers) {
        // A pointer in the copy may belong to a receiver that an earlier hit destroyed. Only its
        // address is compared with the live list here, and it must not be dereferenced before it
        // is found. Receivers added during the loop are not visited.
        if (std::find(DamageReceiver::receivers.Items().begin(),
                      DamageReceiver::receivers.Items().end(),
                      receiver) == DamageReceiver::receivers.Items().end())
            continue;
        Entity* o = receiver->owner;
        if (!o || !Passes(*receiver, *o, hit)) continue;
        auto* actor = dynamic_cast<Actor*>(o);
        if (!hit.areaDamage) {
            // A kick reaches NPCs alone; objects and the player drop out here.
            auto* npc = dynamic_cast<Npc*>(o);
            if (!npc || npc->GetKind() != Actor::Kind::Npc ||
                !npc->CanBeBashedFrom(hit.centre, facing))
                continue;
        }
        const float d2 = DistanceSquared(receiver->boundCentre, hit.centre);
        if (d2 > r2) continue;
        // Falls with the squared distance: at 3 units in a radius of 5 it is 1 - 9/25 = 0.64, at 4
        // units 0.36. A receiver exactly on the edge is still hit, with falloff 0.
        const float falloff = 1.0f - std::min(d2 / r2, 1.0f);
        // Taken before the damage, so that a character already dying or dead, which force lets
        // through, is not counted as a kill.
        const bool aliveBefore = actor && IsAlive(*actor);
        if (damaging)
            ApplyDamages(*o, hit, falloff);
        else if (!hit.areaDamage)
            Kick(*o);
        // Objects are finished after the damage; cover, snapping and knock-back concern characters
        // only.
        if (!actor) {
            result = 1;
            continue;
        }
        if (aliveBefore && !IsAlive(*actor)) ++kills;
        BreakOff(*actor);
        // Comes before the reaction, whose turn sets the transform at the entity's current
        // position: without the snap the character would be turned at the spot its animation has
        // already left.
        SnapToModelRoot(*actor);
        React(*actor, hit, falloff);
        // Starts for the player as well, although the burn damage passes him by, and does not
        // depend on burnDamage being set.
        if (hit.areaDamage) actor->burnEffect.Start(AreaHit::BurningMs);
        result = 1;
    }
    const auto* attacker = dynamic_cast<const Actor*>(hit.attacker);
    // The comparison is strict, so five kills in one call are the least that count, and only with
    // a player as attacker.
    if (attacker && attacker->GetKind() == Actor::Kind::Player && kills > AreaHit::MultiKillCount)
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->Unlock(AreaHit::MultiKillAchievement);
    return result;
}

int32_t ApplyKick(Entity* kicker) {
    const auto* actor = dynamic_cast<const Actor*>(kicker);
    const Vec3* position = kicker ? kicker->GetPosition() : nullptr;
    if (!position) return 0;
    const Vec3 from = actor ? actor->GetNodePosition() : *position;
    AreaHit kick;
    // With the centre 0.7 ahead and a radius of 2, the sphere reaches 2.7 units in front of the
    // kicker and 1.3 behind; the facing handed to CanBeBashedFrom has to sort out the NPCs within
    // it.
    kick.centre = Add(from, Scale(FacingOf(kicker), AreaHit::KickDistance));
    kick.radius = AreaHit::KickRadius;
    kick.knockHeight = AreaHit::KickHeight;
    kick.attacker = kicker;
    // The kicker stands inside its own sphere and is therefore left out by name. The damage fields
    // stay null, which makes this a kick.
    kick.excluded = kicker;
    return ApplyAreaHit(kick);
}
