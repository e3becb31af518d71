#include "engine/core/EventDispatcher.h"

#include <algorithm>

bool EventDispatcher::HasListeners(int32_t typeId) const {
    return listeners.find(typeId) != listeners.end();
}

void EventDispatcher::AddListener(int32_t typeId, EventListenerPtr listener, bool once) {
    if (!listener) return;
    listeners[typeId].entries.push_back({listener, once, false});
    OnListenerAdded(typeId, listener);
}

bool EventDispatcher::RemoveListener(const EventListenerPtr& listener, int32_t typeId) {
    auto found = listeners.find(typeId);
    if (!listener || found == listeners.end()) return false;
    ListenerList& list = found->second;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Entry& entry = list.entries[i];
        if (entry.removed || !entry.listener->SameOwner(*listener)) continue;
        EventListenerPtr removed = entry.listener;
        if (list.deliveryDepth > 0) {
            // A delivery is walking this list by index: mark, drop later.
            entry.removed = true;
            entry.listener.reset();
            list.hasRemoved = true;
        } else {
            list.entries.erase(list.entries.begin() + ptrdiff_t(i));
        }
        OnListenerRemoved(typeId, removed);
        return true;
    }
    return false;
}

void EventDispatcher::Dispatch(const game::common::EventPtr& event) {
    if (!event) return;
    const int32_t typeId = event->GetTypeId();
    auto found = listeners.find(typeId);
    if (found == listeners.end()) return;
    // Map nodes are stable and never erased, so the list outlives the walk.
    ListenerList& list = found->second;
    ++list.deliveryDepth;
    // Entries appended during the walk are reached; the size is re-read every round.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        if (list.entries[i].removed) continue;
        // Own copies: the entry may be removed, or the vector grown, during the call.
        EventListenerPtr listener = list.entries[i].listener;
        const bool once = list.entries[i].once;
        listener->Invoke(event);
        if (once) RemoveListener(listener, typeId);
    }
    if (--list.deliveryDepth == 0 && list.hasRemoved) Compact(list);
}

int EventDispatcher::ListenerCount(int32_t typeId) const {
    auto found = listeners.find(typeId);
    if (found == listeners.end()) return 0;
    return int(std::count_if(found->second.entries.begin(), found->second.entries.end(),
                             [](const Entry& e) { return !e.removed; }));
}

void EventDispatcher::Compact(ListenerList& list) {
    std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
    list.hasRemoved = false;
}

void EventDispatcher::OnListenerAdded(int32_t, const EventListenerPtr&) {}
void EventDispatcher::OnListenerRemoved(int32_t, const EventListenerPtr&) {}
