#pragma once
// The game keys of the current step as two 64-bit sets, key-down and key-up. The host's UI
// thread sets bits while the game thread reads and clears them, so both sets are atomic.
#include "engine/core/InstanceHolder.h"

#include <atomic>
#include <cstdint>

class InputState : public InstanceHolder<InputState> {
public:
    static constexpr int32_t KeyCount = 64;

    // False for an index outside 0..63, which is refused.
    bool SetKeyDown(int32_t index);
    bool SetKeyUp(int32_t index);
    bool IsKeyDown(int32_t index) const;
    bool IsKeyUp(int32_t index) const;
    uint64_t GetKeyDownSet() const { return keyDown.load(); }
    uint64_t GetKeyUpSet() const { return keyUp.load(); }
    void Clear();

private:
    std::atomic<uint64_t> keyDown{0};
    std::atomic<uint64_t> keyUp{0};
};
