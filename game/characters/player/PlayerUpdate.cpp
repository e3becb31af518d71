// The player's per-step update: its own animation step, the aim point, locomotion, firing, the
// combat and energy timers, what the head and spine aim at, the fallback to the default weapon
// and a death while riding.
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/characters/player/PlayerAimPoint.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/RaceDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Inventory.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "sound/SoundManager.h"

namespace {

// These numbers count only together with a state kind: idle, stand-up and camera heading are
// tested against Navigation, the step-out range against Cover, ride-and-shoot against Drive.
// SaddleDeathEvent is a controller event, not an action.
constexpr int32_t IdleAction = 0;
// The cover step-out poses: uninterruptible, yet turned by the cover locomotion.
constexpr int32_t StepOutFirstAction = 20;
constexpr int32_t StepOutLastAction = 24;
constexpr int32_t StandUpAction = 9;
constexpr int32_t CameraHeadingAction = 22;
constexpr int32_t RideShootAction = 49;
constexpr int32_t SaddleDeathEvent = 42;

// Where the head looks at a target: a character's aim point (its chest), else the position of
// anything else; the point at the origin without one.
Vec3 TargetPointOf(const Entity* target) {
    if (const auto* aimed = dynamic_cast<const AimTarget*>(target)) return aimed->GetTargetPoint();
    const Vec3* p = target ? target->GetPosition() : nullptr;
    return p ? *p : Vec3{};
}

} // namespace

bool Player::IsMeleeOrNone(int32_t weaponType) {
    return WeaponDef::IsMeleeType(weaponType);
}

// A slot without a definition counts like no slot at all, so callers can test the type without
// checking for null.
int32_t Player::HeldWeaponType() const {
    const WeaponInstance* slot = GetCurrent();
    return slot && slot->definition ? slot->definition->weaponType : NoWeaponType;
}

// The order matters: the animation steps first, so that the state code sees whether it ended in
// this step; then come aim, weapons and movement, and after the actor's own update the timers and
// checks that read the resulting state.
void Player::Update(uint32_t elapsedMs) {
    const int32_t ms = int32_t(elapsedMs);
    Entity::Update(elapsedMs);
    if (frameHooks.addPlayTime) frameHooks.addPlayTime(float(elapsedMs));
    PublishPosition();
    Trigger::MarkReferencePoint(*this);
    ApplyMaterialSet(daySeen);

    // The model's own per-frame update is off: the player steps its animation here.
    AnimatedModelInstance* m = GetModel();
    if (m) {
        const AnimationPlayer* primary = m->player.get();
        const AnimationPlayer* material = m->materialPlayer.get();
        // Either the model's or the material's animation is enough to need the step, but time
        // advances once for both; two calls would run them at double speed.
        if ((m->GetAnimation() && primary && primary->playing) ||
            (m->GetMaterialAnimation() && material && material->playing))
            m->AdvanceTime(ms);
    }
    // Taken after the time step and kept for the whole update: AfterAnimationStep gets it below
    // and FinishDeathWhileRiding reads it last. Without a model it is false.
    animFinished = m && m->player && m->player->finished;

    const ActorStateDef* s = currentState;
    const bool stepOut =
        InStateActions(s, ActorStateDef::Cover, StepOutFirstAction, StepOutLastAction);
    if (s && s->Has(ActorStateDef::NotInterruptible) && !stepOut &&
        !IsStateAction(s, ActorStateDef::Navigation, StandUpAction)) {
        // The state's animation leads: no weapon step and no locomotion this frame.
        UpdateAimPoint();
        ReadMovementInput();
        AfterAnimationStep(animFinished);
    } else {
        UpdateAimPoint();
        UpdateWeapons(ms);
        ReadMovementInput();
        if (IsRiding())
            HoldPlaceOnMount();
        else
            UpdateMovement(ms);
    }
    // Counts time since the last ride; OnMounted sets it back to 0.
    if (!IsRiding()) onFootMs += ms;

    Actor::Update(elapsedMs);
    UpdateIdleSound(ms);
    UpdateFire();
    UpdateShadow();
    UpdateBounds();
    UpdateCombatTimer();
    RefillEnergy();
    UpdateAimController();
    UpdateWeaponFallback();
    FinishDeathWhileRiding();
}

void Player::ReadMovementInput() {
    PlayerController* pc = PlayerController::GetInstance();
    // Without a controller both strength and direction become zero, so input from an earlier step
    // cannot linger.
    inputStrength = pc ? pc->GetPadSpeed(true) : 0.0f;
    inputDirection = Vec3{};
    if (pc) pc->GetPadDirection(inputDirection);
}

void Player::UpdateIdleSound(int32_t ms) {
    if (!IsStateAction(currentState, ActorStateDef::Navigation, IdleAction)) {
        // Leaving idle restarts the wait but keeps the delay already drawn; a new one is drawn
        // only when the wait runs out. With a delay of 6000 ms, a timer at 5990 and a step of 33,
        // the timer reaches 6023 and the sound is due.
        idleSoundTimerMs = 0;
        return;
    }
    idleSoundTimerMs += ms;
    if (idleSoundTimerMs < idleSoundDelayMs) return;
    const PlayerDef* def = GetPlayerDef();
    idleSoundDelayMs = def ? RandomInt(def->minIdleSoundTime, def->maxIdleSoundTime) : 0;
    idleSoundTimerMs = 0;
    // A definition without an idle sound plays none, rather than asking for a nameless one.
    if (SoundManager* sounds = SoundManager::GetInstance();
        sounds && def && *def->idleSound.c_str() != '\0')
        sounds->PlaySound(def->idleSound, GetNodePosition(), 0);
}

// Outside an attack, or during a race, nothing is fired and only the cover pose is settled: it
// follows the camera for a rider who aims, except in the ride-and-shoot action, and is -1
// otherwise. In an attack the pose is settled by weapon and move mode before TryFire.
void Player::UpdateFire() {
    const ActorStateDef* s = currentState;
    if (!s || !s->Has(ActorStateDef::Attack) || RaceDef::raceRunning) {
        if (IsAiming() && IsRiding() && !IsStateAction(s, ActorStateDef::Drive, RideShootAction))
            UpdateCoverPoseFromCamera();
        else
            coverPose = -1;
        return;
    }
    bool shieldMount = false;
    if (IsMeleeOrNone(HeldWeaponType())) {
        // Only a melee or empty-handed attack from the saddle needs the mount shielded; this
        // branch leaves the cover pose as it was.
        shieldMount = IsRiding();
    } else if (GetMoveMode() == ModeCover) {
        coverPose = -1;
    } else {
        UpdateCoverPoseFromCamera();
    }
    const PlayerController* pc = PlayerController::GetInstance();
    const bool aimHeld = pc && pc->IsAiming();
    // While aim is held the locked target counts, even if it is null; the auto-aim target is used
    // only without aim.
    Entity* target = pc ? (aimHeld ? pc->lockTarget : pc->autoAimTarget) : nullptr;

    // The shot must not hit the player's own mount.
    auto* mount = shieldMount ? dynamic_cast<DamageReceiver*>(ridden) : nullptr;
    const int32_t id = mount ? GetHitId() : -1;
    const bool shielded = mount && id >= 0 && id < DamageReceiver::HitIdCount;
    // Marks the mount as already hit under the player's hit id for the length of TryFire.
    // ForgetHit must follow on every path, also when the fire zone hook holds the shot back, or
    // the mark would outlast this attack.
    if (shielded) mount->RememberHit(id);
    if (!frameHooks.fireZoneTouched || !frameHooks.fireZoneTouched())
        TryFire(currentState, dynamic_cast<AimTarget*>(target), aimHeld);
    if (shielded) mount->ForgetHit(id);
}

void Player::UpdateCombatTimer() {
    if (!inCombat || (currentState && currentState->Has(ActorStateDef::Attack)) || IsAiming())
        return;
    // Attacking or aiming pauses the countdown without resetting it. The step is cut to whole
    // milliseconds first, so 16.7 takes off 16.
    combatTimerMs -= int32_t(frameMs);
    if (combatTimerMs > 0) return;
    inCombat = false;
    combatTimerMs = 0;
}

void Player::RefillEnergy() {
    // At full energy the refill timer stands still and goes on from its old value once energy is
    // spent.
    if (energy >= maxEnergy) return;
    energyRefillMs = int32_t(float(energyRefillMs) - frameMs);
    if (energyRefillMs > 0) return;
    // The overshoot is dropped and a step gives at most one point: with 10 ms left and a 40 ms
    // step, energy rises by one and a whole period starts again.
    energyRefillMs = EnergyRefillPeriodMs;
    energy = std::min(energy + 1, maxEnergy);
}

// Checked in order of priority: first what forbids aiming control, then shooting, then what keeps
// the body busy; looking around is what remains.
int32_t Player::ChooseAimMode() const {
    const ActorStateDef* s = currentState;
    if ((cinematicHold && cinematicHold() != 0) || IsClipDriven() ||
        IsStateAction(s, ActorStateDef::Navigation, CameraHeadingAction))
        return BoneAimController::ModeOff;
    // IsAiming only reads the controller; the handler's hook is not const.
    const bool aimingNow = const_cast<Player*>(this)->IsAiming();
    const bool inCover = coverSource && GetMoveMode() == ModeCover;
    const bool ranged = !IsMeleeOrNone(HeldWeaponType());
    const bool attacking = s && s->Has(ActorStateDef::Attack);
    const bool riding = IsRiding();
    // On foot an attack state or aiming is enough, but a rider must be aiming. A rider attacking
    // with a ranged weapon without aiming therefore falls through to the tests below, and looks
    // unless one of them applies.
    const bool shooting = !inCover && ranged && (riding ? aimingNow : (attacking || aimingNow));
    if (shooting) return BoneAimController::ModeAim;
    const bool busy =
        inCover || (!riding && aimingNow) ||
        (s && !s->directionalRightAnimation.IsEmpty() && !s->directionalLeftAnimation.IsEmpty()) ||
        (attacking && !ranged) || reloadInCoverPending || (s && s->Has(ActorStateDef::Reload));
    return busy ? BoneAimController::ModeOff : BoneAimController::ModeLook;
}

void Player::UpdateAimController() {
    if (!aimController) return;
    // The aim point from this step's UpdateAimPoint is the default; an auto-aim target replaces it
    // only while the player is not aiming.
    Vec3 target = aimPoint;
    const PlayerController* pc = PlayerController::GetInstance();
    if (pc && pc->autoAimTarget && !IsAiming())
        target = player_aim::PushLookPointOut(GetNodePosition(), TargetPointOf(pc->autoAimTarget));
    aimController->SetMode(ChooseAimMode());
    aimController->target = target;
}

// Counts only the rounds in the inventory, not those loaded in the weapon, so the dry test also
// checks the slot's rounds. No inventory, weapon or entry means none.
bool Player::HasAmmunitionFor(const WeaponDef* weapon) {
    Inventory* inventory = Inventory::GetInstance();
    const Inventory::Entry* entry =
        inventory && weapon ? inventory->FindAmmoEntry(weapon->ammoType) : nullptr;
    return entry && entry->owned > 0;
}

void Player::UpdateWeaponFallback() {
    const PlayerDef* def = GetPlayerDef();
    const WeaponDef* fallback = def ? def->defaultWeapon : nullptr;
    const WeaponInstance* slot = GetCurrent();
    const WeaponDef* held = slot ? slot->definition : nullptr;
    // Only weapons that fire ammunition run dry; a melee weapon has none to run out of.
    const bool dry =
        held && !IsMeleeOrNone(held->weaponType) && !HasAmmunitionFor(held) && slot->rounds <= 0;
    if (dry && held != fallback) {
        const int32_t fallbackSlot = fallback ? FindSlot(fallback) : -1;
        // The default weapon is not carried, so the dry one stays in hand.
        if (fallbackSlot < 0) return;
        // A switch already on its way is left to finish: asking again would restart it.
        if (GetSwitchState() != SwitchIdle && GetRequestedIndex() == fallbackSlot) return;
        const int32_t own = FindSlot(held);
        // Remembers the dry weapon's slot so that the code below can switch back; the common save
        // record keeps it too.
        returnWeaponSlot = own >= 0 ? own : 0;
        RequestWeaponSwitch(fallbackSlot, false);
        return;
    }
    if (returnWeaponSlot < 0) return;
    const WeaponInstance* back = GetSlot(returnWeaponSlot);
    // The way back opens when the inventory again owns ammunition for the remembered weapon. Until
    // then the slot stays noted and is tried again each step.
    if (!back || !HasAmmunitionFor(back->definition)) return;
    RequestWeaponSwitch(returnWeaponSlot, false);
    // Cleared so that the switch is asked for once.
    returnWeaponSlot = -1;
}

// A dying player counts as dead at once on foot. In the saddle death action the controller event
// is sent instead; in any other riding state the end of the animation gets the player off, and a
// later step that finds the player on foot sets dead.
void Player::FinishDeathWhileRiding() {
    if (!dying || dead) return;
    if (!IsRiding()) {
        dead = true;
    } else if (IsStateAction(currentState, ActorStateDef::Drive, SaddleDeathAction)) {
        TriggerControllerEvent(SaddleDeathEvent);
    } else if (animFinished && hooks.dismountAndReset) {
        hooks.dismountAndReset(*this);
    }
}
