/*
 * Turns queued touch events into a fixed set of touch slots and, through key zones, into key
 * requests to InputState. The push methods only append to the queue under its lock; Update, meant
 * to run once per step, applies the events, then the zones, and frees ended touches last. The Find
 * methods read the slots between updates. The slots and zones have no lock, so everything but
 * pushing and GetQueuedCount belongs on one thread.
 */
#include "gui/TouchManager.h"

#include "gui/InputState.h"

#include <cmath>

namespace {

bool InMask(const TouchManager::Slot& slot, int32_t mask) {
    return slot.InUse() && (slot.state & mask) != 0;
}

bool Ended(const TouchManager::Slot& slot) {
    return slot.state == TouchManager::Up || slot.state == TouchManager::Cancel;
}

void Release(TouchManager::Slot& slot) {
    slot.pointer = TouchManager::NoPointer;
    slot.state = TouchManager::Free;
    slot.claim = TouchManager::NoClaim;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= TouchManager::ZoneTolerance;
}

} // namespace

// A touch going down has to be queued here: ApplyQueue reads the down position of such events, and
// Push fills in just the current one.
void TouchManager::PushTouchDown(int32_t pointer, int32_t x, int32_t y) {
    Slot event;
    event.pointer = pointer;
    event.state = Down;
    event.downX = event.curX = static_cast<float>(x);
    event.downY = event.curY = static_cast<float>(y);
    Push(event);
}

void TouchManager::Push(int32_t type, int32_t pointer, int32_t x, int32_t y) {
    Slot event;
    event.pointer = pointer;
    event.state = type;
    event.curX = static_cast<float>(x);
    event.curY = static_cast<float>(y);
    Push(event);
}

void TouchManager::Push(const Slot& event) {
    std::lock_guard<std::mutex> hold(queueLock);
    // A full queue gives up its oldest event, so the newest state of a touch still arrives.
    if (queue.size() >= MaxQueuedEvents) queue.pop_front();
    queue.push_back(event);
}

size_t TouchManager::GetQueuedCount() const {
    std::lock_guard<std::mutex> hold(queueLock);
    return queue.size();
}

void TouchManager::Update() {
    // Has to come first, since the flag tells ApplyQueue which slots already changed in this step
    // and the loop below which ended touches are new.
    for (Slot& slot : slots) slot.changed = false;
    ApplyQueue();
    ApplyKeyZones();
    // A touch that ended in the last update has been seen by one step of polls.
    for (Slot& slot : slots) {
        if (slot.InUse() && !slot.changed && Ended(slot)) Release(slot);
    }
}

void TouchManager::ApplyQueue() {
    std::lock_guard<std::mutex> hold(queueLock);
    // Events that go back wait behind the ones pushed meanwhile; the count is taken first so
    // each event is looked at once.
    for (size_t n = queue.size(); n > 0; --n) {
        const Slot event = queue.front();
        queue.pop_front();
        Slot* slot = FindOrAllocSlot(event.pointer, event.state == Down);
        if (!slot) continue; // an unknown pointer, or all ten slots in use
        // A quick tap queues down and up within one step. The down is applied now and the up goes
        // back for the next Update, so polls see both states.
        if (slot->changed) {
            queue.push_back(event); // one state change per slot per step
            continue;
        }
        if (event.state == Down) {
            slot->downX = slot->curX = event.downX;
            slot->downY = slot->curY = event.downY;
        } else {
            slot->curX = event.curX;
            slot->curY = event.curY;
        }
        // An event that repeats the slot's state leaves the flag false, so several of them in one
        // step fold into the latest position.
        slot->changed = slot->state != event.state;
        slot->state = event.state;
    }
}

void TouchManager::ApplyKeyZones() {
    InputState* input = InputState::GetInstance();
    for (Slot& slot : slots) {
        if (!slot.InUse() || !slot.changed) continue;
        if (slot.state == Down) {
            const TouchKeyZone* zone = ZoneAt(slot.downX, slot.downY);
            // The claim is fixed when the touch goes down. Its end releases that key even if the
            // finger has left the zone or the zone has been disabled or removed since.
            slot.claim = zone ? zone->key : NoClaim;
            if (zone && input) input->SetKeyDown(zone->key);
        } else if (Ended(slot) && slot.claim >= 0 && input) {
            input->SetKeyUp(slot.claim);
        }
    }
}

const TouchKeyZone* TouchManager::ZoneAt(float x, float y) const {
    for (const TouchKeyZone& zone : zones)
        if (zone.enabled && zone.rect.Holds(x, y)) return &zone;
    return nullptr;
}

// Queued events stay and meet the next Update, where those of a forgotten pointer are dropped
// until it goes down again. Reset empties the queue as well.
void TouchManager::ClearTouches() {
    for (Slot& slot : slots) Release(slot);
}

void TouchManager::Reset() {
    for (Slot& slot : slots) {
        Release(slot);
        slot.changed = false;
    }
    std::lock_guard<std::mutex> hold(queueLock);
    queue.clear();
}

TouchManager::Slot* TouchManager::FindInRect(const TouchRect& rect, int32_t stateMask,
                                             const int32_t* skipPointer) {
    for (Slot& slot : slots) {
        if (!InMask(slot, stateMask) || (skipPointer && slot.pointer == *skipPointer)) continue;
        // A touch in state Down is tested where it began, any other where it is now.
        // FindTouchInCircle uses the starting point in every state.
        const bool atDown = slot.state == Down;
        if (rect.Holds(atDown ? slot.downX : slot.curX, atDown ? slot.downY : slot.curY))
            return &slot;
    }
    return nullptr;
}

TouchManager::Slot* TouchManager::FindTouchInCircle(float x, float y, float radius,
                                                    int32_t stateMask) {
    for (Slot& slot : slots) {
        if (!InMask(slot, stateMask)) continue;
        const float dx = slot.downX - x;
        const float dy = slot.downY - y;
        if (dx * dx + dy * dy <= radius * radius) return &slot;
    }
    return nullptr;
}

TouchManager::Slot* TouchManager::FindClaimedTouch(int32_t key, int32_t stateMask, int32_t n) {
    for (Slot& slot : slots) {
        if (!InMask(slot, stateMask) || slot.claim < 0 || slot.claim != key) continue;
        // Counts matches from 0 in slot order, not by age: n = 1 gives the second one.
        if (n-- == 0) return &slot;
    }
    return nullptr;
}

TouchManager::Slot* TouchManager::FindOrAllocSlot(int32_t pointer, bool allocate) {
    // An existing slot is looked for first, so a pointer never holds two. This includes an ended
    // touch not yet freed, which a new down simply revives.
    for (Slot& slot : slots)
        if (slot.pointer == pointer && slot.pointer != NoPointer) return &slot;
    if (!allocate) return nullptr;
    for (Slot& slot : slots) {
        if (!slot.InUse() && slot.pointer == NoPointer) {
            slot.pointer = pointer;
            return &slot;
        }
    }
    return nullptr;
}

int32_t TouchManager::CountTouches() const {
    int32_t count = 0;
    for (const Slot& slot : slots) count += slot.InUse();
    return count;
}

void TouchManager::AddKeyZone(const TouchRect& rect, int32_t key) {
    zones.push_back(TouchKeyZone{rect, key, true});
}

// Edges are compared within ZoneTolerance, not for equality. The pointer leads into the storage of
// zones, so adding or removing a zone can invalidate it.
TouchKeyZone* TouchManager::FindKeyZone(const TouchRect& rect, int32_t key) {
    if (key < 0) return nullptr;
    for (TouchKeyZone& zone : zones) {
        if (zone.key == key && Near(zone.rect.left, rect.left) && Near(zone.rect.top, rect.top) &&
            Near(zone.rect.right, rect.right) && Near(zone.rect.bottom, rect.bottom))
            return &zone;
    }
    return nullptr;
}

void TouchManager::RemoveKeyZone(const TouchRect& rect, int32_t key) {
    if (TouchKeyZone* zone = FindKeyZone(rect, key))
        zones.erase(zones.begin() + (zone - zones.data()));
}

TouchKeyZone* TouchManager::FindKeyZoneByKey(int32_t key) {
    for (TouchKeyZone& zone : zones)
        if (zone.key == key) return &zone;
    return nullptr;
}
