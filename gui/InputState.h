#pragma once
// The 64 numbered game keys. Hardware keys, touch key zones and the on-screen pad request keys
// down and up; once per logic step Update turns the requests into the sets the game reads: keys
// down, keys that went down or up in this step, and keys down for less or more than 400 ms.
// The host's key entries request under the game's tick lock; the two request sets are atomic
// anyway, so a request from any thread is never lost.
#include "engine/core/InstanceHolder.h"

#include <atomic>
#include <cstdint>

class InputState : public InstanceHolder<InputState> {
public:
    using KeySet = uint64_t;
    static constexpr int32_t KeyCount = 64;
    // A key down this long (or longer) is held.
    static constexpr int64_t HoldMs = 400;
    // The key that fires the weapon in hand.
    static constexpr int32_t FireKey = 5;

    // Requests a key down or up for the next Update; false for a key outside 0..63.
    bool SetKeyDown(int32_t key);
    bool SetKeyUp(int32_t key);

    // Applies the requests: a key requested down while up goes down, one requested up while
    // down goes up, whatever the order of the two requests.
    void Update();
    // Forgets every set and press time: a key still held gives no release edge later.
    void Clear();

    bool IsKeyDown(int32_t key) const { return Has(down, key); }
    bool WasPressed(int32_t key) const { return Has(pressed, key); }
    bool WasReleased(int32_t key) const { return Has(released, key); }
    bool IsShortPress(int32_t key) const { return Has(shortPress, key); }
    bool IsHeld(int32_t key) const { return Has(held, key); }
    bool IsFireKeyDown() const { return IsKeyDown(FireKey); }
    // The requests not yet applied.
    KeySet GetKeyDownSet() const { return pendingDown.load(); }
    KeySet GetKeyUpSet() const { return pendingUp.load(); }
    KeySet GetDownSet() const { return down; }
    KeySet GetPressedSet() const { return pressed; }
    KeySet GetReleasedSet() const { return released; }
    KeySet GetHeldSet() const { return held; }
    int64_t GetPressTime(int32_t key) const { return InRange(key) ? pressTime[key] : 0; }

private:
    static bool InRange(int32_t key) { return key >= 0 && key < KeyCount; }
    static KeySet Bit(int32_t key) { return KeySet{1} << key; }
    static bool Has(KeySet set, int32_t key) { return InRange(key) && (set & Bit(key)) != 0; }

    std::atomic<KeySet> pendingDown{0};
    std::atomic<KeySet> pendingUp{0};
    KeySet down = 0;
    KeySet pressed = 0;
    KeySet released = 0;
    KeySet shortPress = 0;
    KeySet held = 0;
    // Clock time of each key's press; 0 while the key is up.
    int64_t pressTime[KeyCount] = {};
};
