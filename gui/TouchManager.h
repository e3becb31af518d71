#pragma once
// Touch input in the 480-unit-wide space: the queue of events that the host's UI thread fills at
// any time, and the ten touch slots that every element, menu and the player controller polls.
// Once per logic step Update moves the queue into the slots, one state change per slot per step,
// and turns touches that go down in a key zone into InputState key requests. The queue is the
// only shared structure and is locked; the slots and zones belong to the logic step.
#include "engine/core/InstanceHolder.h"
#include "gui/TouchKeyZone.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class TouchManager : public InstanceHolder<TouchManager> {
public:
    static constexpr int32_t SlotCount = 10;
    // The queue keeps at most this many events; a push beyond drops the oldest.
    static constexpr size_t MaxQueuedEvents = 256;
    static constexpr int32_t NoPointer = -1;
    static constexpr int32_t NoClaim = -1;
    // Event types, and the state a slot takes from them; finders take a mask of these.
    enum : int32_t { Free = 0, Down = 1, Move = 2, Up = 4, Cancel = 8 };
    static constexpr int32_t AnyState = Down | Move | Up | Cancel;

    // A queued event and a slot share one shape; claim and changed are used by slots only.
    struct Slot {
        int32_t pointer = NoPointer;
        int32_t state = Free;
        float downX = 0, downY = 0;
        float curX = 0, curY = 0;
        // The key of the zone the touch went down in.
        int32_t claim = NoClaim;
        // The state changed in the last update.
        bool changed = false;

        bool InUse() const { return state != Free; }
    };

    // Any thread.
    void PushTouchDown(int32_t pointer, int32_t x, int32_t y);
    void PushTouchMove(int32_t pointer, int32_t x, int32_t y) { Push(Move, pointer, x, y); }
    void PushTouchUp(int32_t pointer, int32_t x, int32_t y) { Push(Up, pointer, x, y); }
    void PushTouchCancel(int32_t pointer, int32_t x, int32_t y) { Push(Cancel, pointer, x, y); }
    size_t GetQueuedCount() const;

    // Logic step.
    void Update();
    // Frees every slot; the queue stays.
    void ClearTouches();
    // Frees every slot, clears their change marks and empties the queue.
    void Reset();

    // The first slot (in slot order) in use, in a state of the mask, whose point lies in the
    // rectangle: the down point for a touch in state Down, the current point otherwise.
    Slot* FindTouchInRect(const TouchRect& rect, int32_t stateMask) {
        return FindInRect(rect, stateMask, nullptr);
    }
    // The same, skipping the slot of that pointer.
    Slot* FindTouchInRectExcept(const TouchRect& rect, int32_t stateMask, int32_t pointer) {
        return FindInRect(rect, stateMask, &pointer);
    }
    // The first slot in use, in a state of the mask, whose down point is within radius.
    Slot* FindTouchInCircle(float x, float y, float radius, int32_t stateMask);
    // The n-th (from 0) slot in use, in a state of the mask, that went down in key's zone.
    Slot* FindClaimedTouch(int32_t key, int32_t stateMask, int32_t n);
    // The slot of that pointer; else, when allocate, the first free slot, which takes it.
    Slot* FindOrAllocSlot(int32_t pointer, bool allocate);
    int32_t CountTouches() const;
    Slot& GetSlot(int32_t index) { return slots[index]; }
    const Slot& GetSlot(int32_t index) const { return slots[index]; }

    void AddKeyZone(const TouchRect& rect, int32_t key);
    // The zone of that key whose edges each lie within ZoneTolerance of the rectangle's.
    TouchKeyZone* FindKeyZone(const TouchRect& rect, int32_t key);
    void RemoveKeyZone(const TouchRect& rect, int32_t key);
    // The first zone of that key, enabled or not.
    TouchKeyZone* FindKeyZoneByKey(int32_t key);
    size_t GetKeyZoneCount() const { return zones.size(); }

    static constexpr float ZoneTolerance = 0.00005f;

private:
    void Push(int32_t type, int32_t pointer, int32_t x, int32_t y);
    void Push(const Slot& event);
    Slot* FindInRect(const TouchRect& rect, int32_t stateMask, const int32_t* skipPointer);
    void ApplyQueue();
    void ApplyKeyZones();
    const TouchKeyZone* ZoneAt(float x, float y) const;

    Slot slots[SlotCount];
    std::vector<TouchKeyZone> zones;
    mutable std::mutex queueLock;
    std::deque<Slot> queue;
};
