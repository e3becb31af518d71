#pragma once
// Touch input in a 480-unit-wide space: ten touch slots that the game reads, and the queue of
// events that the host's UI thread fills while the logic step runs. The queue is locked; the
// slots belong to the game thread.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <deque>
#include <mutex>

struct TouchRect {
    int32_t x0, y0, x1, y1;
};

class TouchManager : public InstanceHolder<TouchManager> {
public:
    static constexpr int32_t SlotCount = 10;
    // Event types, and the state a slot takes from them.
    enum : int32_t { Free = 0, Down = 1, Move = 2, Up = 4, Cancel = 8 };

    struct Event {
        int32_t type;
        int32_t pointer;
        int32_t x, y;
    };
    struct Slot {
        int32_t state = Free;
        int32_t pointer = -1;
        int32_t x = 0, y = 0;
    };

    // Any thread.
    void PushTouchDown(int32_t pointer, int32_t x, int32_t y) { Push(Down, pointer, x, y); }
    void PushTouchMove(int32_t pointer, int32_t x, int32_t y) { Push(Move, pointer, x, y); }
    void PushTouchUp(int32_t pointer, int32_t x, int32_t y) { Push(Up, pointer, x, y); }
    void PushTouchCancel(int32_t pointer, int32_t x, int32_t y) { Push(Cancel, pointer, x, y); }

    // Game thread. Slots released or cancelled in the last step become free; then queued events
    // are applied in order, one change per slot per step: an event for a slot that already
    // changed waits, with every later event, for the next step.
    void Update();
    void ClearTouches();
    // Frees every slot and empties the queue.
    void Reset();

    // The first slot in use whose state is in the mask (-1: any) and whose point lies in the
    // rectangle, or -1.
    int32_t FindTouchInRect(const TouchRect& rect, int32_t stateMask) const;
    const Slot& GetSlot(int32_t index) const { return slots[index]; }
    size_t GetQueuedCount() const;

private:
    void Push(int32_t type, int32_t pointer, int32_t x, int32_t y);
    int32_t FindSlot(int32_t pointer) const;

    Slot slots[SlotCount];
    mutable std::mutex queueLock;
    std::deque<Event> queue;
};
