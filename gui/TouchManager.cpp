#include "gui/TouchManager.h"

namespace {

// Bounds the queue if the game stops reading it; the oldest events go first.
constexpr size_t MaxQueuedEvents = 256;

} // namespace

void TouchManager::Push(int32_t type, int32_t pointer, int32_t x, int32_t y) {
    std::lock_guard<std::mutex> hold(queueLock);
    if (queue.size() >= MaxQueuedEvents) queue.pop_front();
    queue.push_back(Event{type, pointer, x, y});
}

size_t TouchManager::GetQueuedCount() const {
    std::lock_guard<std::mutex> hold(queueLock);
    return queue.size();
}

int32_t TouchManager::FindSlot(int32_t pointer) const {
    for (int32_t i = 0; i < SlotCount; ++i) {
        if (slots[i].state != Free && slots[i].pointer == pointer) return i;
    }
    return -1;
}

void TouchManager::Update() {
    for (Slot& slot : slots) {
        if (slot.state == Up || slot.state == Cancel) slot = Slot();
    }
    bool changed[SlotCount] = {};
    std::lock_guard<std::mutex> hold(queueLock);
    while (!queue.empty()) {
        const Event event = queue.front();
        int32_t index = FindSlot(event.pointer);
        if (index < 0 && event.type == Down) {
            for (int32_t i = 0; i < SlotCount && index < 0; ++i) {
                if (slots[i].state == Free && !changed[i]) index = i;
            }
            if (index < 0) {
                queue.pop_front(); // all ten slots in use
                continue;
            }
        }
        if (index < 0) {
            queue.pop_front(); // a move or release of a touch the game never saw
            continue;
        }
        if (changed[index]) break;
        changed[index] = true;
        slots[index].state = event.type;
        slots[index].pointer = event.pointer;
        slots[index].x = event.x;
        slots[index].y = event.y;
        queue.pop_front();
    }
}

void TouchManager::ClearTouches() {
    for (Slot& slot : slots) slot = Slot();
}

void TouchManager::Reset() {
    ClearTouches();
    std::lock_guard<std::mutex> hold(queueLock);
    queue.clear();
}

int32_t TouchManager::FindTouchInRect(const TouchRect& rect, int32_t stateMask) const {
    for (int32_t i = 0; i < SlotCount; ++i) {
        const Slot& slot = slots[i];
        if (slot.state == Free || !(slot.state & stateMask)) continue;
        if (slot.x >= rect.x0 && slot.x <= rect.x1 && slot.y >= rect.y0 && slot.y <= rect.y1)
            return i;
    }
    return -1;
}
