// The player controller's on-foot half: the stick and the HUD keys become events of the
// player's state machine, and the controller decides when the player aims, draws or holsters
// the weapon, takes or leaves cover.
#include "engine/core/Application.h"
#include "engine/core/Quat.h"
#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "game/characters/ControllerMath.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/AimScreen.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/InteractionComponent.h"
#include "game/objects/InteractionTrigger.h"
#include "game/objects/LevelDef.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/QuestStep.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/CameraNode.h"
#include "sound/SoundManager.h"
#include "world/Entity.h"

namespace {

// Events of the player's state machine.
constexpr int32_t HoldEvent = 1;
constexpr int32_t PressEvent = 2;
constexpr int32_t ReleaseEvent = 3;
constexpr int32_t WalkEvent = 4;
constexpr int32_t RunEvent = 5;
constexpr int32_t CoverRightEvent = 6;
constexpr int32_t CoverLeftEvent = 7;
constexpr int32_t CoverUpEvent = 8;
constexpr int32_t DownEvent = 12;
constexpr int32_t NeutralEvent = 13;
// Timed events go through HandleTimedEvent and have their own numbering: 7 and 8 here are not the
// cover events 7 and 8 sent through HandleEvent.
constexpr int32_t StickTurnTimedEvent = 7;
constexpr int32_t AimingTimedEvent = 8;
constexpr int32_t CoverFireTimedEvent = 26;
constexpr int32_t CoverHoldTimedEvent = 27;
// Keys of the HUD's zones and the pad.
constexpr int32_t FireKey = 5;
constexpr int32_t SecondUseKey = 14;
constexpr int32_t LockOnKey = 20;
constexpr int32_t CoverRightKey = 26;
constexpr int32_t CoverUpKey = 28;
constexpr int32_t CoverLeftKey = 30;
constexpr int32_t WalkKey = 35;
constexpr int32_t RunKey = 36;
// Button parameters.
constexpr int32_t FireParam = 1;
constexpr int32_t ContextParam = 4;
constexpr int32_t LockOnParam = 7;
// Weapon types.
constexpr int32_t MeleeType = 0;
constexpr int32_t NoWeaponType = 5;
constexpr int32_t SecondMeleeType = 9;
constexpr int32_t ThrownType = 11;
constexpr int32_t UnaimedType = 10;
// Actions played directly.
constexpr int32_t MoveAction = 1;
constexpr int32_t StopAction = 13;
constexpr int32_t DrawAction = 6;
constexpr int32_t SwitchAction = 7;
constexpr int32_t GreetAction = 93;
constexpr int32_t TalkAction = 92;
constexpr int32_t UseAction = 94;
// A cover state that lets the player aim out.
constexpr uint32_t CoverAimFlag = 0x8;
// States that put a raised scope away.
constexpr uint32_t ScopeAwayFlags = ActorStateDef::HoldsWeaponA | ActorStateDef::HoldsWeaponB;
// In the riding layout the same index carries the context frame, see UpdateUseIcon.
constexpr int32_t LockOnElement = 16;
// The aim button's element in the on-foot and the riding layouts.
constexpr int32_t OnFootAimElement = 58;
constexpr int32_t RidingAimElement = 21;
constexpr int32_t RidingContextFrame = 13;
// The lock-on button's pressed look.
constexpr int32_t LockOnPressedElement = 17;
// The use icon over the nearby object: its frame, the on-foot element it must lie in to be
// tapped, and how near its point a touch must come up.
constexpr int32_t UseIconFrame = 10;
constexpr int32_t UseIconArea = 77;
// Measured in the scaled units of interactIconPos, not in raw screen coordinates.
constexpr float UseIconReach = 20.0f;
constexpr const char* UseSound = "sfx_ui_select";
// Tutorials of taking cover and of using an object.
constexpr int32_t CoverTutorial = 11;
constexpr int32_t UseTutorial = 12;
// The weapon stays up this long after a threat, a draw or a reload.
constexpr int32_t WeaponUpMs = 3000;
// The switch into the aim camera.
constexpr int32_t AimCameraBlendMs = 100;

int32_t StepMs() {
    const Application* application = System::GetApplication();
    return application ? int32_t(application->GetStepTime().ms) : 0;
}

// The types 0, 5 and 9 can neither enter the aim mode nor start the hip-fire hold. The thrown type
// passes here and is refused separately where it matters.
bool NotAimable(int32_t type) {
    return type == NoWeaponType || type == SecondMeleeType || type == MeleeType;
}

// A missing hook permits everything, the opposite of the button hooks, where a missing one means
// no.
bool Allows(int32_t permission) {
    const auto& hooks = PlayerController::hooks;
    return !hooks.tutorialAllows || hooks.tutorialAllows(permission);
}

GuiLevel* Layout(int32_t index) {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(index) : nullptr;
}

// Guards the layout accesses below: a missing layout or one with too few records is skipped.
// ElementRect does not check for itself, so its callers must ask here first.
bool HasElement(const GuiLevel* layout, int32_t element) {
    return layout && element < layout->GetRecordCount();
}

void ShowFrame(GuiLevel* layout, int32_t element, int32_t frame) {
    if (HasElement(layout, element)) layout->SetWord(element, GuiLevel::FrameWord, int16_t(frame));
}

// An element's rectangle in HUD units (its layout words are doubled).
TouchRect ElementRect(const GuiLevel& layout, int32_t element) {
    // The halving is done in integers, so a word of 101 gives 50. Position words 100, 40 and size
    // words 60, 30 become the corners 50, 20 and 80, 35.
    const float x = float(layout.GetWord(element, GuiLevel::XWord) / 2);
    const float y = float(layout.GetWord(element, GuiLevel::YWord) / 2);
    const float w = float(layout.GetWord(element, GuiLevel::WidthWord) / 2);
    const float h = float(layout.GetWord(element, GuiLevel::HeightWord) / 2);
    return {x, y, x + w, y + h};
}

bool TutorialMode() {
    const auto& hooks = PlayerController::buttonHooks;
    return hooks.tutorialMode && hooks.tutorialMode();
}

void ShowTutorialOnce(int32_t n) {
    if (PlayerController::hooks.showTutorialOnce) PlayerController::hooks.showTutorialOnce(n);
}

const Actor* AsCharacter(const Entity* entity) {
    return dynamic_cast<const Actor*>(entity);
}

// An exact comparison. A quaternion and its negation count as different although they turn alike;
// that merely costs FaceAndInteract one more propagation.
bool SameRotation(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

// The time handed along with the state machine's events; 0 when there is no actor or no animation
// player.
int32_t PlayerController::AnimationTime() const {
    const AnimationPlayer* player = actor ? actor->GetAnimationPlayer() : nullptr;
    return player ? player->time : 0;
}

// Beyond the permission, only a rider without a weapon is refused.
bool PlayerController::CanFireNow() const {
    if (!Allows(FirePermission)) return false;
    return !(IsRiding() && actor->weaponType == NoWeaponType);
}

bool PlayerController::CanUseWeapon() const {
    if (!Allows(WeaponPermission) || !actor) return false;
    const int32_t type = actor->weaponType;
    if (NotAimable(type)) return false;
    // The mode alone does not make it cover: the source must be set as well. The same pair of
    // tests is repeated wherever this half asks about cover.
    const bool inCover = actor->GetMoveMode() == Actor::ModeCover && actor->coverSource;
    if (inCover && type == ThrownType) return false;
    return !(actor->currentState && actor->currentState->stateType == ActorStateDef::Uncontrolled);
}

// The base class gets the event first, and 1 means it took it. What it leaves can still act on a
// requested weapon, but the result is then 0 even though an action was played.
int32_t PlayerController::HandleEvent(int32_t event, int32_t time, int32_t param) {
    if (ActorController::HandleEvent(event, time, param)) return 1;
    // The base handler may have removed the actor, so it is checked after that call. A negative
    // requested index means no weapon is waiting, and the press has nothing to complete.
    if ((event != PressEvent && event != DownEvent) || !actor || actor->GetRequestedIndex() < 0)
        return 0;
    if (param == FireParam) {
        actor->CompleteSwitch();
        actor->PlayAction(SwitchAction);
    } else if (param == 2 && CanUseWeapon()) {
        actor->CompleteSwitch();
        actor->PlayAction(DrawAction);
    }
    return 0;
}

// One of three sources drives the step: the walk to a target, the cover controls or the free stick
// and buttons. Events can change the state or take the actor away, so both are read again after
// them.
void PlayerController::UpdateFootInput() {
    const InputState* input = InputState::GetInstance();
    if (!actor || !input) return;
    const int32_t t = AnimationTime();
    const int32_t stepMs = StepMs();
    const ActorStateDef* state = actor->currentState;
    const bool inCover = actor->GetMoveMode() == Actor::ModeCover && actor->coverSource;
    auto* player = dynamic_cast<Player*>(actor);
    // Set for the length of this method and cleared at its end, so it marks state changes that
    // come from the input.
    if (player) player->inputDriven = true;
    // The walk to a target outranks the stick and the buttons. In cover this step just leaves it;
    // the walk event follows in a step that finds the player out of cover.
    if (walkToTarget) {
        if (inCover) {
            if (player) player->ExitCover(false);
        } else {
            HandleEvent(WalkEvent, t, 0);
        }
    } else if (inCover || InStateActions(state, ActorStateDef::Cover, 25, 29)) {
        // Buttons are not sent as events on this path; UpdateCoverInput reads the fire key itself.
        UpdateCoverInput();
    } else {
        bool moving = true;
        // Fresh presses are tested before held keys: with the walk key held, a new press of the
        // run key sends the run event in that step. While both stay down, walk wins again.
        if (input->WasPressed(WalkKey)) {
            HandleEvent(WalkEvent, t, 0);
        } else if (input->WasPressed(RunKey)) {
            HandleEvent(RunEvent, t, 0);
        } else if (input->IsKeyDown(WalkKey)) {
            HandleEvent(WalkEvent, t, 0);
        } else if (input->IsKeyDown(RunKey)) {
            HandleEvent(RunEvent, t, 0);
        } else {
            moving = false;
            if (input->WasReleased(WalkKey) || input->WasReleased(RunKey))
                HandleEvent(ReleaseEvent, t, 0);
            HandleEvent(NeutralEvent, t, 0);
        }
        // During a race UpdateButtons is not called, so the fire, context and lock-on keys send
        // nothing from here.
        const bool racing = hooks.raceRunning && hooks.raceRunning();
        if (!racing && UpdateButtons(t, stepMs)) moving = true;
        state = actor ? actor->currentState : nullptr;
        // A pressed or held button counts as moving too. The state was read again above, because
        // this must judge where the events have led and not where the step began.
        if (moving && (InStateActions(state, ActorStateDef::Navigation, MoveAction, MoveAction) ||
                       InStateActions(state, ActorStateDef::Navigation, StopAction, StopAction)))
            actor->PlayAction(MoveAction);
    }
    UpdateCrosshairKick();
    // A turn of the stick against ten steps ago.
    if (padAngleRing[padAngleIndex] != pad.angle) HandleTimedEvent(StickTurnTimedEvent, t);
    // The slot under the index holds the oldest angle. It must be compared before it is
    // overwritten, or the angle would be compared with itself.
    padAngleRing[padAngleIndex] = pad.angle;
    padAngleIndex = (padAngleIndex + 1) % PadAngleRingSize;
    // The events may have taken the player away.
    if (auto* still = dynamic_cast<Player*>(actor)) still->inputDriven = false;
}

// Turns the three buttons into events and returns whether one was pressed or held. A press sends
// one event; a held key sends the hold event once IsHeld agrees, then the down event; an idle key
// sends neutral, after a release event if it has just come up.
bool PlayerController::UpdateButtons(int32_t t, int32_t stepMs) {
    const InputState* input = InputState::GetInstance();
    const GuiLevel* onFoot = Layout(OnFootLayout);
    // The context button sends events only with its plain frame. With the take-cover or
    // leave-cover frame the same press belongs to UpdateContextAction, and this test keeps it from
    // doing both.
    const bool contextPlain =
        HasElement(onFoot, ContextButtonElement) &&
        onFoot->GetWord(ContextButtonElement, GuiLevel::FrameWord) == PlainContextFrame;
    const bool lockOnShown = HasElement(onFoot, LockOnElement) && onFoot->GetVisible(LockOnElement);
    // The conditions are fixed before the loop, so an event sent for one button does not change
    // whether the next one counts.
    const struct {
        int32_t key, param;
        bool counts;
    } buttons[] = {
        {FireKey, FireParam, CanFireNow()},
        {ContextKey, ContextParam,
         !IsRiding() && contextPlain && !controlsLocked && !controlsSuspended &&
             Allows(ContextPermission)},
        {LockOnKey, LockOnParam, lockOnShown && Allows(LockOnPermission)},
    };
    bool moving = false;
    for (const auto& b : buttons) {
        // A button that does not count sends nothing at all, not even neutral. The actor is tested
        // each time round because the previous button's event may have taken it away.
        if (!b.counts || !actor) continue;
        // Read before the press event, which may change the weapon.
        const int32_t type = actor->weaponType;
        if (input->WasPressed(b.key)) {
            HandleEvent(PressEvent, t, b.param);
            if (b.param == FireParam && !NotAimable(type) && !aiming && !IsRiding())
                hipFireHold = HipFireHoldMs;
            moving = true;
        } else if (input->IsKeyDown(b.key)) {
            if (input->IsHeld(b.key)) HandleEvent(HoldEvent, t, b.param);
            HandleEvent(DownEvent, t, b.param);
            moving = true;
        } else if (b.param == FireParam && hipFireHold > 0 && !aiming && !IsRiding() &&
                   type != ThrownType) {
            // A short tap goes on firing from the hip: until the hold runs out neither release nor
            // neutral is sent. With 40 ms left and 16 ms steps it runs 24, 8, -8, so three steps
            // stay silent and the fourth sends neutral.
            hipFireHold -= stepMs;
        } else {
            if (input->WasReleased(b.key)) HandleEvent(ReleaseEvent, t, b.param);
            HandleEvent(NeutralEvent, t, b.param);
        }
    }
    return moving;
}

// Sends the sectors of the stick, then the fire events. Sectors do not exclude one another: with
// right and up both down, both events go out in that order, and neutral follows only when none is
// down.
void PlayerController::UpdateCoverInput() {
    const InputState* input = InputState::GetInstance();
    if (!actor || !input) return;
    const int32_t t = AnimationTime();
    bool sector = false;
    const struct {
        int32_t key, event;
    } sectors[] = {{CoverRightKey, CoverRightEvent},
                   {CoverLeftKey, CoverLeftEvent},
                   {CoverUpKey, CoverUpEvent}};
    for (const auto& s : sectors) {
        if (!input->IsKeyDown(s.key)) continue;
        HandleEvent(s.event, t, 0);
        sector = true;
    }
    if (!sector) HandleEvent(NeutralEvent, t, 0);
    // The sector events may have changed the state or removed the actor, so nothing read before
    // them is used from here on.
    const ActorStateDef* state = actor ? actor->currentState : nullptr;
    if (!actor) return;
    const int32_t type = actor->weaponType;
    // A melee weapon in cover strikes only from the cover-fire poses the player flags.
    if (InStateActions(state, ActorStateDef::Cover, 20, 34) &&
        (type == SecondMeleeType || type == MeleeType)) {
        const auto* player = dynamic_cast<const Player*>(actor);
        if (InStateActions(state, ActorStateDef::Cover, 25, 29) && player && player->coverFire)
            HandleTimedEvent(CoverHoldTimedEvent, t);
        // In actions 20 to 34 a melee weapon stops here, so the fire key cannot send the
        // cover-fire event for it.
        return;
    }
    // While the key is down the cover-fire event is repeated each step; once it is up, a state
    // that still attacks gets the hold event instead.
    if (input->IsKeyDown(FireKey))
        HandleTimedEvent(CoverFireTimedEvent, t);
    else if (state && state->Has(ActorStateDef::Attack))
        HandleTimedEvent(CoverHoldTimedEvent, t);
}

// Decides what the context button means in this step: use an object, take cover or leave it.
// Returns true when the press or tap was spent on that.
bool PlayerController::UpdateContextAction() {
    // Both are reset before any early return, so a step that offers nothing leaves no icon and no
    // use from the step before.
    interactUsed = false;
    interactIcon = NoIcon;
    if (!actor) return false;
    const ActorStateDef* state = actor->currentState;
    // A player at a turret gets past this even in a state that cannot be interrupted.
    if (!turret && state &&
        (state->stateType == ActorStateDef::Uncontrolled ||
         state->Has(ActorStateDef::NotInterruptible)))
        return false;
    const InputState* input = InputState::GetInstance();
    auto* player = dynamic_cast<Player*>(actor);
    const bool riding = IsRiding();
    const bool inCover = actor->GetMoveMode() == Actor::ModeCover && actor->coverSource;
    const bool coverNear = player && player->coverHint;
    const bool pressed = input && input->WasPressed(ContextKey);
    if ((!inCover && !coverNear) || riding) {
        if (UpdateUseIcon(riding)) return true;
    } else if (!inCover) {
        if (!TutorialMode()) ShowTutorialOnce(CoverTutorial);
        ShowFrame(Layout(OnFootLayout), ContextButtonElement, TakeCoverFrame);
        if (pressed) {
            // The player is known to exist here: this branch needs coverNear, which is false
            // without one.
            player->TakeCover();
            return true;
        }
    } else {
        ShowFrame(Layout(OnFootLayout), ContextButtonElement, LeaveCoverFrame);
        // The state is tested again because a turret skips the same test above.
        if (pressed && !(state && state->Has(ActorStateDef::NotInterruptible)) && player) {
            player->ExitCover(true);
            return true;
        }
    }
    UpdateLockOnButton(inCover);
    return false;
}

bool PlayerController::UpdateUseIcon(bool riding) {
    auto* player = dynamic_cast<Player*>(actor);
    // The nearby object counts on foot; from the saddle only objects that allow it.
    const InteractionComponent* current = player ? player->currentInteraction : nullptr;
    // An object that cannot be used from the saddle is treated for a rider as if nothing were
    // near.
    Entity* object = current && (!riding || current->usableFromSaddle)
                         ? current->GetInteractionOwner()
                         : nullptr;
    if (riding)
        ShowFrame(Layout(RidingLayout), LockOnElement, RidingContextFrame);
    else
        ShowFrame(Layout(OnFootLayout), ContextButtonElement, PlainContextFrame);
    // Set even if the icon cannot be placed below; the second use key works without an icon.
    interactionOffered = object != nullptr;
    if (!object) {
        // Arming it again only when nothing is near asks for the tutorial once per approach, not
        // in each step beside the object.
        interactTutorialArmed = true;
        return false;
    }
    bool tapped = false;
    if (PlaceUseIcon(*object)) {
        if (interactTutorialArmed) {
            ShowTutorialOnce(UseTutorial);
            interactTutorialArmed = false;
        }
        TouchManager* touches = TouchManager::GetInstance();
        const GuiLevel* onFoot = Layout(OnFootLayout);
        // Two conditions make a tap: the icon's point must lie inside the layout's use area, and a
        // touch must come up within 20 units of that point.
        tapped = touches && HasElement(onFoot, UseIconArea) &&
                 ElementRect(*onFoot, UseIconArea).Holds(interactIconPos[0], interactIconPos[1]) &&
                 touches->FindTouchInCircle(interactIconPos[0], interactIconPos[1], UseIconReach,
                                            TouchManager::Up);
    }
    const InputState* input = InputState::GetInstance();
    // The context key uses the object only with hardware controls and on foot. On a touch screen
    // the tap on the icon does it.
    const bool hardware = hooks.hardwareControls && hooks.hardwareControls();
    if (tapped || (hardware && !riding && input && input->WasPressed(ContextKey))) {
        if (SoundManager* sounds = SoundManager::GetInstance())
            sounds->PlaySound(UseSound, 0.0f, 0.0f, 0.0f);
        interactUsed = true;
        if (hooks.useObject) hooks.useObject(object, false);
        return true;
    }
    // The second use key is the other way in, and the hook is told so by true instead of false.
    if (input && input->WasPressed(SecondUseKey)) {
        interactUsed = true;
        if (hooks.useObject) hooks.useObject(object, true);
        return true;
    }
    return false;
}

// Projects the object's standing point onto the HUD. On failure the icon stays at the NoIcon set
// by UpdateContextAction, and no tap is looked for.
bool PlayerController::PlaceUseIcon(const Entity& object) {
    // A usable place (an interaction trigger) has no model: its icon stands where it does, since
    // on a touch screen the icon is the only way to use it. Other owners need their model.
    const auto* placed = dynamic_cast<const WorldObject*>(&object);
    const bool place = dynamic_cast<const InteractionTrigger*>(&object) != nullptr;
    const CameraNode* camera = aim_screen::ActiveCamera();
    Vec3 screen;
    if (!placed || (!place && !placed->GetModelInstance()) || !camera ||
        !camera->WorldToScreen(StandingPoint(object), screen))
        return false;
    // Screen coordinates are scaled to the HUD's: at a scale of 0.5 a point at x 960 lies at 480.
    // The depth is kept unscaled.
    const float hudScale = GetGuiSettings().uiPositionScale;
    interactIcon = UseIconFrame;
    interactIconPos[0] = screen.x * hudScale;
    interactIconPos[1] = screen.y * hudScale;
    interactIconPos[2] = screen.z;
    return true;
}

// Checking element 17 covers element 16 too, as HasElement compares with the record count.
void PlayerController::UpdateLockOnButton(bool inCover) {
    GuiLevel* onFoot = Layout(OnFootLayout);
    if (!HasElement(onFoot, LockOnPressedElement)) return;
    const bool shown =
        autoTargetLockable && !IsAiming() && !inCover && !IsRiding() && Allows(LockOnPermission);
    TouchManager* touches = TouchManager::GetInstance();
    const bool touched =
        shown && touches && touches->FindClaimedTouch(LockOnKey, TouchManager::AnyState, 0);
    // UpdateButtons asks for this element's visibility before it lets the lock-on key send events.
    onFoot->SetRecordFlag(LockOnElement, shown ? 1 : 0);
    onFoot->SetRecordFlag(LockOnPressedElement, touched ? 1 : 0);
}

// Works in a fixed order: decide whether aiming starts or stops, refresh the target, draw or
// holster the weapon, then enter or leave the aim mode. The weapon step needs to know about the
// start, and the camera choice needs the final aim state.
void PlayerController::UpdateWeaponAndCamera() {
    const InputState* input = InputState::GetInstance();
    if (!actor || !input) return;
    const ActorStateDef* state = actor->currentState;
    // Cover actions 40 to 44 freeze everything here, the aim timer included.
    if (InStateActions(state, ActorStateDef::Cover, 40, 44)) return;
    auto* player = dynamic_cast<Player*>(actor);
    const bool inCover = actor->GetMoveMode() == Actor::ModeCover && actor->coverSource;
    const bool reloading = state && state->Has(ActorStateDef::Reload);
    // Busy at something, or reloading: no aim mode meanwhile.
    const bool held = reloading || (player && player->busy);
    const int32_t stepMs = StepMs();
    bool start = false;
    bool stop = false;
    if (!aiming) {
        // Aiming is wanted on a press of the aim key, on resuming after an interruption, or for as
        // long as the controls are locked. The conditions below can still refuse it.
        const bool wanted =
            input->WasPressed(AimKey) || (aimResume && !held) || (controlsLocked && !held);
        start = wanted && CanUseWeapon() &&
                !InStateActions(state, ActorStateDef::Uncontrolled, 0, 0) &&
                !InStateActions(state, ActorStateDef::Navigation, 9, 9) && !held;
        // In cover only a state with the aim-out flag may start; elsewhere the flag is not asked
        // for.
        if (start && inCover && !(state && state->Has(CoverAimFlag))) start = false;
        if (start) {
            aimTimer = 0;
            aimExitRequest = false;
        }
    } else {
        aimTimer += stepMs;
        // A short tap latches the aim: a release at or before AimLatchMs is ignored. The timer
        // keeps running, so after a later press the release ends it. A longer first hold ends at
        // its own release. While the zoom slider is latched, neither a release nor an open exit
        // request stops the aim.
        if (!zoomSliderLatched)
            stop = (input->WasReleased(AimKey) && aimTimer > AimLatchMs && !controlsLocked) ||
                   aimExitRequest;
        if (held) {
            stop = true;
            // Outside cover the aim comes back by itself once the reload or other business is
            // over. In cover it has to be asked for again.
            aimResume = !inCover;
            ClearPending();
        } else if (state && IsBusyState(*state)) {
            stop = true;
            ClearPending();
        }
    }
    // Must run before the threat test and before EnterAimMode, since both use autoAimTarget.
    UpdateAutoTarget(true);

    // Weapon readiness: a threat or a fight draws the weapon, calm holsters it.
    // A draw or holster under way counts as pending too: it is not asked for again each step.
    if (actor->GetRequestedIndex() < 0 && actor->GetSwitchState() == WeaponHandler::SwitchIdle) {
        // A threat is an NPC target whose own attack target is a player character; an NPC fighting
        // someone else does not count.
        const Actor* target = AsCharacter(autoAimTarget);
        const Actor* targetsTarget = target ? AsCharacter(target->attackTarget) : nullptr;
        const bool threatened = target && target->GetKind() == Actor::Kind::Npc && targetsTarget &&
                                targetsTarget->GetKind() == Actor::Kind::Player;
        const bool attacking = state && state->Has(ActorStateDef::Attack);
        if (inCover && actor->IsHolstered()) {
            // In cover the weapon is in hand at once, without the draw that BeginDraw would start.
            actor->SetHolstered(false);
            KeepWeaponUp();
        } else if (reloading) {
            // The weapon stays as it is through the reload.
            KeepWeaponUp();
        } else if (!actor->IsHolstered()) {
            QuestStep::UpdateObjectiveReminder(0, true);
            if (threatened) KeepWeaponUp();
            // Nor when the aim starts this step: the aim needs the weapon it would put away.
            if (!attacking && !start && !actor->IsInCombat() && !actor->IsAiming())
                actor->BeginHolster();
        } else {
            QuestStep::UpdateObjectiveReminder(stepMs, false);
            // An attack or aiming draws the weapon in any state. A threat or combat alone does not
            // draw it during navigation action 9.
            if (attacking || start || actor->IsAiming() ||
                ((threatened || actor->IsInCombat()) &&
                 !InStateActions(state, ActorStateDef::Navigation, 9, 9))) {
                actor->BeginDraw();
                KeepWeaponUp();
            }
        }
    }

    // Comes after the readiness step, so a draw needed for the aim is requested before the aim
    // starts. The exit is unforced and may be put off.
    if (start)
        EnterAimMode();
    else if (stop)
        ExitAimMode(false);
    state = actor ? actor->currentState : nullptr;
    if (IsAiming()) {
        // The event is repeated each step until the state machine has reached one of the aiming
        // actions, 27 to 32 on foot or 35 to 54 in cover.
        if (!InStateActions(state, ActorStateDef::Navigation, 27, 32) &&
            !InStateActions(state, ActorStateDef::Cover, 35, 54))
            HandleTimedEvent(AimingTimedEvent, AnimationTime());
    } else {
        SelectFollowCamera(stop);
    }
}

// Restarts the full 3000 ms on each call; the time does not add up.
void PlayerController::KeepWeaponUp() {
    if (auto* player = dynamic_cast<Player*>(actor)) {
        player->weaponUp = true;
        player->weaponUpMs = WeaponUpMs;
    }
}

void PlayerController::EnterAimMode() {
    if (aiming) return;
    if (actor) {
        const int32_t type = actor->weaponType;
        // Every refusal happens before anything is changed, so a failed start leaves no
        // half-entered aim mode. StartAiming comes last because the weapon type must be accepted
        // first.
        if (NotAimable(type) || type == UnaimedType || !actor->StartAiming()) return;
    }
    ++aimModeEntries;
    SetLockTarget(autoAimTarget);
    const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
    Camera* aimCamera = nullptr;
    if (weapon) {
        // The inside camera needs both outsideCamera at 0 and a weapon that has one; otherwise the
        // other camera is used. If that is null too, aiming goes on without a zoom or a camera
        // switch.
        aimCamera = outsideCamera == 0 && weapon->aimCameraInside ? weapon->aimCameraInside
                                                                  : weapon->aimCameraPos;
    }
    if (aimCamera) {
        CameraSettings& camera = aimCamera->settings;
        camera.target1 = actor;
        zoomCamera = &camera;
        // The zoom writes into the weapon's own camera settings, so the original field of view is
        // noted first and ExitAimMode puts it back.
        aimBaseFov = camera.FieldOfView();
        // A fresh aim starts halfway: limits of 20 and 50 give 35. A resumed one takes the zoom it
        // was interrupted with, which is why aimResume is cleared only afterwards.
        zoom = aimResume ? savedZoom : (weapon->minFov + weapon->maxFov) / 2.0f;
        ApplyAimZoom();
    }
    aimResume = false;
    aiming = true;
    if (weapon && weapon->aimModel) {
        // A scope: the aim model shows instead of the player, who in cover is posed at once.
        if (actor->GetMoveMode() == Actor::ModeCover) actor->EvaluatePoseNow();
        weapon->EnableAimModel(true);
        actor->SetVisibleWithEffect(false);
    }
    // Switched last, when the field of view is already set.
    if (aimCamera) SwitchCamera(zoomCamera, AimCameraBlendMs);
}

// Switching off from here is forced: it goes through even if the actor refuses to stop aiming.
void PlayerController::SetAimMode(bool on) {
    if (on)
        EnterAimMode();
    else
        ExitAimMode(true);
}

// Leaves the aim mode, or notes the wish when the actor cannot stop yet. The slider latch and the
// lock target are dropped in both cases.
void PlayerController::ExitAimMode(bool force) {
    ++aimModeExits;
    zoomSliderLatched = false;
    lockTarget = nullptr;
    // A refusal by the actor is overruled by force, by a busy state, a reload or a cinematic, and
    // by a scope that has to be put away.
    if (actor && !actor->StopAiming()) {
        const ActorStateDef* state = actor->currentState;
        const auto* player = dynamic_cast<const Player*>(actor);
        const bool busy = (state && (IsBusyState(*state) || state->stateType == 6 ||
                                     state->Has(ActorStateDef::Reload))) ||
                          (player && player->busy) || IsCinematic();
        // A scope leaves at once in the states that put it away, outside cover.
        const WeaponDef* weapon = actor->currentWeapon;
        const bool scopeAway = weapon && weapon->aimModel && state && state->Has(ScopeAwayFlags) &&
                               actor->GetMoveMode() != Actor::ModeCover;
        if (!force && !busy && !scopeAway) {
            // UpdateWeaponAndCamera sees this request in the next step and tries again. When not
            // aiming there is nothing to repeat.
            aimExitRequest = aiming;
            return;
        }
    }
    if (aiming) {
        savedZoom = zoom;
        // Undoes ApplyAimZoom on the weapon's camera; the pointer may be null when the weapon had
        // no aim camera.
        if (zoomCamera) zoomCamera->fov = aimBaseFov;
        zoomCamera = nullptr;
        zoomSliderTouch = nullptr;
        followCameraPending = true;
        aiming = false;
        ClearPending();
        const WeaponDef* weapon = actor ? actor->currentWeapon : nullptr;
        // The counterpart of EnterAimMode: the scope's model goes and the player shows again.
        if (weapon && weapon->aimModel) {
            weapon->EnableAimModel(false);
            actor->SetVisibleWithEffect(true);
        }
    }
    aimExitRequest = false;
    // An exit that will resume stops here, leaving the suspended controls and the touch zones as
    // they are for the aim to come.
    if (aimResume) return;
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) {
        // Without touches there are no zones to restore, but the controls still have to be
        // released.
        controlsSuspended = false;
        return;
    }
    // The aim button's zone may have followed the thumb: it gets its layout rectangle back.
    const bool riding = IsRiding();
    const GuiLevel* layout = Layout(riding ? RidingLayout : OnFootLayout);
    const int32_t element = riding ? RidingAimElement : OnFootAimElement;
    TouchKeyZone* aimZone = touches->FindKeyZoneByKey(AimKey);
    if (aimZone && HasElement(layout, element)) aimZone->rect = ElementRect(*layout, element);
    // The zoom slider may have taken the left thumb: the stick comes back.
    controlsSuspended = false;
    // The stick's zone stays disabled while the controls are locked, even though the suspension
    // has ended.
    if (TouchKeyZone* zone = touches->FindKeyZoneByKey(VirtualPad::PadZoneKey))
        zone->enabled = !controlsLocked;
}

// Turns the actor to the target at once, then plays the matching action. A target without a
// position is ignored.
void PlayerController::FaceAndInteract(Entity* target) {
    if (!target || !actor) return;
    const Vec3* to = target->GetPosition();
    if (!to) return;
    const Vec3& from = actor->GetNodePosition();
    // The height difference is left out so the actor turns without tilting: from (2, 3) to (5, 7)
    // gives (3, 4), normalized to (0.6, 0.8).
    Vec3 direction{to->x - from.x, to->y - from.y, 0.0f};
    // Straight above or below there is no direction to normalize; the facing stays and the action
    // is still played.
    if (direction.x != 0.0f || direction.y != 0.0f) {
        Vec3Normalize(direction);
        Quat facing;
        QuaternionLookRotation(facing, direction, Vec3{0.0f, 0.0f, 1.0f});
        Transform* transform = actor->GetTransform();
        // The transform is propagated only when the rotation really changes.
        if (transform && !SameRotation(transform->rotation, facing)) {
            transform->rotation = facing;
            actor->PropagateTransform();
        }
    }
    const Actor* character = AsCharacter(target);
    int32_t action = UseAction;
    // An NPC with dialogue gets the talk action, one without it, or with no hook to ask, the
    // greeting. Anything else keeps the use action.
    if (character && character->GetKind() == Actor::Kind::Npc)
        action = hooks.hasDialogue && hooks.hasDialogue(target) ? TalkAction : GreetAction;
    actor->PlayAction(action);
}
