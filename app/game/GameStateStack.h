#pragma once
// The one stack of game states: the current state, a state waiting to be deleted, and a ring of
// the ten most recent previous states. It owns every state it holds; a state is in at most one
// of these places. Only the renderer thread uses it, so nothing is locked.
#include "app/game/GameState.h"

#include <cstdint>

class GameStateStack {
public:
    static constexpr int32_t RingSize = 10;

    GameStateStack() = delete;

    // Moves the current state (if any) into ring slot top, deleting that slot's old occupant
    // first without a Leave, calls the old state's Leave, advances top, then enters next.
    static void ChangeState(GameState* next);
    // ChangeState, then the next Update deletes every previous state.
    static void ChangeStateClearHistory(GameState* next);
    // Returns to the newest previous state; the state left waits for the next Update to be
    // deleted and gets no Leave. Ignored when that ring slot is empty or a state is waiting.
    static void Back();
    // Updates the current state, then deletes the waiting state and, when asked, the history;
    // always ends with the sound manager's update.
    static void Update();
    static void Render();
    // Deletes every state it holds; top keeps its value.
    static void DestroyAll();
    // Empties every place without deleting anything; the start state of the stack.
    static void Reset();

    static GameState* GetCurrent() { return current; }
    static GameState* GetPending() { return pending; }
    static GameState* GetRingSlot(int32_t slot) { return ring[slot]; }
    // Forgets the stored state of the slot without deleting it.
    static void ClearRingSlot(int32_t slot) { ring[slot] = nullptr; }
    static int32_t GetTop() { return top; }

private:
    static void ClearHistory();

    static int32_t top;
    static GameState* ring[RingSize];
    static GameState* current;
    static GameState* pending;
    static bool clearHistory;
};
