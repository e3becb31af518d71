#include "app/game/ControllerGameHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/Game.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/RaceDef.h"

#include <cstddef>

namespace {

// The scripts' control switches the controls need in tutorial mode.
constexpr size_t StickSwitch = 0;
constexpr size_t ContextSwitch = 1;
constexpr size_t ShootSwitch = 2;
constexpr size_t AimSwitch = 3;
constexpr size_t SpurSwitch = 5;
constexpr size_t HorseActionsSwitch = 7;

// Outside tutorial mode every control is allowed; in it, the control's switch decides.
bool SwitchOn(size_t index) {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    if (!gameplay || gameplay->tutorialMode == 0) return true;
    return gameplay->controlSwitches[index] != 0;
}

bool StickAllowed() {
    return SwitchOn(StickSwitch);
}

// The stick's own tutorial page draws the stick above its dimming.
constexpr int32_t StickTutorialPage = 0;

bool TutorialHidesStick() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->tutorialMode != 0 && gameplay->tutorialShowing &&
           gameplay->tutorialPage == StickTutorialPage;
}

bool TutorialAllows(int32_t permission) {
    switch (permission) {
    case PlayerController::FirePermission:
        return SwitchOn(ShootSwitch);
    case PlayerController::WeaponPermission:
    case PlayerController::LockOnPermission:
        return SwitchOn(AimSwitch);
    case PlayerController::ContextPermission:
        return SwitchOn(ContextSwitch);
    case PlayerController::BoostPermission:
        return SwitchOn(SpurSwitch);
    case PlayerController::HorseActionPermission:
        return SwitchOn(HorseActionsSwitch);
    default:
        return true;
    }
}

bool RaceRunning() {
    return RaceDef::raceRunning;
}

// A character whose definition carries the dialogue flag is talked to; the others are greeted.
bool HasDialogue(const Entity* character) {
    const auto* actor = dynamic_cast<const Actor*>(character);
    const auto* own = actor ? dynamic_cast<const NPCDef*>(actor->GetDefinition()) : nullptr;
    return own && own->hasDialogue;
}

Entity* FocusEntity() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay ? gameplay->GetFocusTarget() : nullptr;
}

bool HardwarePadInput() {
    const Game* game = Game::GetInstance();
    return game && game->hardwarePadInUse;
}

void SetFocus(Entity* entity, uint32_t argb) {
    if (GS_GamePlay* gameplay = GS_GamePlay::GetInstance()) gameplay->SetFocus(entity, argb);
}

// The use button and the second use key reach the current interaction of the object shown.
void UseObject(Entity* object, bool second) {
    InteractionComponent* current = InteractionComponent::GetCurrent();
    if (!current || current->GetInteractionOwner() != object) return;
    if (second)
        current->OnKey(InteractionComponent::SecondUseKey);
    else
        current->Interact();
}

} // namespace

void InstallControllerGameHooks() {
    PlayerControllerHooks& h = PlayerController::hooks;
    h.stickAllowed = StickAllowed;
    h.tutorialAllows = TutorialAllows;
    h.raceRunning = RaceRunning;
    h.hasDialogue = HasDialogue;
    h.setFocus = SetFocus;
    h.focusEntity = FocusEntity;
    h.hardwarePadInput = HardwarePadInput;
    h.useObject = UseObject;
    h.tutorialHidesStick = TutorialHidesStick;
}
