// The character's death, its coming back to life, and the expected damage of its weapon that
// the player's threat marker shows.
#include "game/ai/Npc.h"

#include "engine/core/Random.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/projectileDef.h"
#include "game/objects/MapRoutes.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/RenderScene.h"
#include "world/World.h"

#include <cmath>

namespace {

// The death ride of a body hit elsewhere than in the head lasts [1000, 3000) ms.
constexpr int32_t DeathRideMinMs = 1000;
constexpr int32_t DeathRideEndMs = 3000;
// The fall off the mount of a rider killed in the saddle, and the timed event that starts it.
constexpr int32_t SaddleFallAction = 43;
constexpr int32_t SaddleFallEvent = 42;
// The laser's weapon type.
constexpr int32_t LaserWeapon = 8;
// Shots per second from a delay in milliseconds.
constexpr float MsPerSecond = 999.99994f;
constexpr float PercentToFraction = 0.01f;
// A dead crawler or hoverer whose up vector points less upward than this drops off its surface.
constexpr float UprightUp = 0.3f;
constexpr float MoveEpsilon = 0.00005f;

// The amount of one hit of the damage with factor as its attacker factor; the damage itself
// keeps its own factor, so shots fired later are not scaled again.
float AmountOf(const Damage* d, float factor) {
    if (!d) return 0.0f;
    return d->hitFactor * factor *
           (d->Piercing + d->Kinetic + d->Energy + d->Warp + d->Blast + d->Heat + d->Frost);
}

} // namespace

void Npc::Die(int32_t kind) {
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->RemoveIcon(this);
    RemoveAttachedEffect();
    const bool questLoot = HasQuestItem();
    looted = questLoot ? 0 : 1;
    lootGiven = 0;
    if (coverSource) LeaveCover();
    ai.OnDeath();
    if (auto* mount = dynamic_cast<Vehicle*>(ridden)) {
        mount->SetGait(0.0f);
        mount->throttle = 0.0f;
    }
    aiEnabled = false;
    // A corpse with quest loot stays a target until the loot is taken.
    if (!questLoot) UnregisterAimTarget();
    AICharacter::Die(kind);
    FireOnKill();
    if (const Vec3* at = GetPosition()) DropAt(*at, false);
    if (GetMoveMode() == ModeCrawl || GetMoveMode() == ModeHover) DropFromSurface();
    shadowHidden = true;
    deathRideTimerMs = lastHitPart != 0 ? RandomInt(DeathRideMinMs, DeathRideEndMs) : 0;
    StopSounds();
}

bool Npc::UpdateDeathInSaddle() {
    if (!currentState || currentState->stateType != ActorStateDef::Drive) return false;
    if (currentState->action == SaddleDeathAction) {
        deathRideTimerMs -= int32_t(accumulatedMs);
        if (deathRideTimerMs < 0) TriggerControllerEvent(SaddleFallEvent);
    } else if (currentState->action == SaddleFallAction) {
        const AnimationPlayer* player = GetAnimationPlayer();
        auto* mount = dynamic_cast<Actor*>(ridden);
        if (!player || !player->finished || !mount) return false;
        const World* world = World::GetInstance();
        if (GroupManager* groups = world ? world->GetGroupManager() : nullptr)
            groups->RemoveMember(*mount);
        // A rider of no convoy is free, and the convoys let a free rider keep his seat: the
        // fallen body leaves the saddle all the same and lies beside the mount.
        if (IsRiding()) OnDismounted();
        return true;
    }
    return false;
}

Vec3 Npc::FallPoint(const Vec3& p, const Vec3& up) {
    if (up.z >= UprightUp) return p;
    // Upside down it falls clear of the ceiling; on a wall it slides off and down a little.
    if (up.z < 0.0f) return {p.x + 2.0f * up.x, p.y + 2.0f * up.y, p.z + 2.0f * up.z};
    return {p.x + 0.5f * up.x, p.y + 0.5f * up.y, p.z - 0.5f + 0.5f * up.z};
}

void Npc::DropFromSurface() {
    const Vec3* at = GetPosition();
    const Quat* r = GetRotation();
    if (!at) return;
    const Quat q = r ? *r : Quat{};
    const Vec3 up{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                  1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    const Vec3 to = FallPoint(*at, up);
    SetMoveMode(ModeGround);
    if (std::fabs(to.x - at->x) > MoveEpsilon || std::fabs(to.y - at->y) > MoveEpsilon ||
        std::fabs(to.z - at->z) > MoveEpsilon)
        SetTransform(to, q, GetScale());
    if (capsuleBody) PlaceCapsule(capsuleBody.get(), to, q);
    ResetMotion();
    // The next movement runs its ground pass from here.
    needsGroundSnap = 1;
}

void Npc::Revive() {
    if (!headIntact) {
        headIntact = 1;
        // Nothing may keep pointing into the model that goes: the projectiles stuck in it and
        // the hit parts, which hold its nodes.
        RemoveStuckProjectiles();
        parts.clear();
        lastHitPart = -1;
        RebuildModel();
    }
    AICharacter::Revive();
    aiEnabled = true;
    UnregisterAimTarget();
    RegisterAimTarget();
    insideTrigger = 0;
    insideTrigger2 = 0;
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    autoAimEnabled = own && own->enableAutoAim ? 1 : 0;
}

void Npc::RebuildModel() {
    if (AnimatedModelInstance* m = GetModel()) {
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(m);
        if (aimController) m->SetController(nullptr);
    }
    DestroyModel();
    if (definition) definition->ApplyToCharacter(*this);
    AnimatedModelInstance* m = GetModel();
    if (!m) return;
    // Posed by the character's own draw pass, which refreshes the hierarchy after each pose.
    m->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->AddRenderable(m);
    SetupAimTarget(this);
    if (const auto* own = dynamic_cast<const NPCDef*>(definition)) LoadHitParts(own->bodyParts);
    if (aimController) {
        aimController = std::make_shared<BoneAimController>(this);
        m->SetController(aimController);
    }
}

void Npc::OnMountKilled() {
    auto* mount = dynamic_cast<Vehicle*>(ridden);
    World* world = World::GetInstance();
    GroupManager* groups = world ? world->GetGroupManager() : nullptr;
    if (mount && groups) groups->RemoveMember(*mount);
}

int32_t Npc::GetLootAmmoType() {
    return currentWeapon ? currentWeapon->ammoType : LootList::GetLootAmmoType();
}

void Npc::ComputeWeaponDamage() {
    weaponDamage = 0.0f;
    const WeaponDef* w = currentWeapon;
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    if (!w || !own) return;
    const float factor = own->GetDamageMultiplier();
    const float extra = w->extraDamage[0];
    if (w->weaponType == LaserWeapon) {
        weaponDamage = AmountOf(w->laserDamage.get(), factor);
        return;
    }
    const bool strike = WeaponDef::IsMeleeType(w->weaponType);
    if (strike && !w->rangeSelectors.empty()) {
        float sum = 0.0f;
        for (const AttackRangeEntry& entry : w->rangeSelectors) {
            const Damage* r = entry.damage ? entry.damage.get() : w->damage.get();
            sum += AmountOf(r, factor) * extra;
        }
        weaponDamage = sum / float(w->rangeSelectors.size());
        return;
    }
    const float c = float(int32_t(own->aimingChance)) * PercentToFraction;
    // Each term is the shortest plus half the longest, by integer division.
    const float delay = c * float(own->aimShootDelayMin + own->aimShootDelayMax / 2) +
                        (1.0f - c) * float(own->freeShootDelayMin + own->freeShootDelayMax / 2);
    // No delay between shots gives no expected damage rather than an infinite rate.
    if (delay <= 0.0f) return;
    const float burst = c * float(w->aimShootBurstMin + w->aimShootBurstMax / 2) +
                        (1.0f - c) * float(w->freeShootBurstMin + w->freeShootBurstMax / 2);
    const float rate = MsPerSecond / delay * burst;
    if (strike) {
        weaponDamage = rate * AmountOf(w->damage.get(), factor) * extra;
        return;
    }
    const projectileDef* p = w->primaryProjectile;
    if (!p) return;
    weaponDamage =
        rate * (float(w->primaryBulletNumber) * extra * AmountOf(p->damage.get(), factor) +
                AmountOf(p->splashDamage.get(), factor));
}
