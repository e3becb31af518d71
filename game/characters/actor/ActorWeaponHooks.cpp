// What the character answers its weapon handler: reloading with the cover rules, the movement
// a weapon switch compares with the current state, and the aim layer the weapon code times its
// shots against.
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"

namespace {

constexpr int32_t StandingReloadAction = 24;
constexpr int32_t RidingReloadAction = 63;
constexpr int32_t CoverReloadAction = 22;
constexpr int32_t CoverOneReloadAction = 23;
constexpr int32_t LeaveAimFromCoverEvent = 27;
constexpr int32_t CoverTypeOne = 1;
constexpr float FullWeight = 1.0f;

} // namespace

Damage* Actor::GetSelectedAttackDamage() {
    const WeaponInstance* slot = GetCurrent();
    if (!attackRangeEntry || !slot || !slot->definition) return nullptr;
    // A row of a weapon put away since is not this swing's.
    for (const AttackRangeEntry& row : slot->definition->rangeSelectors)
        if (&row == attackRangeEntry) return row.damage.get();
    return nullptr;
}

void Actor::StartReload() {
    if (reloadInCoverPending) return;
    if (currentState && currentState->Has(ActorStateDef::Reload | ActorStateDef::NotInterruptible))
        return;
    WeaponHandler::StartReload();
    if (IsHolstered()) SetHolstered(false);
    if (GetMoveMode() == ModeCover) {
        if (IsAiming()) {
            if (currentState && currentState->Has(ActorStateDef::Attack)) {
                // Aiming from cover is left first; without a way out there is no reload.
                const int32_t before = stateIndex;
                TriggerControllerEvent(LeaveAimFromCoverEvent);
                if (stateIndex == before) return;
            }
            // The reload starts once the character is back in cover.
            reloadInCoverPending = true;
            StopAiming();
            return;
        }
        const bool coverOne = currentState && currentState->coverType == CoverTypeOne;
        PlayAction(coverOne ? CoverOneReloadAction : CoverReloadAction);
    } else {
        PlayAction(IsRiding() ? RidingReloadAction : StandingReloadAction);
    }
    // A state with reload events reloads on its timeline.
    if (currentState && !currentState->reloadEvents.empty()) return;
    Reload();
    PlayReloadEndSound();
}

void Actor::OnOutOfAmmo() {
    WeaponHandler::OnOutOfAmmo();
}

int32_t Actor::MapOverlayTime(int32_t timeMs) {
    return aimController ? aimController->MapAimTime(timeMs) : 0;
}

void Actor::StartShootOverlay(bool restart) {
    if (aimController) aimController->StartAim(FullWeight, restart);
}

bool Actor::IsShootOverlayPlaying() {
    return aimController ? aimController->IsAimPlaying() : true;
}

int32_t Actor::GetShootOverlayLength() {
    return aimController ? aimController->GetAimAnimationLength() : 0;
}

int32_t Actor::GetShootOverlayStart() {
    return aimController ? aimController->GetAimStartTime() : 0;
}

void Actor::OnShotOverlayFired() {
    if (aimController) aimController->forceAimUpdate = true;
}

void Actor::SetAimSpeed(float speed) {
    if (aimController) aimController->SetAimSpeed(speed);
}

bool Actor::IsStandRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassA);
}

bool Actor::IsWalkRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassB);
}

bool Actor::IsRunRequested() const {
    return currentState && currentState->Has(ActorStateDef::ClassC);
}
