// The player's auto-aim: the nearest target to the camera ray beyond the player, kept while it
// stays as near as the last one, and only when the line of sight reaches it.
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AimScreen.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"

#include <cmath>

using namespace collision;

namespace {

constexpr float MeleeRange = 10.0f;
// Replaces the user's factor and narrows the search instead of ending it: a target of the least
// size 0.25 must then lie within 0.05 units of the ray.
constexpr float AssistOffScale = 0.1f;
constexpr float RidingScale = 2.0f;
// Compared with squared distances, so it stands for about 1000 units.
constexpr float NoBound = 999999.0f;
// A bashable NPC this near (squared) counts as an enemy in reach.
constexpr float EnemyNearSquared = 4.0f;
// How far beside the target point the line-of-sight rays aim.
constexpr float SightOffset = 0.1f;

bool IsLiveCharacter(const Actor& actor) {
    return !actor.IsDying() && !actor.IsDead();
}

bool IsAimable(const Entity& owner) {
    return (owner.GetFlags() & Entity::FlagHidden) == 0 && owner.IsAvailable() && owner.IsEnabled();
}

bool IsBashableNpcNear(const Actor& self, const Entity& owner) {
    const auto* npc = dynamic_cast<const Actor*>(&owner);
    if (!npc || npc->GetKind() != Actor::Kind::Npc || !IsLiveCharacter(*npc)) return false;
    const auto* def = dynamic_cast<const NPCDef*>(npc->GetDefinition());
    if (!def || !def->enableBashing || !IsAimable(owner) || !npc->IsAutoAimTarget() ||
        npc->IsRiding())
        return false;
    return DistanceSquared(npc->GetNodePosition(), self.GetNodePosition()) <= EnemyNearSquared;
}

// True when a line-of-sight ray from the camera meets something before the point.
bool SightBlocked(CollisionWorld& world, const Vec3& from, const Vec3& to, bool& decided) {
    // Both objects outlive the call, so the filters are reset and the origin, direction, length
    // and radius written again before each sweep. The function must not be entered twice at once.
    static CollisionQuery query;
    static CollisionResult result;
    const Vec3 d = Sub(to, from);
    const float length = std::sqrt(LengthSquared(d));
    if (!(length > 0.0f)) return false;
    query.ResetFilters();
    query.origin = from;
    query.direction = Scale(d, 1.0f / length);
    query.length = length;
    query.radius = 1.0f;
    if (!world.SweepTest(query, result)) return false;
    // Tells a sweep that met something from one that met nothing; both can return false, but only
    // the first settles the question for the caller.
    decided = true;
    return DistanceSquared(result.point, from) < length * length;
}

bool InLineOfSight(const AimTarget& target) {
    const CameraNode* camera = aim_screen::ActiveCamera();
    CollisionWorld* world = CollisionWorld::GetInstance();
    // Without a camera or a collision world nothing can be tested, and the target counts as
    // visible.
    if (!camera || !world) return true;
    const Vec3 c = camera->GetWorldPosition();
    const Vec3 up = camera->GetWorldUp();
    const Vec3 right = camera->GetWorldRight();
    const Vec3 offsets[3] = {Scale(up, -1.0f), right, Scale(right, -1.0f)};
    const Vec3 p = target.GetTargetPoint();
    // The first ray that meets something decides: if the one below the point meets nothing and the
    // one to the right stops at 3 of 8 units, the target is hidden and the left ray is not cast.
    // Three rays without a hit mean a clear view.
    for (const Vec3& o : offsets) {
        bool decided = false;
        const bool blocked = SightBlocked(*world, c, Add(p, Scale(o, SightOffset)), decided);
        if (decided) return !blocked;
    }
    return true;
}

} // namespace

AimTarget* FindAutoAimTarget(const Actor& actor, bool* enemyNear) {
    float range = MeleeRange;
    const WeaponInstance* weapon = actor.GetCurrent();
    const WeaponDef* def = weapon ? weapon->definition : nullptr;
    // The laser and a firearm without a primary projectile search as a melee weapon does.
    if (def && !WeaponDef::IsMeleeType(def->weaponType) && def->primaryProjectile)
        range = def->primaryProjectile->travelDistance;
    float sx = 0.0f, sy = 0.0f;
    if (!aim_screen::AutoAimCentre(sx, sy)) {
        // The ray search, which otherwise clears the flag, is not reached on this path.
        if (enemyNear) *enemyNear = false;
        return nullptr;
    }
    return FindAimTargetOnRay(actor, sx, sy, range, enemyNear);
}

AimTarget* FindAimTargetOnRay(const Actor& actor, float screenX, float screenY, float range,
                              bool* enemyNear) {
    if (enemyNear) *enemyNear = false;
    const CameraNode* camera = aim_screen::ActiveCamera();
    if (!camera) return nullptr;
    Vec3 ray[2];
    camera->ScreenPointToRay(ray, screenX, screenY);
    Vec3 u = Sub(ray[1], ray[0]);
    const float rayLength = std::sqrt(LengthSquared(u));
    if (!(rayLength > 0.0f)) return nullptr;
    u = Scale(u, 1.0f / rayLength);
    // Projects the actor onto the camera ray and starts one unit beyond it, so that targets
    // between the camera and the actor lie behind the start and fail the near-ray test. An actor 4
    // units along the ray gives a segment from 5 to 15 with the melee range.
    const float along = std::clamp(Dot(Sub(actor.GetNodePosition(), ray[0]), u), 0.0f, rayLength);
    const Vec3 s0 = Add(Add(ray[0], Scale(u, along)), u);
    const Vec3 s1 = Add(s0, Scale(u, range));

    const AimTarget::AimAssist assist = AimTarget::GetAimAssist();
    const float scale = (assist.on ? assist.factor : AssistOffScale) *
                        (aim_screen::PlayerRides() ? RidingScale : 1.0f);

    const PlayerController* pc = PlayerController::GetInstance();
    const AimTarget* last = pc ? dynamic_cast<const AimTarget*>(pc->autoAimTarget) : nullptr;
    float best = NoBound;
    float bound = NoBound;
    // The last target sets the distances to beat. Its near-ray result is ignored, since best is
    // written even when it now lies too far from the ray; if it lies at or behind the start, best
    // keeps NoBound while bound is still set.
    if (last) {
        last->IsNearRay(s0, s1, best, scale);
        bound = DistanceSquared(last->GetTargetPoint(), s0);
    }
    AimTarget* result = nullptr;
    for (AimTarget* t : AimTarget::aimTargets.Items()) {
        const Entity* owner = t->GetAimOwner();
        if (!owner || owner == &actor) continue;
        const auto* character = dynamic_cast<const Actor*>(owner);
        float perp = 0.0f;
        const bool candidate =
            IsAimable(*owner) && t->IsNearRay(s0, s1, perp, scale) &&
            (!character || (character->IsAutoAimTarget() && IsLiveCharacter(*character)));
        // A new target must be no farther from the ray and no farther from the start than the best
        // so far. With a last target at squared distances 0.04 and 25, one at 0.01 and 36 is
        // refused. Equality has to pass, or the last target could not match its own values and be
        // kept.
        if (candidate && perp <= best) {
            const float d2 = DistanceSquared(t->GetTargetPoint(), s0);
            if (d2 <= bound && (t == last || d2 * 0.5f < bound)) {
                result = t;
                best = perp;
                bound = d2;
            }
        }
        // Checked for every owner but the actor, whether or not it was a candidate, so an NPC
        // beside or behind the ray still counts. Ending the loop early on a result would miss
        // some.
        if (enemyNear && !*enemyNear && IsBashableNpcNear(actor, *owner)) *enemyNear = true;
    }
    // Only the winner is tested: if it is hidden, the search returns null and does not fall back
    // to the next best. At this point bound is the winner's squared distance, and a target exactly
    // at the start skips the test.
    if (result && std::sqrt(bound) > 0.0f && !InLineOfSight(*result)) return nullptr;
    return result;
}
