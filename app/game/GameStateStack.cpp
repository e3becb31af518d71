#include "app/game/GameStateStack.h"

#include "sound/SoundManager.h"

int32_t GameStateStack::top = 0;
GameState* GameStateStack::ring[GameStateStack::RingSize] = {};
GameState* GameStateStack::current = nullptr;
GameState* GameStateStack::pending = nullptr;
bool GameStateStack::clearHistory = false;

namespace {

int32_t SlotBelow(int32_t slot) {
    return slot == 0 ? GameStateStack::RingSize - 1 : slot - 1;
}

} // namespace

void GameStateStack::ChangeState(GameState* next) {
    if (current) {
        // The oldest stored state makes room; it was left already and gets no second Leave.
        delete ring[top];
        ring[top] = current;
        current->Leave();
        top = top == RingSize - 1 ? 0 : top + 1;
    }
    current = next;
    current->Enter();
}

void GameStateStack::ChangeStateClearHistory(GameState* next) {
    ChangeState(next);
    clearHistory = true;
}

void GameStateStack::Back() {
    int32_t slot = SlotBelow(top);
    if (!ring[slot] || pending) return;
    GameState* previous = ring[slot];
    ring[slot] = nullptr;
    top = slot;
    pending = current;
    current = previous;
    current->Enter();
}

void GameStateStack::Update() {
    if (current) {
        // The state may change, go back or clear the stack here; what it left behind is
        // finished below, in the same step.
        current->Update();
        delete pending;
        pending = nullptr;
        if (clearHistory) ClearHistory();
    }
    if (SoundManager* sound = SoundManager::GetInstance()) sound->Update();
}

void GameStateStack::ClearHistory() {
    // Stored states form one run below top, so the walk stops at the first empty slot.
    top = SlotBelow(top);
    while (ring[top]) {
        delete ring[top];
        ring[top] = nullptr;
        top = SlotBelow(top);
    }
    top = 0;
    clearHistory = false;
}

void GameStateStack::Render() {
    if (current) current->Render();
}

void GameStateStack::DestroyAll() {
    // Cleared before deleting, so a state deleted here that asks the stack sees no dangling
    // pointer.
    GameState* oldCurrent = current;
    GameState* oldPending = pending;
    current = nullptr;
    pending = nullptr;
    delete oldCurrent;
    delete oldPending;
    for (GameState*& slot : ring) {
        GameState* state = slot;
        slot = nullptr;
        delete state;
    }
}

void GameStateStack::Reset() {
    current = nullptr;
    for (GameState*& slot : ring) slot = nullptr;
    top = 0;
    clearHistory = false;
}
