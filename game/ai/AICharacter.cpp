/*
 * Sets up an AI character, advances it each movement step and adapts the Actor hooks to its
 * behaviour state. InitAi comes first and gives the controller its home, properties and courage.
 * UpdateAi then runs perception, behaviour and the timers in that order. The overrides mostly call
 * Actor first and then adjust the outcome by the controller's state or the move action, so
 * movement, collision and climbing follow what the AI is doing.
 */
#include "game/ai/AICharacter.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "engine/core/Transform.h"
#include "engine/core/WritableStream.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "scene/collision/CollisionQuery.h"
#include "world/LevelScene.h"

#include <algorithm>

namespace {

// The probe filter of a character that walks through everything.
constexpr uint32_t PassThroughProbeFilter = 0x1001;
// The drive actions that take the body out of the AI's hands.
constexpr int32_t FirstHandsOffDriveAction = 44;
constexpr int32_t LastHandsOffDriveAction = 46;
// The follow slot of the AI's own entry points.
constexpr int32_t NoFollowSlot = -1;

// Null when the definition is missing or of another kind, so callers test the result.
const NPCDef* NpcDefinitionOf(const Actor& actor) {
    return dynamic_cast<const NPCDef*>(actor.GetDefinition());
}

} // namespace

bool IsCharacterAvailable(const Entity* entity) {
    return entity && (entity->GetFlags() & Entity::FlagHidden) == 0 && entity->IsAvailable();
}

void AICharacter::InitAi(const CharacterDef* given) {
    // Must run first: the definition, transform and maxHealth are read below.
    InitFromDefinition(given);
    const NPCDef* own = NpcDefinitionOf(*this);
    idleKind = own ? own->idleAi : 0;
    // The state machine's set-up made the character's controller.
    const Transform* t = GetTransform();
    homePosition = t ? t->position : Vec3{};
    homeRotation = t ? t->rotation : Quat{};
    activationRange = DefaultActivationRange;
    if (GetPropertyCount() > 0) {
        static const PooledString rangeKey("ActivationRange"), patrolKey("PatrolPathProcNPC"),
            idleKey("CantReturnIdleAi");
        if (HasProperty(rangeKey)) GetFloatProperty(rangeKey, activationRange);
        uint32_t patrolId = 0;
        if (HasProperty(patrolKey) && GetLinkProperty(patrolKey, patrolId)) {
            LevelScene* scene = LevelScene::GetCurrent();
            // A link that can't be resolved, or no current scene, leaves no patrol path.
            patrolPath = scene ? scene->entities.FindById(patrolId) : nullptr;
        }
        if (HasProperty(idleKey)) GetIntProperty(idleKey, cantReturnIdle);
    }
    ai.Init(this);
    seesPlayer = false;
    courage = maxCourage = maxHealth;
    courageRecoveryRate = 0.0f;
    dodgeChance = DefaultDodgeChance;
    detourActive = false;
    currentPathNode = nullptr;
}

void AICharacter::FinishInit() {
    Actor::FinishInit();
    // The timers are shared by all melee weapons, so the largest selector count decides: weapons
    // with 2 and 3 ranges give 3 timers, all starting at 0. Empty slots and other weapon types are
    // passed over.
    int32_t bands = 0;
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        const WeaponInstance* slot = GetSlot(i);
        const WeaponDef* weapon = slot ? slot->definition : nullptr;
        if (weapon && WeaponDef::IsMeleeType(weapon->weaponType))
            bands = std::max(bands, weapon->rangeSelectorCount);
    }
    if (bands > 0) meleeBandTimers.assign(size_t(bands), 0);
}

void AICharacter::UpdateAi() {
    if (!globalAiEnabled || !aiEnabled || dead || IsClipDriven()) return;
    // Perception goes before the behaviour update, so the controller decides on what is seen now.
    UpdatePerception();
    ai.Update();
    // The rate may be negative: courage then drains, and is not held at 0 here.
    courage = std::min(maxCourage, courage + maxCourage * courageRecoveryRate * frameSeconds);
    // Whole milliseconds only: a frame of 16.7 ms counts as 16 in the timers below.
    const int32_t stepMs = int32_t(frameMs);
    courageWindowMs -= stepMs;
    // With no target the last copied position and rotation stay in place.
    if (target) {
        targetPosition = target->GetNodePosition();
        targetRotation = target->GetNodeRotation();
    }
    // A threat may be any entity: actors give their node's place, others their transform, and one
    // without a transform counts as being at the origin.
    if (const auto* source = dynamic_cast<const Actor*>(threat)) {
        threatPosition = source->GetNodePosition();
        threatRotation = source->GetNodeRotation();
    } else if (threat) {
        const Transform* t = threat->GetTransform();
        threatPosition = t ? t->position : Vec3{};
        threatRotation = t ? t->rotation : Quat{};
    }
    pauseMs -= stepMs;
    // Tested below 0, not at 0: a pause of 40 ms in steps of 16 goes 24, 8, -8 and ends on the
    // third step. With no pause running the timer drops below 0 again at each step of 1 ms or
    // more, which keeps the stuck score and blocked flag cleared.
    if (pauseMs < 0) {
        stuckScore = 0;
        blocked = false;
        pauseMs = 0;
    }
    if (detourMs > 0) detourMs -= stepMs;
    if (detourActive) {
        const Vec3& at = GetNodePosition();
        const float dx = detourPoint.x - at.x, dy = detourPoint.y - at.y, dz = detourPoint.z - at.z;
        // The detour ends when its time is up or within 1 unit of its point; the squared distance
        // is enough, since 1 squared is 1. The saved radius and flag then restore the move to the
        // original goal.
        if (detourMs <= 0 || dx * dx + dy * dy + dz * dz < 1.0f) {
            detourActive = false;
            MoveTo(goalPoint, savedRadius, savedMoveFlag, goalOffset, false);
        }
    }
}

void AICharacter::ResetAi() {
    const NPCDef* own = NpcDefinitionOf(*this);
    // Taken from the definition again, which drops a driver role gained since; without an NPC
    // definition it is false.
    isDriver = own && own->driverAi != 0;
    ai.Reset();
}

void AICharacter::FollowEntity(Entity* entity) {
    ai.SetFollowTarget(entity, NoFollowSlot);
}

void AICharacter::StartDriving(Entity* vehicle) {
    ai.StartDriving(vehicle);
}

int AICharacter::Save(WritableStream& stream) {
    // Load reads this byte before the actor's record, so the order here must match.
    const uint8_t enabled = aiEnabled ? 1 : 0;
    stream.Write(&enabled, sizeof enabled);
    return Actor::Save(stream);
}

bool AICharacter::Load(Stream& stream) {
    uint8_t enabled = 0;
    {
        // The inner scope ends this reader before Actor::Load takes over the stream. A failed read
        // returns with aiEnabled unchanged.
        DataReader in(stream, "AI character save record");
        if (!in.U8(enabled)) return false;
    }
    aiEnabled = enabled != 0;
    return Actor::Load(stream);
}

const PooledString* AICharacter::GetTypeName() const {
    // Static, so the returned pointer stays valid after the call.
    static const PooledString none;
    return &none;
}

void AICharacter::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* weapon) {
    Actor::OnDamage(attacker, damage, weapon);
    // A shooting character keeps its move action, so a hit does not break off its shooting.
    if (moveAction == MoveActionShoot) return;
    StopMoving();
    SetMoveAction(MoveActionStand);
}

int32_t AICharacter::SetState(int32_t index, bool force) {
    const int32_t result = Actor::SetState(index, force);
    // A result of 0 counts as no new state, so the current movement and attack state are left
    // alone.
    const ActorStateDef* s = result ? currentState : nullptr;
    if (!s) return result;
    const bool handsOff =
        s->stateType == ActorStateDef::Uncontrolled || s->stateType == ActorStateDef::Hurt ||
        (s->stateType == ActorStateDef::Drive && s->action >= FirstHandsOffDriveAction &&
         s->action <= LastHandsOffDriveAction) ||
        (s->flags & (ActorStateDef::HoldsWeaponA | ActorStateDef::HoldsWeaponB)) != 0;
    if (handsOff) {
        SetMoveAction(MoveActionInterrupted);
        // The attack state is dropped with the move, so that it does not outlive the interruption.
        attackState = nullptr;
    }
    return result;
}

void AICharacter::PrepareCollisionProbe() {
    Actor::PrepareCollisionProbe();
    // Set after the actor's own preparation so that this filter is the one that stays. The
    // condition matches IgnoresCollisionWith; changing only one would make the probe and the
    // collision answer disagree.
    if (dead || dying || ai.state == AiStateRoute) probeQuery->flagFilter = PassThroughProbeFilter;
}

bool AICharacter::IgnoresCollisionWith(uint32_t objectCollisionFlags) const {
    if (dead || dying || ai.state == AiStateRoute) return true;
    return Actor::IgnoresCollisionWith(objectCollisionFlags);
}

bool AICharacter::IsSolidForCharacters() const {
    if (GetMoveMode() == ModeCrawl && ai.state == AiStateRoute) return false;
    return Actor::IsSolidForCharacters();
}

bool AICharacter::IsInCombat() const {
    return ai.state == AiStateDanger || ai.state == AiStateRoute;
}

bool AICharacter::TryClimbObstacle(const Vec3& to, const Vec3& from) {
    // The danger kind is tested whatever the AI state is, so fear or terror forbids climbing
    // outside the danger state too.
    if (ai.state == AiStateIdle || ai.dangerKind == DangerKindFear ||
        ai.dangerKind == DangerKindTerror)
        return false;
    return Actor::TryClimbObstacle(to, from);
}

void AICharacter::SetVisibleWithEffect(bool visible) {
    Actor::SetVisibleWithEffect(visible);
    if (EffectManager* effects = EffectManager::GetInstance(); effects && attachedEffect)
        effects->SetVisible(attachedEffect, visible);
}

void AICharacter::SyncAttackAnimSpeed() {
    WeaponHandler::SyncAttackAnimSpeed();
    // Having no current weapon also counts as loud; only a melee weapon makes the alert quiet.
    const bool loud = !(currentWeapon && WeaponDef::IsMeleeType(currentWeapon->weaponType));
    AlertNearbyCharacters(AlertAttack, loud);
}
