/*
 * Turns events into state changes by searching the transitions of the actor's current state.
 * HandleEvent may apply a match at once or keep it pending until ApplyPendingIfDue finds its delay
 * over; HandleTimedEvent applies at once. Both end in ApplyTransition, and OnLanded and the Raise
 * methods feed the timed search with the animation's time.
 */
#include "game/characters/actor/ActorController.h"

#include "engine/core/StateMachineData.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimationPlayer.h"

namespace {
constexpr int32_t EventTransition = 0;
constexpr int32_t TimedTransition = 1;
} // namespace

ActorController::ActorController(Actor* actor) : actor(actor) {
    if (actor) actor->controller = this;
}

ActorController::~ActorController() {
    if (actor) actor->DetachController(this);
}

void ActorController::ApplyTransition(const StateTransition& record) {
    // While a clip drives the actor the change is dropped, though the event handlers still report
    // the event as handled.
    if (!actor || actor->IsClipDriven() || !record.hasTarget) return;
    actor->SetState(record.target, true);
}

// The first matching record wins. A negative start never matches and a negative end leaves the
// window open. For a window of 200 to 500, time 500 still matches here, but not in
// HandleTimedEvent.
int32_t ActorController::HandleEvent(int32_t event, int32_t time, int32_t param) {
    if (!actor || !actor->currentState) return 0;
    for (const StateTransition& t : actor->currentState->GetTransitions()) {
        if (t.kind != EventTransition || t.event != event || t.parameter != param) continue;
        if (t.windowStart < 0 || t.windowStart > time) continue;
        if (t.windowEnd >= 0 && time > t.windowEnd) continue;
        if (t.delay > 0) {
            // Points into the state's own list, so that list must outlive the wait. A later match
            // replaces it.
            pendingTransition = &t;
        } else {
            pendingTransition = nullptr;
            ApplyTransition(t);
        }
        return 1;
    }
    return 0;
}

int32_t ActorController::HandleTimedEvent(int32_t event, int32_t time) {
    if (!actor || !actor->currentState) return 0;
    for (const StateTransition& t : actor->currentState->GetTransitions()) {
        if (t.kind != TimedTransition || t.event != event) continue;
        if (t.windowStart < 0 || t.windowStart > time) continue;
        if (t.windowEnd >= 0 && time >= t.windowEnd) continue;
        // A match without a target ends the search, so later records are not tried.
        if (!t.hasTarget) return 0;
        ApplyTransition(t);
        return 1;
    }
    return 0;
}

void ActorController::ApplyPendingIfDue(int32_t time, int32_t previousTime) {
    if (!pendingTransition) return;
    // A time below the previous one means the animation started over, and that also ends the wait.
    // With a delay of 800, going from 760 to 790 waits, but going from 790 to 20 applies the
    // transition.
    if (time < pendingTransition->delay && time >= previousTime) return;
    const StateTransition* record = pendingTransition;
    // Cleared first, so a transition that the state change itself makes pending is not wiped.
    pendingTransition = nullptr;
    ApplyTransition(*record);
}

int32_t ActorController::AnimationTime() const {
    const AnimationPlayer* player = actor ? actor->GetAnimationPlayer() : nullptr;
    return player ? player->time : 0;
}

// Being dead or dying outranks the fall height, so such an actor raises 2 even after a fatal fall.
bool ActorController::OnLanded(float fallHeight) {
    int32_t event = 0;
    if (actor && (actor->IsDying() || actor->IsDead()))
        event = 2;
    else if (fallHeight > FatalFallHeight)
        event = 1;
    return HandleTimedEvent(event, AnimationTime()) != 0;
}

void ActorController::RaiseEvent4() {
    HandleTimedEvent(4, AnimationTime());
}

void ActorController::RaiseEvent3() {
    HandleTimedEvent(3, AnimationTime());
}

void ActorController::RaiseEvent5() {
    if (actor) HandleTimedEvent(5, AnimationTime());
}

void ActorController::RaiseEvent6() {
    if (actor) HandleTimedEvent(6, AnimationTime());
}
