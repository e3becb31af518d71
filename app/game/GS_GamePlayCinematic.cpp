// Cinematic mode: the player cannot act, the AI is held, and a tap shows a skip button that
// fades out, fast-forwards the scene and fades back in.
#include "app/game/GS_GamePlay.h"

#include "game/ai/AICharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/objects/Trigger.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/TouchManager.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "sound/SoundManager.h"
#include "world/World.h"

namespace {

constexpr int32_t SkippableLook = 0;
constexpr int32_t UnskippableLook = 1;
constexpr int32_t SkipButtonZone = 2;
constexpr int32_t SkipButtonPressed = 3;
// SetCinematic forces action 3 on the way in and action 1 on the way out.
constexpr int32_t CinematicPoseAction = 3;
constexpr int32_t PlayPoseAction = 1;
constexpr int32_t SkipFadeOutMs = 500;
constexpr int32_t FadeInMs = 1500;
constexpr float FullStrength = 1.0f;

// Null without a layout manager. The button then can't be drawn or pressed, but its timer still
// counts down.
GuiLevel* SkipButtonLayout() {
    GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    return layouts ? layouts->GetLevel(GS_GamePlay::CinematicLayout) : nullptr;
}

// Casting a null player gives null as well, so one check by the caller covers both a missing World
// and a missing player.
Actor* WorldPlayerActor() {
    World* world = World::GetInstance();
    return world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
}

// The skip button's zone: its layout words are in half pixels.
TouchRect SkipZone(const GuiLevel& layout) {
    // Words 2 and 3 are the corner, 5 and 6 the size. Words 200, 100, 120 and 80 give the
    // rectangle from (100, 50) to (160, 90). The division is on integers, so an odd word loses its
    // half: 101 becomes 50.
    const float x = float(layout.GetWord(SkipButtonZone, 2) / 2);
    const float y = float(layout.GetWord(SkipButtonZone, 3) / 2);
    const float w = float(layout.GetWord(SkipButtonZone, 5) / 2);
    const float h = float(layout.GetWord(SkipButtonZone, 6) / 2);
    return {x, y, x + w, y + h};
}

// A forced action leaves whatever state the player is in.
void PlayForced(Actor& actor, int32_t action) {
    // The old value is put back instead of false, so a force that other code had already asked for
    // survives this call.
    const bool was = actor.forceStateChange;
    actor.forceStateChange = true;
    actor.PlayAction(action);
    actor.forceStateChange = was;
}

// The model's second animation player (its material animation) stands still through a
// cinematic: one is made when the model has none.
void HoldSecondPlayer(Actor& actor, bool hold) {
    AnimatedModelInstance* model = actor.GetModel();
    if (!model) return;
    // Only holding may create the player. Releasing takes what is there, so a model that was never
    // held gets nothing new.
    if (AnimationPlayer* second = hold ? model->EnsureMaterialPlayer() : model->GetMaterialPlayer())
        second->held = hold;
}

} // namespace

// Clearing the timer and the request here keeps a tap or a pending skip of one scene from reaching
// the next. The global AI switch is not touched: the death camera calls this directly and leaves
// the AI as it was.
void GS_GamePlay::SetCinematicFlags(bool on, bool skippable) {
    cinematic = on;
    skipButtonMs = 0;
    cinematicSkipRequested = false;
    cinematicSkippable = skippable;
    if (GuiLevel* layout = SkipButtonLayout()) {
        layout->SetRecordFlag(SkippableLook, skippable ? 1 : 0);
        layout->SetRecordFlag(UnskippableLook, skippable ? 0 : 1);
    }
}

void GS_GamePlay::SetCinematic(bool on, bool skippable, bool noFastForward) {
    SetCinematicFlags(on, skippable);
    cinematicNoFastForward = noFastForward;
    // Reads the flag that SetCinematicFlags has just stored, so that call must come first.
    AICharacter::globalAiEnabled = !cinematic;
    ClearInput();
    Actor* player = WorldPlayerActor();
    if (auto* entity = dynamic_cast<Player*>(player)) {
        entity->currentInteraction = nullptr;
        entity->previousInteraction = nullptr;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        if (on)
            sound->PauseLoopingSounds();
        else
            sound->ResumeLoopingSounds();
    }
    PlayerController* controller = PlayerController::GetInstance();
    if (on) {
        // Tested on the way out: code that clears it during the scene keeps the camera from being
        // reset afterwards.
        resetCameraAfterCinematic = true;
        if (controller && controller->IsAiming()) controller->StopAiming();
        const bool scripted = player && player->currentState &&
                              player->currentState->stateType == ActorStateDef::Scripted;
        // The forced pose would throw a rider or a player in a scripted state out of what he is
        // doing, so both are left alone. A player in cover goes back to ground mode before the
        // pose starts.
        if (player && !player->IsRiding() && !scripted) {
            if (player->GetMoveMode() == Actor::ModeCover && player->coverSource)
                player->SetMoveMode(Actor::ModeGround);
            PlayForced(*player, CinematicPoseAction);
            HoldSecondPlayer(*player, true);
        }
    } else if (player) {
        // The hold is released for a rider too, so a player who ends the scene mounted does not
        // keep a frozen material animation. Only the forced pose is left out for him.
        HoldSecondPlayer(*player, false);
        if (!player->IsRiding()) PlayForced(*player, PlayPoseAction);
        if (resetCameraAfterCinematic && controller) {
            controller->ResetCamera();
            resetCameraAfterCinematic = false;
        }
    }
    // A scene may place the player anywhere: no trigger crossing from where it stood.
    if (const Player* mark = Trigger::WorldPlayer()) Trigger::MarkReferencePoint(*mark);
}

// Each step takes one of three paths, in this order: a requested skip waits for black and then
// acts, a visible button counts down and may be pressed, or a release anywhere brings the button
// up.
void GS_GamePlay::UpdateCinematic(int32_t dtMs) {
    TouchManager* touches = TouchManager::GetInstance();
    if (cinematicSkipRequested) {
        // The skip waits for its fade-out to reach black.
        if (!fadeAtEnd) return;
        // The death camera has its own way to end, so this branch neither starts a fade in nor
        // changes the HUD mode.
        if (hudMode == HudDeathCamera) {
            SkipDeathCamera();
        } else {
            // A scene marked against fast-forwarding is not moved on, but it still gets the fade
            // in, the play HUD and the cleared message.
            if (!cinematicNoFastForward)
                if (World* world = World::GetInstance()) world->FastForwardCutscene(cinematic);
            StartFade(FadeIn, FadeInMs, FullStrength);
            SetHudMode(HudPlaying);
            messageKind = MessageNone;
        }
        // Cleared only once the skip has acted, so the steps before black keep coming back to the
        // wait above. The input goes too, so that touches made during the fade do not act on what
        // follows.
        cinematicSkipRequested = false;
        ClearInput();
        return;
    }
    if (!touches) return;
    if (skipButtonMs > 0) {
        // The zone is tested after the subtraction, so a release on the very step that uses up the
        // time still counts. With steps of 50 ms the button lasts 100 steps, and taps in between
        // do not extend it.
        skipButtonMs -= dtMs;
        GuiLevel* layout = SkipButtonLayout();
        // An unskippable scene shows its button as well, but a release on it does nothing.
        if (cinematicSkippable && layout &&
            touches->FindTouchInRect(SkipZone(*layout), TouchManager::Up)) {
            if (SoundManager* sound = SoundManager::GetInstance())
                sound->PlaySound("sfx_ui_select", 0.0f, 0.0f, 0.0f);
            cinematicSkipRequested = true;
            StartFade(FadeOut, SkipFadeOutMs, FullStrength);
        }
        return;
    }
    // The touches lie on the screen by construction: any release shows the button.
    for (int32_t i = 0; i < TouchManager::SlotCount; ++i) {
        // One release is enough. The zone is first tested on the next step, when the timer is
        // above 0.
        if (touches->GetSlot(i).state == TouchManager::Up) {
            skipButtonMs = SkipButtonShowMs;
            break;
        }
    }
}

void GS_GamePlay::DrawCinematic() {
    if (skipButtonMs <= 0) return;
    GuiLevel* layout = SkipButtonLayout();
    if (!layout) return;
    layout->Draw();
    TouchManager* touches = TouchManager::GetInstance();
    // A touch in any state counts here, so the pressed look appears while the finger is down,
    // whereas the skip itself waits for the release.
    if (cinematicSkippable && touches &&
        touches->FindTouchInRect(SkipZone(*layout), TouchManager::AnyState))
        layout->DrawRecord(SkipButtonPressed, 0.0f, 0.0f);
}

// Both parts are needed: the death camera sets the flag without switching the AI off, and scripts
// may switch the AI without a cinematic.
bool GS_GamePlay::IsCinematicActive() const {
    return cinematic && !AICharacter::globalAiEnabled;
}
