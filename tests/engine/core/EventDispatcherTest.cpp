/*
 * Checks event delivery: listeners are registered under a type id, and dispatching an event calls
 * those under its id in registration order. Listeners are matched for removal by their owner
 * pointer, not by identity, which decides which entry goes when one owner has several. The tests
 * write tags into a log and compare the whole sequence, also when listeners remove, add or
 * dispatch during a delivery. The last test covers the global manager pointer.
 */
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventManager.h"
#include "engine/core/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::common::EventPtr;
using game::common::GameEvent;

namespace {

// Records its calls into a shared log under its own tag.
struct Recorder {
    std::vector<std::string>* log;
    std::string tag;
    void OnEvent(EventPtr event) { log->push_back(tag + ":" + std::to_string(event->GetTypeId())); }
};

EventPtr MakeEvent1() {
    return std::make_shared<GameEvent<1>>();
}

} // namespace

TEST(EventDispatcher, ListenersRunInRegistrationOrderPerTypeId) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    EventDispatcher d;
    d.AddListener(1, EventListener::Bind(&a, &Recorder::OnEvent));
    d.AddListener(2, EventListener::Bind(&c, &Recorder::OnEvent));
    d.AddListener(1, EventListener::Bind(&b, &Recorder::OnEvent));
    d.AddListener(1, EventListener::Bind(&c, &Recorder::OnEvent));
    // Although c was registered for id 2 before b came to id 1, the log follows the dispatches: id
    // 1 with a, b, c, then id 2.
    d.Dispatch(MakeEvent1());
    d.Dispatch(std::make_shared<GameEvent<2>>());
    d.Dispatch(std::make_shared<GameEvent<3>>()); // nobody registered: nothing happens
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "c:1", "c:2"}));
    EXPECT_FALSE(d.HasListeners(3));
}

TEST(EventDispatcher, EmptiedIdStillHasListeners) {
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    EventDispatcher d;
    auto listener = EventListener::Bind(&a, &Recorder::OnEvent);
    d.AddListener(1, listener);
    EXPECT_TRUE(d.RemoveListener(listener, 1));
    EXPECT_FALSE(d.RemoveListener(listener, 1));
    EXPECT_FALSE(d.RemoveListener(listener, 7));
    // An id counts as having listeners once one was added, even after its list has become empty.
    // Use ListenerCount to learn whether anything is left; id 3 in the test above was never used
    // and gives false.
    EXPECT_TRUE(d.HasListeners(1));
    d.Dispatch(MakeEvent1());
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, RemoveTakesTheFirstEntryOfTheSameOwner) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    EventDispatcher d;
    // Owner a has two entries with b between them, so the log shows which one was removed: "a1"
    // goes and "a2" stays behind b.
    d.AddListener(1, std::make_shared<EventListener>(&a, [&](EventPtr) { log.push_back("a1"); }));
    d.AddListener(1, EventListener::Bind(&b, &Recorder::OnEvent));
    d.AddListener(1, std::make_shared<EventListener>(&a, [&](EventPtr) { log.push_back("a2"); }));
    // A fresh listener bound for the same owner finds the first of its entries.
    EXPECT_TRUE(d.RemoveListener(EventListener::Bind(&a, &Recorder::OnEvent), 1));
    d.Dispatch(MakeEvent1());
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a2"}));
}

TEST(EventDispatcher, OnceEntryRemovesTheFirstSameOwnerEntry) {
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    EventDispatcher d;
    d.AddListener(1, std::make_shared<EventListener>(&a, [&](EventPtr) { log.push_back("kept"); }));
    d.AddListener(1, std::make_shared<EventListener>(&a, [&](EventPtr) { log.push_back("once"); }),
                  true);
    d.Dispatch(MakeEvent1());
    // Now the once-entry is the first of its owner, so this run removes the entry itself and the
    // count ends at 0.
    d.Dispatch(MakeEvent1());
    // The once-entry removed the earlier entry of its owner, so it runs a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "once", "once"}));
    EXPECT_EQ(d.ListenerCount(1), 0);
}

TEST(EventDispatcher, ListenerMayRemoveItselfOrOthersDuringDelivery) {
    std::vector<std::string> log;
    int owners[4] = {};
    EventDispatcher d;
    // The lambdas capture this array by reference and look listeners up when they run. It also
    // holds a reference to each listener, so one that removes itself is not destroyed in the
    // middle of its own call.
    EventListenerPtr listeners[4];
    // 0 removes itself, 1 removes 2 (the next entry) and 0 again (already gone), 3 runs.
    listeners[0] = std::make_shared<EventListener>(&owners[0], [&](EventPtr) {
        log.push_back("0");
        d.RemoveListener(listeners[0], 1);
    });
    listeners[1] = std::make_shared<EventListener>(&owners[1], [&](EventPtr) {
        log.push_back("1");
        d.RemoveListener(listeners[2], 1);
        d.RemoveListener(listeners[0], 1);
    });
    listeners[2] =
        std::make_shared<EventListener>(&owners[2], [&](EventPtr) { log.push_back("2"); });
    listeners[3] = std::make_shared<EventListener>(&owners[3], [&](EventPtr) {
        log.push_back("3");
        d.RemoveListener(listeners[1], 1);
        d.RemoveListener(listeners[3], 1);
    });
    for (auto& l : listeners) d.AddListener(1, l);
    d.Dispatch(MakeEvent1());
    // Removing entry 0 while it runs must not make the delivery skip 1, which moves into its
    // place. Entry 2 is gone before its turn, and 3 still runs although the list has shrunk twice
    // before it.
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3"}));
    EXPECT_EQ(d.ListenerCount(1), 0);
    log.clear();
    d.Dispatch(MakeEvent1());
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, EntriesAddedDuringDeliveryAreReachedAndNestedDispatchIsSafe) {
    std::vector<std::string> log;
    int ownerA = 0, ownerB = 0, ownerC = 0;
    EventDispatcher d;
    EventListenerPtr c =
        std::make_shared<EventListener>(&ownerC, [&](EventPtr) { log.push_back("c"); });
    EventListenerPtr a = std::make_shared<EventListener>(&ownerA, [&](EventPtr) {
        log.push_back("a");
        // True just for the first call, when the log holds the single "a"; otherwise the nested
        // dispatch would recurse without end.
        if (log.size() == 1) {
            for (int i = 0; i < 64; ++i) // grow the list well past its capacity
                d.AddListener(2, c);
            d.AddListener(1, c, true);
            d.Dispatch(MakeEvent1()); // nested: a again, then c (once), then b
        }
    });
    EventListenerPtr b =
        std::make_shared<EventListener>(&ownerB, [&](EventPtr) { log.push_back("b"); });
    d.AddListener(1, a);
    d.AddListener(1, b);
    d.Dispatch(MakeEvent1());
    // The outer delivery logs a, the nested one logs a, b, c, and the outer one resumes with b.
    // The c entry was registered for one call and is already removed by then, so it does not run
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "c", "b"}));
    EXPECT_EQ(d.ListenerCount(1), 2);
    EXPECT_EQ(d.ListenerCount(2), 64);
}

TEST(EventDispatcher, ListenerGetsItsOwnCopyOfTheEvent) {
    EventDispatcher d;
    int owner = 0;
    long seen = 0;
    d.AddListener(
        1, std::make_shared<EventListener>(&owner, [&](EventPtr e) { seen = e.use_count(); }));
    EventPtr event = MakeEvent1();
    d.Dispatch(event);
    // During the call at least two references exist, the test's own and the listener's parameter.
    // Afterwards the count is back to 1, so the dispatcher keeps no reference to a delivered
    // event.
    EXPECT_GE(seen, 2);
    EXPECT_EQ(event.use_count(), 1);
}

TEST(EventManager, InstancePointerFollowsLifetime) {
    // Holds as long as no other manager is alive in the test process; construction sets the
    // pointer and destruction resets it to null.
    EXPECT_EQ(EventManager::GetInstance(), nullptr);
    {
        EventManager manager;
        EXPECT_EQ(EventManager::GetInstance(), &manager);
    }
    EXPECT_EQ(EventManager::GetInstance(), nullptr);
}
