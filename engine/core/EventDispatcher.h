#pragma once
// Delivers events synchronously to the listeners registered for their type id, in
// registration order. Listeners may add and remove listeners (themselves or others) while an
// event is being delivered: removed entries are only marked during delivery and dropped when
// the outermost delivery of that id ends, and entries appended during delivery are reached.
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

#include <cstdint>
#include <map>
#include <vector>

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // True when the id was ever registered, even if its list is empty now.
    bool HasListeners(int32_t typeId) const;
    // Appends an entry; a once-entry is removed right after its first call.
    void AddListener(int32_t typeId, EventListenerPtr listener, bool once = false);
    // Removes the first entry of the id whose listener has the same owner as the given one.
    bool RemoveListener(const EventListenerPtr& listener, int32_t typeId);
    void Dispatch(const game::common::EventPtr& event);
    // Live entries registered for the id.
    int ListenerCount(int32_t typeId) const;

protected:
    virtual void OnListenerAdded(int32_t typeId, const EventListenerPtr& listener);
    virtual void OnListenerRemoved(int32_t typeId, const EventListenerPtr& listener);

private:
    struct Entry {
        EventListenerPtr listener;
        bool once;
        bool removed;
    };
    struct ListenerList {
        std::vector<Entry> entries;
        int deliveryDepth = 0;
        bool hasRemoved = false;
    };

    static void Compact(ListenerList& list);

    std::map<int32_t, ListenerList> listeners;
};
