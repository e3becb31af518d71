#pragma once
// Drives a character's state machine from events: matches an event against the current
// state's transitions (taken at once, after a delay, or only within a time window of the
// animation) and switches the actor. Every character gets one when it is initialised; the
// player's controller extends it.
#include <cstdint>

class Actor;
struct StateTransition;

class ActorController {
public:
    // Links itself to the actor (when there is one).
    explicit ActorController(Actor* actor);
    ActorController(const ActorController&) = delete;
    ActorController& operator=(const ActorController&) = delete;
    // Unlinks itself from the actor it still drives.
    virtual ~ActorController();

    virtual void Update() {}
    // Switches to the record's target unless a level clip drives the actor or the record is
    // disabled.
    virtual void ApplyTransition(const StateTransition& record);
    // The first event transition of that event and parameter whose window holds time (its end
    // included); 1 when one matched.
    virtual int32_t HandleEvent(int32_t event, int32_t time, int32_t param);
    // The first timed transition of that event whose window holds time (its end excluded)
    // decides; a disabled one hides later ones. 1 when one was applied.
    virtual int32_t HandleTimedEvent(int32_t event, int32_t time);
    // Event 2 when dying or dead, 1 after a fall above FatalFallHeight, else 0; true when a
    // transition was taken.
    virtual bool OnLanded(float fallHeight);
    virtual void RaiseEvent4();
    virtual void RaiseEvent3();
    virtual void RaiseEvent5();
    virtual void RaiseEvent6();
    virtual void SetEnabled(bool on) { enabled = on; }
    // The actor is being destroyed before its controller.
    virtual void OnActorDestroyed() { actor = nullptr; }
    virtual void BeginAim() {}
    virtual void EndAim() {}

    void ClearPending() { pendingTransition = nullptr; }
    // The pending transition when the animation reached its delay or wrapped.
    void ApplyPendingIfDue(int32_t time, int32_t previousTime);

    static constexpr float FatalFallHeight = 5.0f;

    const StateTransition* pendingTransition = nullptr;
    Actor* actor;
    bool enabled = true;

private:
    int32_t AnimationTime() const;
};
