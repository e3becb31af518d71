// The visible side of the weapon handler: which weapon model hangs in the owner's hand and which
// on its body, the weapon models' own animations, and the player's weapon switch, which plays
// the character's holster and draw actions around the change of hands.
#include "fx/particles/ParticleEffect.h"
#include "game/characters/Actor.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/models/ModelInstance.h"

#include <algorithm>

namespace {

constexpr int32_t HolsteredAttackAction = 9;
constexpr int32_t ModelAnimCount = 5;
constexpr float BulletReturnShare = 0.7f;
constexpr float LockOnSpinBoost = 10.0f;
// Holster and draw actions by the owner's movement or cover type.
constexpr int32_t StandHolster = 13, StandDraw = 12;
constexpr int32_t WalkHolster = 15, WalkDraw = 14;
constexpr int32_t RunHolster = 17, RunDraw = 16;
constexpr int32_t CoverOneHolster = 19, CoverOneDraw = 18;
constexpr int32_t CoverHolster = 21, CoverDraw = 20;
constexpr int32_t DriveHolster = 61, DriveDraw = 62;
constexpr int32_t CoverTypeOne = 1;

// Built on the first call, so the pooled string is not created during static initialization.
const PooledString& HandDummy() {
    static const PooledString name("Weapon_Dummy");
    return name;
}
const PooledString& ToolDummy() {
    static const PooledString name("Tool_Dummy");
    return name;
}

SceneNode* Root(ModelInstance* model) {
    return model ? model->GetNode(0) : nullptr;
}

bool IsAttachedTo(ModelInstance* model, const SceneNode* node) {
    SceneNode* root = Root(model);
    return root && model->isAttached && root->GetAttachTarget() == node;
}

// The flag is cleared even when the model has no root node, so isAttached cannot stay set after a
// detach.
void Detach(ModelInstance* model) {
    if (!model) return;
    model->isAttached = 0;
    if (SceneNode* root = Root(model)) root->AttachTo(nullptr);
}

void DetachAndHide(ModelInstance* model) {
    if (!model) return;
    Detach(model);
    model->SetVisible(false);
}

// With a null node this detaches the model and clears the flag, yet still applies the visibility
// asked for.
void AttachShown(ModelInstance* model, SceneNode* node, bool visible) {
    if (!model) return;
    if (SceneNode* root = Root(model)) root->AttachTo(node);
    model->isAttached = node ? 1 : 0;
    model->SetVisible(visible);
}

void SetShown(ModelInstance* model, bool visible) {
    if (model) model->SetVisible(visible);
}

// Any index without a case gives the reload animation; PlayWeaponModelAnim checks the range before
// calling.
const PooledString& AnimationName(const WeaponDef& d, int32_t index) {
    switch (index) {
    case WeaponHandler::HolsterAnim:
        return d.holsterAnim;
    case WeaponHandler::DrawAnim:
        return d.drawAnim;
    case WeaponHandler::IdleAnim:
        return d.idleAnim;
    case WeaponHandler::AttackAnim:
        return d.attackAnim;
    default:
        return d.reloadAnim;
    }
}

bool HasFlag(const ActorStateDef* state, uint32_t flag) {
    return state && state->Has(flag);
}

} // namespace

bool WeaponHandler::IsOwnerVisible() const {
    return owner && (owner->GetFlags() & Entity::FlagHidden) == 0 && owner->IsAvailable();
}

// Only records the wish; UpdateSwitch carries it out in later steps. Skipping the holster starts
// in the waiting state, so no holster action is played. A second request replaces the index of the
// first.
void WeaponHandler::RequestWeaponSwitch(int32_t index, bool skipHolster) {
    requestedIndex = index;
    switchState = skipHolster ? SwitchHolstering : SwitchRequested;
}

// Ends a pending switch at once, without waiting for the owner's actions. A negative index means
// nothing is pending, and then only the state is reset.
void WeaponHandler::CompleteSwitch() {
    if (requestedIndex >= 0) {
        SelectWeapon(requestedIndex, false, false);
        requestedIndex = -1;
    }
    switchState = SwitchIdle;
}

// Asks UpdateSwitch for a holster action only if the owner's state lacks HoldsWeaponB. The call is
// counted even when the owner is no actor.
void WeaponHandler::BeginHolster() {
    ++holsterCalls;
    Actor* actor = GetActorOwner();
    if (!actor) return;
    if (current && current->definition) PlayIfNotNone(current->definition->holsterSound);
    if (!HasFlag(actor->currentState, ActorStateDef::HoldsWeaponB)) switchState = HolsterOnly;
}

// The counterpart of BeginHolster: HoldsWeaponA is tested, and DrawOnly makes UpdateSwitch play
// the draw action.
void WeaponHandler::BeginDraw() {
    ++drawCalls;
    Actor* actor = GetActorOwner();
    if (!actor) return;
    if (current && current->definition) PlayIfNotNone(current->definition->drawSound);
    if (!HasFlag(actor->currentState, ActorStateDef::HoldsWeaponA)) switchState = DrawOnly;
}

void WeaponHandler::PlayIfNotNone(const PooledString& label) {
    if (!IsNoSound(label)) PlayWeaponSound(label);
}

// Puts the old weapon away, binds the new one and takes it in hand unless the owner is holstered.
// An index without a slot changes nothing. Selecting the current index again is allowed and
// rebuilds the hand, which SetHolstered relies on.
void WeaponHandler::SelectWeapon(int32_t index, bool keepPrevious, bool playDraw) {
    WeaponInstance* next = GetSlot(index);
    if (!next) return;
    Actor* actor = GetActorOwner();
    PlayerController* controller = PlayerController::GetInstance();
    // A controller that steers somebody else is dropped, so this owner's change of weapon cannot
    // end another character's aim mode.
    if (controller && controller->GetControlledPlayer() != owner) controller = nullptr;
    bool wasAiming = false;
    if (actor && controller && current && current->definition && index != GetCurrentIndex()) {
        wasAiming = IsAiming();
        if (wasAiming) {
            if (IsOwnedByPlayer()) controller->zoomSliderLatched = false;
            controller->ExitAimMode(false);
        }
    }
    if (WeaponInstance* old = current) {
        const int32_t oldIndex = GetCurrentIndex();
        DetachAndHide(old->model);
        DetachAndHide(old->secondModel);
        SetShown(old->bulletModel, false);
        // Works on current, so it has to come before current is cleared below.
        SetEmitterHidden(true);
        // With keepPrevious the old weapon stays detached and hidden instead of going to its
        // holster, and previousIndex is left alone. Otherwise a change from slot 0 to slot 2
        // stores 0, while selecting slot 2 again keeps that 0.
        if (!keepPrevious) {
            HolsterWeapon(old);
            if (oldIndex != index) previousIndex = oldIndex;
        }
        old->handNode = nullptr;
        current = nullptr;
    }
    BindOwnerNodes(*next);
    current = next;
    current->handNode = FindOwnerDummy(HandDummy());
    if (current->model) {
        // The new weapon goes to its holster first. That is its final place if the owner is
        // holstered; otherwise the lines below move it on to the hand.
        HolsterWeapon(current);
        if (!holstered) {
            const bool visible = IsOwnerVisible();
            AttachShown(current->model, current->handNode, visible);
            SetEmitterHidden(!visible);
            AttachShown(current->secondModel, FindOwnerDummy(ToolDummy()), visible);
            SetShown(current->bulletModel, visible);
            // HolsterWeapon usually leaves the holster animation on the model, so the draw
            // animation follows. Without a holster dummy the index is untouched and may still be
            // DrawAnim, which is then not restarted.
            if (current->modelAnimIndex != DrawAnim)
                PlayWeaponModelAnim(current, DrawAnim, false, false, true, true);
        }
    }
    RefreshHandView();
    if (actor) {
        actor->ComputeWeaponDamage();
        // Aim mode comes back only when the new definition also fills an earlier slot; after
        // an ordinary switch the player takes aim again himself.
        if (wasAiming && FindSlot(current->definition) != index) controller->EnterAimMode();
    }
    if (playDraw) PlayWeaponModelAnim(current, DrawAnim, false, false, true, true);
}

// Copies the current weapon's data into the handler's own fields, so it must run after each change
// of current. Without a definition the presence flag, pointer and trail nodes are reset, but type
// and reload time keep their last values.
void WeaponHandler::RefreshHandView() {
    const WeaponDef* d = current ? current->definition : nullptr;
    hasWeapon = d != nullptr;
    currentWeapon = d;
    weaponTrailNodes[0] = current ? current->trailNode0 : nullptr;
    weaponTrailNodes[1] = current ? current->trailNode1 : nullptr;
    if (!d) return;
    weaponType = d->weaponType;
    customWeapon = d->customWeaponType;
    reloadTimeMs = float(current->ApplyReloadUpgrade(d->reloadTimeMs));
}

// The flag is set first because SelectWeapon reads it to decide between holster and hand.
// Selecting the current index again does not touch previousIndex.
void WeaponHandler::SetHolstered(bool holster) {
    holstered = holster;
    SetWeaponsHidden(!IsOwnerVisible());
    if (holster)
        HolsterWeapon(current);
    else if (current)
        SelectWeapon(GetCurrentIndex(), false, false);
}

// Keeps one weapon per dummy: when two slots name the same one, the weapon holstered last is shown
// and the other is detached and hidden.
void WeaponHandler::ClearHolsterDummy(SceneNode* node, const WeaponInstance* keep) {
    for (auto& other : slots) {
        if (other.get() == keep || !IsAttachedTo(other->model, node)) continue;
        DetachAndHide(other->model);
        DetachAndHide(other->secondModel);
        SetShown(other->bulletModel, false);
        if (other->effect) other->effect->active = 0;
    }
}

// A weapon whose definition or owner offers no holster dummy is hidden instead of hung on the
// body. The second model is hidden in both cases.
void WeaponHandler::HolsterWeapon(WeaponInstance* s) {
    if (!s) return;
    SceneNode* holster = s->definition ? FindOwnerDummy(s->definition->propWeaponDummy) : nullptr;
    if (!holster) {
        DetachAndHide(s->model);
        DetachAndHide(s->secondModel);
    } else {
        ClearHolsterDummy(holster, s);
        AttachShown(s->model, holster, IsOwnerVisible());
        DetachAndHide(s->secondModel);
        const auto* animated = dynamic_cast<const AnimatedModelInstance*>(s->model);
        const bool finished = animated && animated->player && animated->player->finished;
        // A holster animation that has run to its end is left in that pose; one still running, or
        // a different one, starts afresh.
        if (!(s->modelAnimIndex == HolsterAnim && finished))
            PlayWeaponModelAnim(s, HolsterAnim, false, false, true, true);
    }
    SetEmitterHidden(true);
}

// The current weapon's models follow the flag directly. Other weapons follow only while attached,
// otherwise showing the owner again would also reveal weapons that DetachAndHide took away. Their
// bullet model goes by the primary model's attachment.
void WeaponHandler::SetWeaponsHidden(bool hidden) {
    for (auto& s : slots) {
        if (s.get() == current) {
            SetShown(s->model, !hidden);
            SetShown(s->secondModel, !hidden);
            SetShown(s->bulletModel, !hidden);
            continue;
        }
        const bool primaryAttached = s->model && s->model->isAttached;
        if (primaryAttached) SetShown(s->model, !hidden);
        if (s->secondModel && s->secondModel->isAttached) SetShown(s->secondModel, !hidden);
        if (primaryAttached) SetShown(s->bulletModel, !hidden);
    }
    SetEmitterHidden(hidden);
}

void WeaponHandler::DetachAllModels() {
    for (auto& s : slots) {
        DetachAndHide(s->model);
        DetachAndHide(s->secondModel);
    }
}

void WeaponHandler::SetEmitterHidden(bool hide) {
    if (current && current->emitterNode && current->effect) current->effect->active = hide ? 0 : 1;
}

// Notes the call before playing, so it is recorded even when the other overload refuses the index.
void WeaponHandler::PlayWeaponModelAnim(int32_t index, bool loop) {
    weaponAnimCalls.push_back({index, loop});
    PlayWeaponModelAnim(current, index, loop, false, true, false);
}

// With both set, secondOnly has no effect and the two models play the same animation, but only the
// first is synchronized. The owner's animation speed is taken over so that weapon and character
// keep the same pace. modelAnimIndex is set even if no animation was found.
void WeaponHandler::PlayWeaponModelAnim(WeaponInstance* s, int32_t index, bool loop,
                                        bool secondOnly, bool both, bool sync) {
    if (!s || !s->definition || index < 0 || index >= ModelAnimCount) return;
    AnimationCache* cache = AnimationCache::GetInstance();
    Actor* actor = GetActorOwner();
    const AnimationPlayer* ownerPlayer = actor ? actor->GetAnimationPlayer() : nullptr;
    const float speed = ownerPlayer ? ownerPlayer->speed : 1.0f;
    auto play = [&](ModelInstance* model, bool withSync) {
        auto* m = dynamic_cast<AnimatedModelInstance*>(model);
        if (!m) return;
        AnimationSource* a =
            cache ? cache->GetAnimation(AnimationName(*s->definition, index)) : nullptr;
        if (!m->player || !m->player->finished) {
            // With no new animation to play, the model is first put at the end of the old one: a
            // range from 200 to 900 gives time 700. It then keeps that end pose once the animation
            // is taken away.
            if (!a && m->GetAnimation()) {
                m->SetTime(m->player ? m->player->rangeEnd - m->player->rangeStart : 0);
                m->EvaluatePose(true);
            }
            m->EnsurePlayer();
        }
        m->SetAnimation(a, 0, true);
        AnimationPlayer* player = m->EnsurePlayer();
        player->looping = loop;
        player->speed = speed;
        // Evaluates the pose at once, so a model that has just been attached shows the new
        // animation without waiting for the next advance.
        if (withSync) {
            m->SetTime(player->time);
            m->EvaluatePose(true);
        }
    };
    play(secondOnly && !both ? s->secondModel : s->model, sync);
    if (both) play(s->secondModel, false);
    s->modelAnimIndex = index;
}

// One running player is enough, either for the skeleton or for the material, since AdvanceTime is
// called for the whole model.
void WeaponHandler::AdvanceModel(ModelInstance* model, int32_t frameMs) {
    auto* m = dynamic_cast<AnimatedModelInstance*>(model);
    if (!m) return;
    if ((m->GetAnimation() && m->player && m->player->playing) ||
        (m->GetMaterialAnimation() && m->materialPlayer && m->materialPlayer->playing))
        m->AdvanceTime(frameMs);
}

// Needs a current weapon with a definition; UpdateWeapons tests both before the call.
void WeaponHandler::UpdateCurrentModels(int32_t frameMs) {
    WeaponInstance& s = *current;
    const WeaponDef& d = *s.definition;
    auto idleThenAdvance = [&](ModelInstance* model, bool secondOnly) {
        auto* m = dynamic_cast<AnimatedModelInstance*>(model);
        if (!m || !m->visible) return;
        const AnimationPlayer* player = m->player.get();
        // Idle starts only after a one-time animation has ended. It loops, so it is not started
        // again in every step. A holstered weapon is left in its holster pose.
        if (player && (!m->GetAnimation() || player->finished) && !player->looping && !holstered)
            PlayWeaponModelAnim(&s, IdleAnim, true, secondOnly, false, false);
        AdvanceModel(m, frameMs);
    };
    idleThenAdvance(s.model, false);
    idleThenAdvance(s.secondModel, true);
    if (ModelInstance* bullet = s.bulletModel) {
        if (bullet->visible) {
            AdvanceModel(bullet, frameMs);
            auto* m = dynamic_cast<AnimatedModelInstance*>(bullet);
            const Actor* actor = GetActorOwner();
            // A lock-on progress of 0.5 gives speed 6, full progress 11.
            if (d.enableLockOn && m && m->player && actor)
                m->player->speed = 1.0f + LockOnSpinBoost * actor->GetLockOnProgress();
        } else if (s.model && s.model->visible) {
            // The round shows again a while after a shot, or once the owner stops attacking.
            const int32_t period = s.ApplyRateUpgrade(d.primaryFirePeriodMs);
            const Actor* actor = GetActorOwner();
            const bool attacking = actor && HasFlag(actor->currentState, ActorStateDef::Attack);
            // With a period of 500 ms the round returns once more than 350 ms have passed. The
            // test for a period of 0 or less comes first, so there is no division by zero.
            if (period <= 0 || float(s.sinceShotMs) / float(period) > BulletReturnShare ||
                !attacking)
                bullet->SetVisible(true);
        }
    }
    if (s.effect && s.emitterNode) {
        // The matrix is refreshed before elements 12 to 14, its translation, are read, so the
        // effect follows the node's place in this step.
        s.emitterNode->RefreshWorldMatrix();
        const Matrix4& world = s.emitterNode->worldMatrix;
        s.effect->SetPosition(Vec3{world.m[12], world.m[13], world.m[14]});
        s.effect->SetRotation(s.emitterNode->GetWorldRotation());
    }
}

// Weapon models are animated and switches advanced only for a player. The actor test here also
// covers UpdateSwitch, which uses the actor without checking it again.
void WeaponHandler::UpdateWeapons(int32_t frameMs) {
    Actor* actor = GetActorOwner();
    if (!actor || actor->GetKind() != Actor::Kind::Player) return;
    if (current && current->definition) UpdateCurrentModels(frameMs);
    // Holstered weapons on the body advance too, so a holster animation can finish after its
    // weapon is no longer current.
    for (auto& s : slots)
        if (s.get() != current && s->model && s->model->visible) AdvanceModel(s->model, frameMs);
    UpdateSwitch();
}

// Gives -1 when the state has no matching action, which PlayOwnerAction ignores. In Navigation the
// first match of stand, walk and run wins.
int32_t WeaponHandler::SwitchAction(bool draw) const {
    const Actor* actor = GetActorOwner();
    const ActorStateDef* st = actor ? actor->currentState : nullptr;
    if (!st) return -1;
    switch (st->stateType) {
    case ActorStateDef::Navigation:
        if (actor->IsStandRequested()) return draw ? StandDraw : StandHolster;
        if (actor->IsWalkRequested()) return draw ? WalkDraw : WalkHolster;
        if (actor->IsRunRequested()) return draw ? RunDraw : RunHolster;
        return -1;
    case ActorStateDef::Cover:
        if (st->coverType == CoverTypeOne) return draw ? CoverOneDraw : CoverOneHolster;
        return draw ? CoverDraw : CoverHolster;
    case ActorStateDef::Drive:
        return draw ? DriveDraw : DriveHolster;
    default:
        return -1;
    }
}

// True when the movement asked for no longer fits the current state. UpdateSwitch then stops
// waiting for the action. An actor without a state mismatches on any request.
bool WeaponHandler::MovementMismatch() const {
    const Actor* actor = GetActorOwner();
    const ActorStateDef* st = actor ? actor->currentState : nullptr;
    if (!actor) return false;
    return (actor->IsStandRequested() && !HasFlag(st, ActorStateDef::ClassA)) ||
           (actor->IsWalkRequested() && !HasFlag(st, ActorStateDef::ClassB)) ||
           (actor->IsRunRequested() && !HasFlag(st, ActorStateDef::ClassC));
}

bool WeaponHandler::OwnerAnimationFinished() const {
    Actor* actor = GetActorOwner();
    const AnimationPlayer* player = actor ? actor->GetAnimationPlayer() : nullptr;
    return player && player->finished;
}

void WeaponHandler::PlayOwnerAction(int32_t action) {
    if (Actor* actor = GetActorOwner(); actor && action >= 0) actor->PlayAction(action);
}

// Normal path: SwitchRequested plays the holster action, SwitchHolstering waits, selects the new
// weapon and plays the draw action, and SwitchDrawing waits and clears the request. The comparison
// with HolsterOnly depends on the enum's order: HolsterOnly and DrawOnly, which need no index,
// must rank after the request states.
void WeaponHandler::UpdateSwitch() {
    if (switchState == SwitchIdle || (requestedIndex < 0 && switchState < HolsterOnly)) return;
    Actor* actor = GetActorOwner();
    const ActorStateDef* st = actor->currentState;
    const bool mismatch = MovementMismatch();
    const bool finished = OwnerAnimationFinished();
    // Read before any selection in this step, so the holster sound belongs to the old weapon and,
    // a step later, the draw sound to the new one.
    const WeaponDef* d = current ? current->definition : nullptr;
    auto markOwnerFinished = [&] {
        if (AnimationPlayer* player = actor->GetAnimationPlayer()) player->finished = true;
    };
    switch (switchState) {
    case SwitchRequested:
        // A weapon already holstered needs no holster action, so the switch goes straight to
        // selecting and drawing.
        if (!holstered) {
            switchState = SwitchHolstering;
            PlayOwnerAction(SwitchAction(false));
        } else {
            switchState = SwitchDrawing;
            SelectWeapon(requestedIndex, false, false);
            PlayOwnerAction(SwitchAction(true));
        }
        break;
    case SwitchHolstering:
        if (d) PlayIfNotNone(d->holsterSound);
        // Waits only while the action runs, the state still has the flag and the movement fits.
        // Losing any of the three lets the switch go on, so an interrupted action cannot block it.
        if (!finished && HasFlag(st, ActorStateDef::HoldsWeaponB) && !mismatch) break;
        switchState = SwitchDrawing;
        SelectWeapon(requestedIndex, false, false);
        PlayOwnerAction(SwitchAction(true));
        break;
    case SwitchDrawing:
        if (d) PlayIfNotNone(d->drawSound);
        if (!finished && HasFlag(st, ActorStateDef::HoldsWeaponA) && !mismatch) break;
        requestedIndex = -1;
        switchState = SwitchIdle;
        // Marks the cut action as over, so that OwnerAnimationFinished reports it as finished.
        if (mismatch) markOwnerFinished();
        break;
    case HolsterOnly:
    case DrawOnly: {
        const bool draw = switchState == DrawOnly;
        const uint32_t flag = draw ? ActorStateDef::HoldsWeaponA : ActorStateDef::HoldsWeaponB;
        // BeginHolster and BeginDraw enter here only when this flag was missing, so the wait
        // applies only if the owner has gained it since.
        if (!finished && HasFlag(st, flag) && !mismatch) break;
        requestedIndex = -1;
        switchState = SwitchIdle;
        // After a change of movement only an owner in cover plays the action. Otherwise it is
        // played unless the owner is in Navigation with HolsteredAttackAction, which is not
        // interrupted.
        if (mismatch) {
            markOwnerFinished();
            if (st && st->stateType == ActorStateDef::Cover) PlayOwnerAction(SwitchAction(draw));
        } else if (!(st && st->stateType == ActorStateDef::Navigation &&
                     st->action == HolsteredAttackAction)) {
            PlayOwnerAction(SwitchAction(draw));
        }
        break;
    }
    default:
        break;
    }
}
