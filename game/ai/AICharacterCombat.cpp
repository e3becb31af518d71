// The AI character's attacks: choosing the attack state, the bursts of fire on foot, from
// cover and riding, leaving the aiming pose, the side of cover to shoot from, and dodging the
// projectiles that come near.
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/AICharacterSteering.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/CoverSegment.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"

#include <algorithm>
#include <cmath>

using namespace ai_steering;

namespace {

// Controller events of the attack.
constexpr int32_t EventAim = 8;
constexpr int32_t EventEndAim = 9;
constexpr int32_t EventLeanLeft = 6;
constexpr int32_t EventLeanRight = 7;
constexpr int32_t EventPeekOut = 13;
constexpr int32_t EventFire = 26;
constexpr int32_t EventStopFiring = 27;
// Actions played when the burst starts and ends on foot.
constexpr int32_t ActionAimedShot = 6;
constexpr int32_t ActionFreeShot = 1;
// State flags: a reload pauses bursts (4), a shot is being fired (2).
constexpr uint32_t ReloadFlag = ActorStateDef::Reload;
constexpr uint32_t FiringFlag = ActorStateDef::Attack;
constexpr uint32_t HoldFlag = ActorStateDef::NotInterruptible;
// The state group of busy states, during which the shot runs on.
constexpr uint32_t BusyGroup = 0x20;
// Navigation actions of the running states, in which a burst runs out with the distance.
constexpr int32_t RunningAction = 18;
constexpr int32_t RunningActionAlt = 20;
// The pause after a burst or a reload, in ms.
constexpr int32_t BurstPauseMinMs = 500;
constexpr int32_t BurstPauseMaxMs = 1000;
// A burst shoots at the target until the character has run this much farther than its distance.
constexpr float ShootDistanceMargin = 5.0f;
// Cover side bits: the two lean-out sides and over the top.
constexpr uint8_t SideOne = 1;
constexpr uint8_t SideTwo = 2;
constexpr uint8_t OverTop = 4;
constexpr float OverTopCos = 0.6f;
constexpr float DodgeSideLimit = 0.5f;
constexpr float PositionEpsilon = 0.00005f;
constexpr float Percent = 100.0f;
// The body still turns while its rotation and the wanted one have a smaller dot product; the
// turning sound then fades out over this long.
constexpr float TurningDot = 0.998f;
constexpr int32_t TurnSoundFadeMs = 500;
// A crawler with a melee weapon leaps at a target this near (squared) on its own plane.
constexpr float CrawlerLeapReachSq = 9.0f;
// The render scene's forward axis when there is no scene.
constexpr Vec3 DefaultForwardAxis{0.0f, 1.0f, 0.0f};

const NPCDef* Def(const AICharacter& c) {
    return NpcDefinition(c);
}

bool IsFirearmType(int32_t type) {
    return type != 0 && type != 5 && type != 9 && type != 10;
}

bool StateHas(const AICharacter& c, uint32_t flag) {
    return c.currentState && c.currentState->Has(flag);
}

bool InCover(const AICharacter& c) {
    return c.coverSource && c.GetMoveMode() == Actor::ModeCover;
}

bool TargetGone(const AICharacter& c) {
    return !c.target || c.target->IsDead() || c.target->IsDying();
}

// The definition's turning sound loops while the body is still turning toward wanted, and fades
// out once it faces that way. Either sign of a quaternion is the same rotation.
void UpdateTurnSound(AICharacter& c, const Quat& wanted) {
    const NPCDef* def = Def(c);
    if (!def || def->turnSound.IsEmpty() || WeaponHandler::IsNoSound(def->turnSound)) return;
    const Quat& q = BodyRotation(c);
    const float dot = q.x * wanted.x + q.y * wanted.y + q.z * wanted.z + q.w * wanted.w;
    if (std::fabs(dot) < TurningDot)
        c.PlayWeaponSound(def->turnSound);
    else
        c.StopWeaponSound(def->turnSound, TurnSoundFadeMs);
}

// Turns the body by the definition's turn speed toward wanted.
void TurnToward(AICharacter& c, const Quat& wanted) {
    UpdateTurnSound(c, wanted);
    const NPCDef* def = Def(c);
    Quat q;
    QuaternionSlerp(q, BodyRotation(c), wanted, def ? def->TurnShare() : 1.0f);
    ApplyRotation(c, q);
}

void FaceTarget(AICharacter& c) {
    if (!c.target || Mount(c)) return;
    Vec3 d = Sub(*c.target->GetPosition(), *c.GetPosition());
    d.z = 0.0f;
    if (collision::LengthSquared(d) <= 0.0f) return;
    Vec3Normalize(d);
    TurnToward(c, LookAlong(d, WorldUp));
}

// Where a firearm's line of fire starts: its first muzzle, else its model's root node.
SceneNode* LineOfFireNode(const WeaponInstance* slot) {
    if (!slot) return nullptr;
    if (!slot->muzzleNodes.empty() && slot->muzzleNodes[0]) return slot->muzzleNodes[0];
    return slot->model ? slot->model->GetNode(0) : nullptr;
}

// Aims a firearm: turns the body so that the weapon's line of fire meets the target point. A
// crawler on its surface or a character without a firearm model only faces the target.
void AimWeaponAt(AICharacter& c) {
    if (!c.target || Mount(c)) return;
    const bool firearm = c.currentWeapon && IsFirearmType(c.currentWeapon->weaponType);
    SceneNode* node = firearm ? LineOfFireNode(c.GetCurrent()) : nullptr;
    if (!node || c.GetMoveMode() == Actor::ModeCrawl) {
        FaceTarget(c);
        return;
    }
    const float* m = node->worldMatrix.m;
    const Vec3 barrel{m[12], m[13], m[14]};
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 forward = scene ? scene->GetForwardAxis() : DefaultForwardAxis;
    const Vec3 direction = Rotate(node->GetWorldRotation(), forward);
    TurnToward(c, c.ComputeAimRotation(barrel, direction, c.targetPosition));
}

// Turns along the edge of the cover in use (the pose of a character that reloads in cover).
void TurnAlongCoverEdge(AICharacter& c) {
    const Vec3 edge = c.GetCoverEdgePoint();
    if (collision::LengthSquared(edge) > 0.0f) TurnToward(c, LookAlong(edge, c.upDir));
}

// The cover pose: at the cover point, looking along the edge in use.
void TakeCoverPose(AICharacter& c) {
    if (!c.coverPoint) return;
    c.coverPosition = c.coverPoint->position;
    const Vec3 edge = c.GetCoverEdgePoint();
    if (collision::LengthSquared(edge) > 0.0f) c.coverRotation = LookAlong(edge, c.upDir);
    c.SetTransform(c.coverPosition, c.coverRotation, c.GetScale());
}

// Leans out of cover by the point's side bits; true when a lean-out event was sent.
void LeanOut(AICharacter& c) {
    const uint8_t s = c.coverPoint ? c.coverPoint->flags : 0;
    int32_t side = s & (SideOne | SideTwo);
    if (side == (SideOne | SideTwo)) side = RandomInt(0, 100) < 50 ? SideOne : SideTwo;
    int32_t event = 0;
    if ((s & OverTop) && RandomInt(0, 100) < 50)
        event = EventAim;
    else if (side == SideOne)
        event = EventLeanRight;
    else if (side == SideTwo)
        event = EventLeanLeft;
    else if (s & OverTop)
        event = EventAim;
    if (event) c.TriggerControllerEvent(event);
}

} // namespace

int32_t AICharacter::DrawBurstSize() const {
    const WeaponDef* w = currentWeapon;
    const NPCDef* def = Def(*this);
    const int32_t lo = w ? (aimedShot ? w->aimShootBurstMin : w->freeShootBurstMin) : 0;
    const int32_t hi = w ? (aimedShot ? w->aimShootBurstMax : w->freeShootBurstMax) : 0;
    const float spread =
        def ? (aimedShot ? def->aimShootBurstRandom : def->freeShootBurstRandom) : 0.0f;
    const float extra = spread > 0.0f ? RandomFloat(0.0f, spread) : 0.0f;
    return int32_t(float(RandomInt(lo, hi)) + extra);
}

int32_t AICharacter::DrawBurstDelay() const {
    const NPCDef* def = Def(*this);
    if (!def) return 0;
    return aimedShot ? RandomInt(def->aimShootDelayMin, def->aimShootDelayMax)
                     : RandomInt(def->freeShootDelayMin, def->freeShootDelayMax);
}

int32_t AICharacter::PrepareAttack() {
    if (!target) return 0;
    if (currentState && currentState == attackState) return -1;
    if (!stateCollection) return 0;
    const WeaponDef* w = currentWeapon;
    const NPCDef* def = Def(*this);
    const int32_t roll = RandomInt(0, 100);
    aimedShot = w && IsFirearmType(w->weaponType) &&
                (w->forceAimShoot || ai_steering::Mount(*this) ||
                 float(roll) <= (def ? def->aimingChance : 0));
    if (InCover(*this)) {
        if (!controller) return 1;
        const int32_t remembered = stateIndex;
        if (!TriggerControllerEvent(aimedShot ? EventAim : EventFire)) return 1;
        attackState = currentState;
        // The cover's aiming and firing states hold on: only a forced change leaves them.
        const bool held = forceStateChange;
        forceStateChange = true;
        SetState(remembered, true);
        forceStateChange = held;
        return -1;
    }
    if (ai_steering::Mount(*this)) {
        const int32_t riding = stateCollection->ridingAttackState;
        attackState = riding >= 0 ? GetStateDef(riding) : nullptr;
        return attackState ? -1 : 1;
    }
    if (w && IsFirearmType(w->weaponType)) {
        const int32_t wanted =
            aimedShot ? stateCollection->aimedAttackState : stateCollection->freeAttackState;
        const int32_t resolved = wanted >= 0 ? ResolveState(wanted) : -1;
        const ActorStateDef* s = resolved >= 0 ? GetStateDef(resolved) : nullptr;
        if (!s) return 0;
        if (s == attackState) return -1;
        attackState = s;
        return 1;
    }
    if (!w) return 0;
    // A crawler within reach leaps at the target; the leap's state is the attack.
    if (GetMoveMode() == ModeCrawl &&
        collision::DistanceSquared(GetNodePosition(), ProjectToCharacterPlane(targetPosition)) <=
            CrawlerLeapReachSq) {
        const int32_t remembered = stateIndex;
        if (TryLeapFromSurface(true)) {
            attackRangeEntry = nullptr;
            attackState = currentState;
            SetState(remembered, true);
            return -1;
        }
    }
    // Melee on foot: each range band whose distances hold the target runs its timer.
    Vec3 d;
    float distance = 0.0f;
    DirectionTo(GetNodePosition(), targetPosition, d, distance);
    for (size_t i = 0; i < w->rangeSelectors.size() && i < meleeBandTimers.size(); ++i) {
        const AttackRangeEntry& band = w->rangeSelectors[i];
        if (distance < band.minRange || distance > band.maxRange) continue;
        meleeBandTimers[i] += int32_t(frameMs);
        if (meleeBandTimers[i] < band.timer) continue;
        meleeBandTimers[i] = 0;
        if (band.randStates.empty()) continue;
        const auto pick = size_t(RandomInt(0, int32_t(band.randStates.size())));
        const ActorStateDef* s = stateCollection->FindStateByName(band.randStates[pick].label);
        if (s) {
            attackState = s;
            attackRangeEntry = &band; // its damage is the swing's
            return -1;
        }
    }
    return 0;
}

bool AICharacter::EndAimedShot() {
    if (!aimedShot || StateHas(*this, HoldFlag)) return false;
    aimedShot = false;
    TriggerControllerEvent(EventEndAim);
    if (GetMoveMode() == ModeCover) {
        const Vec3& at = *GetPosition();
        const bool moved =
            collision::DistanceSquared(at, coverPosition) > PositionEpsilon * PositionEpsilon;
        const Quat& q = *GetRotation();
        const bool turned = q.x != coverRotation.x || q.y != coverRotation.y ||
                            q.z != coverRotation.z || q.w != coverRotation.w;
        if (moved || turned) SetTransform(moved ? coverPosition : at, coverRotation, GetScale());
    }
    return true;
}

int32_t AICharacter::GetCoverSide() {
    if (!coverPoint) return 0;
    Vec3 d = Sub(*GetPosition(), targetPosition);
    if (collision::LengthSquared(d) > 0.0f) Vec3Normalize(d);
    const uint8_t bits = coverPoint->flags & (SideOne | SideTwo | OverTop);
    if (bits & OverTop) {
        const float facing = coverPoint->normal ? Dot(d, *coverPoint->normal) : 0.0f;
        if (std::fabs(facing) > OverTopCos || !aimedShot) return OverTop;
    }
    const int32_t sides = bits & (SideOne | SideTwo);
    if (sides != (SideOne | SideTwo)) return sides;
    return Dot(d, Rotate(BodyRotation(*this), RightAxis)) > 0.0f ? SideOne : SideTwo;
}

void AICharacter::UpdateBurstFire() {
    if (StateHas(*this, ReloadFlag)) {
        burstStage = 4;
        burstTimerMs = RandomInt(BurstPauseMinMs, BurstPauseMaxMs);
    }
    switch (burstStage) {
    case 0:
        if (PrepareAttack() != -1) return;
        lineOfSightMs = 0;
        burstShotsLeft = DrawBurstSize();
        burstTimerMs = DrawBurstDelay();
        if (attackState) SetState(attackState->index, true);
        burstStage = 1;
        break;
    case 1:
        if (!StateHas(*this, HoldFlag)) burstStage = 2;
        break;
    case 2:
        burstTimerMs -= int32_t(frameMs);
        if (burstTimerMs <= 0) {
            burstStage = 3;
            TriggerControllerEvent(EventFire);
        }
        break;
    case 3:
        if (burstShotsLeft > 0 && StateHas(*this, FiringFlag)) return;
        TriggerControllerEvent(EventStopFiring);
        burstStage = 4;
        burstTimerMs = RandomInt(BurstPauseMinMs, BurstPauseMaxMs);
        break;
    default:
        burstTimerMs -= int32_t(frameMs);
        if (burstTimerMs <= 0) burstStage = 0;
        break;
    }
}

bool AICharacter::StartRefusedShot(bool riding) {
    // A cover state already firing has taken the burst. The saddle's attack state fires by
    // itself and is over before a long delay runs out: the refused fire event sets it again.
    if (!riding) return StateHas(*this, FiringFlag);
    if (!attackState) return false;
    SetState(attackState->index, true);
    return currentState == attackState;
}

void AICharacter::UpdateShoot() {
    const bool cover = InCover(*this);
    const bool riding = ai_steering::Mount(*this) != nullptr;
    if (moveActionStep == 0) shootStep = 0;
    switch (shootStep) {
    case 0: {
        lineOfSightMs = 0;
        burstShotsLeft = DrawBurstSize();
        burstTimerMs = DrawBurstDelay();
        const float distance =
            target ? std::sqrt(collision::DistanceSquared(*GetPosition(), *target->GetPosition()))
                   : 0.0f;
        shootDistanceLeft = distance + ShootDistanceMargin;
        shootStep = 3;
        const NPCDef* def = Def(*this);
        if (cover) {
            const bool peeks = def && float(RandomInt(0, 100)) < def->peekingChance;
            peekTimerMs = peeks ? RandomInt(def->peekingMin, def->peekingMax) : 0;
            shootStep = 1;
            if (peekTimerMs > 0) LeanOut(*this);
            TakeCoverPose(*this);
        } else if (riding) {
            if (attackState) SetState(attackState->index, true);
            shootStep = 2;
        } else {
            PlayAction(aimedShot ? ActionAimedShot : ActionFreeShot);
        }
        break;
    }
    case 1:
        peekTimerMs -= int32_t(frameMs);
        if (peekTimerMs < 1) {
            shootStep = 3;
            TriggerControllerEvent(EventPeekOut);
            if (aimedShot) {
                TriggerControllerEvent(EventAim);
                shootStep = 2;
            }
        }
        break;
    case 2:
        if (!StateHas(*this, HoldFlag)) shootStep = 3;
        break;
    case 3:
        burstTimerMs -= int32_t(frameMs);
        if (burstTimerMs < 1) {
            shootStep = 4;
            if (cover || riding) {
                if (!TriggerControllerEvent(EventFire) && !StartRefusedShot(riding)) {
                    // Not ready for the shot yet (a cover entry or a hit still playing, a gun
                    // still being drawn): the shot is tried again at the next step.
                    shootStep = 3;
                    burstTimerMs = 0;
                }
            } else if (attackState) {
                SetState(attackState->index, true);
                previousAttackState = attackState;
                attackState = nullptr;
            }
        }
        if (!cover)
            FaceTarget(*this);
        else if (aimedShot)
            AimWeaponAt(*this);
        break;
    default: {
        const int32_t action = currentState ? currentState->action : 0;
        if (action == RunningAction || action == RunningActionAlt) {
            shootDistanceLeft -= std::sqrt(collision::LengthSquared(pendingMotion.displacement));
            if (shootDistanceLeft <= 0.0f) TriggerControllerEvent(EventStopFiring);
        }
        if (burstShotsLeft < 1) {
            if (cover) {
                if (TriggerControllerEvent(EventStopFiring)) TakeCoverPose(*this);
            } else if (riding) {
                TriggerControllerEvent(EventStopFiring);
            } else {
                PlayAction(aimedShot ? ActionAimedShot : ActionFreeShot);
            }
        } else if (!cover && currentWeapon && !WeaponDef::IsMeleeType(currentWeapon->weaponType)) {
            FaceTarget(*this);
        } else if (cover) {
            if (StateHas(*this, ReloadFlag))
                TurnAlongCoverEdge(*this);
            else
                AimWeaponAt(*this);
        }
        break;
    }
    }
    const bool busyState = currentState && IsStateInGroups(BusyGroup);
    if (shootStep < 4 || busyState) {
        if (TargetGone(*this)) moveActionDone = true;
    } else {
        if ((cover && aimedShot) || riding) EndAimedShot();
        moveActionDone = true;
    }
    if (GetMoveMode() == ModeHover) busyMs = 0;
}

bool AICharacter::FindIncomingProjectile(float& side) {
    ProjectilePool* pool = ProjectilePool::GetInstance();
    const Projectile* p = pool ? pool->FindNearest(this) : nullptr;
    if (!p) return false;
    const NPCDef* def = Def(*this);
    const float vital = def ? def->vitalRadius : 0.0f;
    // The squared distance is compared with the radius itself, as the dodging was tuned.
    if (!(collision::DistanceSquared(p->position, *GetPosition()) < vital)) return false;
    const float right =
        Dot(Sub(p->position, *GetPosition()), Rotate(BodyRotation(*this), RightAxis));
    if (right > 0.0f)
        side += 1.0f;
    else if (right < 0.0f)
        side -= 1.0f;
    return true;
}

bool AICharacter::ShouldDodge() {
    if (pauseMs > 0 || GetMoveMode() == ModeCover || !target) return false;
    if (RandomFloat(0.0f, Percent) > dodgeChance) return false;
    float side = 0.0f;
    return FindIncomingProjectile(side);
}

bool AICharacter::UpdateDodge() {
    if (moveActionStep == 0) {
        dodgeSide = 0.0f;
        if (!FindIncomingProjectile(dodgeSide)) {
            SetMoveAction(MoveStand);
            return false;
        }
        const ActorStateCollection* s = stateCollection;
        int32_t state = -1;
        auto pick = [](int32_t first, int32_t second) { return first >= 0 ? first : second; };
        if (s && GetMoveMode() != ModeHover) {
            if (dodgeSide > DodgeSideLimit)
                state = pick(s->rollRightState, s->strafeRightState);
            else if (dodgeSide < -DodgeSideLimit)
                state = pick(s->rollLeftState, s->strafeLeftState);
            else
                state = pick(s->rollBackState, s->walkBackState);
        }
        dodgeState = state >= 0 ? ResolveState(state) : -1;
        if (dodgeState < 0) {
            SetMoveAction(MoveStand);
            return false;
        }
        SetState(dodgeState, true);
        return true;
    }
    const AnimationPlayer* player = GetAnimationPlayer();
    if (stateIndex != dodgeState || (player && !player->playing)) moveActionDone = true;
    return true;
}
