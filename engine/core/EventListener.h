#pragma once
// A callable registered with an EventDispatcher: a function taking the event, and the owner it
// was bound for. Removal finds entries by owner, so a subscriber can unregister with a fresh
// listener bound for itself.
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <utility>

class EventListener {
public:
    using Function = std::function<void(game::common::EventPtr)>;

    EventListener(const void* owner, Function function)
        : owner(owner), function(std::move(function)) {}

    // A listener calling owner->method(event).
    template <class T>
    static std::shared_ptr<EventListener> Bind(T* owner,
                                               void (T::*method)(game::common::EventPtr)) {
        return std::make_shared<EventListener>(
            owner,
            [owner, method](game::common::EventPtr event) { (owner->*method)(std::move(event)); });
    }

    void Invoke(game::common::EventPtr event) const { function(std::move(event)); }
    bool SameOwner(const EventListener& other) const { return owner == other.owner; }
    const void* Owner() const { return owner; }

private:
    const void* owner;
    Function function;
};

using EventListenerPtr = std::shared_ptr<EventListener>;
