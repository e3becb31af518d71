#pragma once
// The key indices one player of an animation last used, so that playback moving forward finds
// its keys with a few comparisons instead of a search.
#include <cstdint>

class AnimationCursor {
public:
    // The slots: position and UV offset, rotation and UV angle, scale and UV scale.
    static constexpr int32_t PositionSlot = 0;
    static constexpr int32_t RotationSlot = 1;
    static constexpr int32_t ScaleSlot = 2;
    static constexpr int32_t SlotCount = 3;
    static constexpr int32_t NoKey = -1;
    static constexpr int32_t KeyCursorTypeId = 1;

    virtual ~AnimationCursor() = default;
    virtual int32_t GetTypeId() const { return KeyCursorTypeId; }
    virtual void Reset() {
        for (int32_t& slot : keys) slot = NoKey;
    }

    int32_t keys[SlotCount] = {NoKey, NoKey, NoKey};
};
