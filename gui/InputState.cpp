/*
 * Collects key requests in two atomic sets and applies them once per Update. A key that goes down
 * enters shortPress, moves to held after 400 ms, and leaves either set with a release edge when it
 * goes up, so it is in at most one of the two.
 */
#include "gui/InputState.h"

#include "engine/core/System.h"

bool InputState::SetKeyDown(int32_t key) {
    if (!InRange(key)) return false;
    pendingDown.fetch_or(Bit(key));
    return true;
}

bool InputState::SetKeyUp(int32_t key) {
    if (!InRange(key)) return false;
    pendingUp.fetch_or(Bit(key));
    return true;
}

void InputState::Update() {
    const int64_t now = System::GetTimeMs();
    // The exchange reads and empties in one step, so a request arriving now waits for the next
    // Update.
    const KeySet requestedUp = pendingUp.exchange(0);
    const KeySet requestedDown = pendingDown.exchange(0);
    // A key with both requests changes state: one that was up goes down, one that was down goes
    // up.
    const KeySet next = (down & ~requestedUp) | (requestedDown & ~down);
    pressed = next & ~down;
    down = next;
    released = 0;
    for (int32_t key = 0; key < KeyCount; ++key) {
        const KeySet bit = Bit(key);
        const bool isDown = (down & bit) != 0;
        // A key pressed at 1000 ms becomes held in the first Update at or after 1400 ms.
        if (shortPress & bit) {
            if (!isDown) {
                pressTime[key] = 0;
                shortPress &= ~bit;
                released |= bit;
            } else if (pressTime[key] > 0 && now - pressTime[key] >= HoldMs) {
                shortPress &= ~bit;
                held |= bit;
            } else if (pressTime[key] > now) {
                // The clock was set back: the press counts from now, so the key is held later
                // instead of never.
                pressTime[key] = now;
            }
        } else if (held & bit) {
            if (!isDown) {
                released |= bit;
                held &= ~bit;
                pressTime[key] = 0;
            }
        } else if (isDown) {
            shortPress |= bit;
            pressTime[key] = now;
        }
    }
}

void InputState::Clear() {
    pendingDown.store(0);
    pendingUp.store(0);
    down = pressed = released = shortPress = held = 0;
    for (int64_t& time : pressTime) time = 0;
}
