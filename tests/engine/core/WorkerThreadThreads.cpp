/*
 * Drives the worker's single background thread through queueing, finishing, cancelling, clearing,
 * stopping and destruction, and checks which tasks ran and which were deleted. A task added with
 * true is deleted by the worker after its Run; one added with false goes to the finished list, and
 * whoever pops it owns it. JournalTask reports its run and its deletion to a Journal that both
 * threads use under a mutex. A Gate keeps the worker inside one task, so the test can arrange the
 * queue behind it without racing. Tasks keep references to the journal and the gate, which must
 * therefore outlive them.
 */
#include "engine/core/WorkerThread.h"

#include "engine/core/System.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits (up to a generous deadline) for something the worker does on its own thread.
bool WaitUntil(const std::function<bool()>& done) {
    // A task that never finishes becomes a failed assertion after ten seconds instead of a hung
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// What happened to the tasks of one test: which ran, in order, and which were deleted.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> runs;
    std::vector<std::string> deletions;

    void Ran(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex);
        runs.push_back(name);
    }
    void Deleted(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex);
        deletions.push_back(name);
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // appending.
    std::vector<std::string> Runs() {
        std::lock_guard<std::mutex> guard(mutex);
        return runs;
    }
    std::vector<std::string> Deletions() {
        std::lock_guard<std::mutex> guard(mutex);
        return deletions;
    }
};

// Lets a test hold a task inside its Run.
class Gate {
public:
    void Open() {
        std::lock_guard<std::mutex> guard(mutex);
        open = true;
        changed.notify_all();
    }
    // Reports that the task has arrived, then blocks until Open. The flags stay set and the waits
    // test them, so a gate opened early lets the task straight through and no wakeup is lost.
    void Pass() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        // Both directions share one condition variable, so this wakes the test thread in
        // WaitEntered.
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void WaitEntered() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
};

// Opens the gate from another thread a little later, while the test thread waits elsewhere.
std::thread OpenLater(Gate& gate) {
    // The thread holds the gate by reference, so the caller must join it before the gate goes out
    // of scope.
    return std::thread([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
}

class JournalTask : public WorkerTask {
public:
    JournalTask(Journal& journal, std::string name, Gate* gate = nullptr)
        : journal(journal), name(std::move(name)), gate(gate) {}
    ~JournalTask() override { journal.Deleted(name); }
    void Run() override {
        // Recorded before the gate, so a task that is still held already counts as run.
        journal.Ran(name);
        if (gate) gate->Pass();
    }

private:
    Journal& journal;
    std::string name;
    Gate* gate;
};

class WorkerThreadThreads : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so tasks deleted along with the worker can
    // still write to the journal.
    void TearDown() override { WorkerThread::DestroyInstance(); }

    WorkerTask* Task(const std::string& name, Gate* gate = nullptr) {
        return new JournalTask(journal, name, gate);
    }
    // Holds the worker inside a task named "gate" until the gate opens.
    WorkerTask* HoldWorker(Gate& gate) {
        WorkerTask* task = Task("gate", &gate);
        // Added as delete-when-done, so the gate task never shows up among the finished tasks. The
        // returned pointer is good only until the gate opens.
        worker->AddTask(task, true);
        gate.WaitEntered();
        return task;
    }

    Journal journal;
    // TearDown destroys the instance, so each test begins with a new worker.
    WorkerThread* worker = WorkerThread::GetInstance();
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(WorkerThreadThreads, TasksRunInQueueOrderAndFinishInThatOrder) {
    Gate gate;
    HoldWorker(gate);
    WorkerTask* a = Task("a");
    WorkerTask* b = Task("b");
    WorkerTask* c = Task("c");
    worker->AddTask(a, false);
    worker->AddTask(b, false);
    worker->AddTask(c, false);
    // The nines would show up if GetCounts left an output unwritten. The held task counts as
    // neither finished nor pending.
    uint32_t finished = 9, pending = 9;
    worker->GetCounts(&finished, &pending);
    EXPECT_EQ(finished, 0u);
    EXPECT_EQ(pending, 3u);
    EXPECT_TRUE(worker->HasPending());
    gate.Open();

    ASSERT_TRUE(WaitUntil([&] { return worker->GetFinishedCount() == 3; }));
    EXPECT_EQ(journal.Runs(), (Names{"gate", "a", "b", "c"}));
    EXPECT_FALSE(worker->HasPending());
    EXPECT_EQ(worker->PopFinished(), a);
    EXPECT_EQ(worker->PopFinished(), b);
    EXPECT_EQ(worker->PopFinished(), c);
    EXPECT_EQ(worker->PopFinished(), nullptr);
    EXPECT_FALSE(worker->HasFinished());
    EXPECT_EQ(journal.Deletions(), Names{"gate"}); // the client owns the popped tasks
    delete a;
    delete b;
    delete c;
}

TEST_F(WorkerThreadThreads, TasksQueuedWhileTheWorkerSleepsAllRun) {
    ASSERT_TRUE(WaitUntil([&] { return !worker->HasPending(); }));
    for (const char* name : {"one", "two", "three"}) worker->AddTask(Task(name), true);
    // A task is deleted after its Run, so three deletions mean that the three runs are already in
    // the journal.
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 3; }));
    EXPECT_EQ(journal.Runs(), (Names{"one", "two", "three"}));
    EXPECT_FALSE(worker->HasFinished()); // delete-when-done tasks never reach the list
}

TEST_F(WorkerThreadThreads, CancellingAPendingTaskDeletesItAtOnceAndItNeverRuns) {
    Gate gate;
    HoldWorker(gate);
    WorkerTask* doomed = Task("doomed");
    worker->AddTask(Task("before"), true);
    worker->AddTask(doomed, false);
    worker->AddTask(Task("after"), true);
    worker->CancelTask(doomed);
    // No waiting is needed: the deletion happens before CancelTask returns, while the worker is
    // still held.
    EXPECT_EQ(journal.Deletions(), Names{"doomed"});
    EXPECT_EQ(worker->GetPendingCount(), 2u);
    gate.Open();
    // The four are "doomed", "gate", "before" and "after".
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 4; }));
    EXPECT_EQ(journal.Runs(), (Names{"gate", "before", "after"}));
}

// A long queue with cancels at its front, back and middle: the rest run, and finish, in order.
TEST_F(WorkerThreadThreads, CancellingAcrossALongQueueKeepsTheOrderOfTheRest) {
    constexpr int Queued = 3000;
    Gate gate;
    HoldWorker(gate);
    std::vector<WorkerTask*> tasks;
    for (int i = 0; i < Queued; ++i) {
        tasks.push_back(Task(std::to_string(i)));
        worker->AddTask(tasks.back(), false);
    }
    Names expected{"gate"};
    std::vector<WorkerTask*> kept;
    for (int i = 0; i < Queued; ++i) {
        // Cancels 1002 of the 3000 tasks: the first, the last, and the 1000 whose index leaves
        // remainder 1 (1, 4, ... 2998). The other 1998 are kept.
        if (i == 0 || i == Queued - 1 || i % 3 == 1)
            worker->CancelTask(tasks[i]);
        else {
            expected.push_back(std::to_string(i));
            kept.push_back(tasks[i]);
        }
    }
    EXPECT_EQ(worker->GetPendingCount(), kept.size());
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return worker->GetFinishedCount() == kept.size(); }));
    EXPECT_EQ(journal.Runs(), expected);
    for (WorkerTask* task : kept) {
        EXPECT_EQ(worker->PopFinished(), task);
        delete task;
    }
}

TEST_F(WorkerThreadThreads, CancellingARunningTaskDeletesItWhenItEnds) {
    Gate gate;
    WorkerTask* running = Task("running", &gate);
    worker->AddTask(running, false);
    gate.WaitEntered();
    // The worker is still executing this object's Run, so the deletion has to wait until that
    // returns.
    worker->CancelTask(running);
    EXPECT_TRUE(journal.Deletions().empty()); // still inside Run
    worker->AddTask(Task("next"), false);
    gate.Open();
    // One thread runs the tasks in order, so once "next" has finished, "running" has ended and
    // been dealt with.
    ASSERT_TRUE(WaitUntil([&] { return worker->GetFinishedCount() == 1; }));
    EXPECT_EQ(journal.Deletions(), Names{"running"});
    WorkerTask* next = worker->PopFinished(); // the cancelled task never shows up here
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(worker->PopFinished(), nullptr);
    delete next;
}

TEST_F(WorkerThreadThreads, CancellingAFinishedTaskDeletesItAndAnUnknownOneChangesNothing) {
    WorkerTask* done = Task("done");
    worker->AddTask(done, false);
    ASSERT_TRUE(WaitUntil([&] { return worker->HasFinished(); }));
    worker->CancelTask(done);
    EXPECT_EQ(journal.Deletions(), Names{"done"});
    EXPECT_FALSE(worker->HasFinished());

    // This task lives on the stack, so a worker that deleted it would free memory that never came
    // from new. Its own destructor adds "stranger" to the journal only after the last check.
    JournalTask stranger(journal, "stranger");
    worker->CancelTask(&stranger); // not held by the worker: left alone
    worker->CancelTask(nullptr);
    worker->AddTask(Task("later"), false);
    ASSERT_TRUE(WaitUntil([&] { return worker->HasFinished(); }));
    EXPECT_EQ(journal.Deletions(), Names{"done"});
    worker->DeleteFinishedTasks();
    EXPECT_EQ(journal.Deletions(), (Names{"done", "later"}));
}

TEST_F(WorkerThreadThreads, CancellingAnotherTaskKeepsTheMarkOfTheRunningOne) {
    Gate gate;
    WorkerTask* running = Task("running", &gate);
    worker->AddTask(running, false);
    gate.WaitEntered();
    worker->CancelTask(running);
    JournalTask stranger(journal, "stranger");
    // Cancelling an unrelated task must not overwrite the note that "running" is to be deleted; if
    // it did, "running" would land in the finished list and the wait below would time out.
    worker->CancelTask(&stranger);
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 1; }));
    EXPECT_EQ(journal.Deletions(), Names{"running"});
    EXPECT_FALSE(worker->HasFinished());
}

TEST_F(WorkerThreadThreads, ClearEmptiesTheQueuesAtOnceAndDeletesTheRunningTaskWhenItEnds) {
    worker->AddTask(Task("finished"), false);
    ASSERT_TRUE(WaitUntil([&] { return worker->HasFinished(); }));
    Gate gate;
    worker->AddTask(Task("running", &gate), false);
    gate.WaitEntered();
    worker->AddTask(Task("pending"), false);
    // At this point the worker has one task in each state: finished, running and pending.
    worker->Clear();
    uint32_t finished = 9, pending = 9;
    worker->GetCounts(&finished, &pending);
    EXPECT_EQ(finished, 0u);
    EXPECT_EQ(pending, 0u);
    // "running" is missing because the gate still holds it inside Run.
    EXPECT_EQ(journal.Deletions(), (Names{"finished", "pending"}));
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 3; }));
    EXPECT_EQ(journal.Deletions().back(), "running");
    EXPECT_FALSE(worker->HasFinished());

    worker->AddTask(Task("after clear"), false); // the worker goes on with later tasks
    ASSERT_TRUE(WaitUntil([&] { return worker->HasFinished(); }));
}

TEST_F(WorkerThreadThreads, RemoveFinishedHandsTheTaskToTheCaller) {
    WorkerTask* a = Task("a");
    WorkerTask* b = Task("b");
    worker->AddTask(a, false);
    worker->AddTask(b, false);
    ASSERT_TRUE(WaitUntil([&] { return worker->GetFinishedCount() == 2; }));
    // Takes b from behind a and passes ownership to the caller, so nothing is deleted; the second
    // call finds b no longer listed.
    EXPECT_TRUE(worker->RemoveFinished(b));
    EXPECT_FALSE(worker->RemoveFinished(b));
    EXPECT_TRUE(journal.Deletions().empty());
    EXPECT_EQ(worker->PopFinished(), a);
    delete a;
    delete b;
}

TEST_F(WorkerThreadThreads, TasksMayQueryTheWorkerWhileTheyRun) {
    struct Querying : WorkerTask {
        WorkerThread* worker;
        // 99 tells a Run that never stored its result from one that saw an empty queue.
        std::atomic<uint32_t> seenPending{99};
        explicit Querying(WorkerThread* w) : worker(w) {}
        void Run() override {
            uint32_t finished = 0, pending = 0;
            // Called on the worker's own thread; it would hang if the worker held a plain mutex
            // across Run.
            worker->GetCounts(&finished, &pending);
            seenPending = pending;
        }
    };
    auto* task = new Querying(worker);
    worker->AddTask(task, false);
    ASSERT_TRUE(WaitUntil([&] { return worker->HasFinished(); }));
    // Zero shows that a running task has already left the pending queue. The task is read before
    // it is popped and deleted.
    EXPECT_EQ(task->seenPending.load(), 0u);
    EXPECT_EQ(worker->PopFinished(), task);
    delete task;
}

TEST_F(WorkerThreadThreads, AStoppedWorkerRunsNoFurtherTaskUntilItIsReplaced) {
    worker->Stop();
    WorkerTask* late = Task("late");
    worker->AddTask(late, false);
    // Gives a worker that ignored the stop time to run the task.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(journal.Runs().empty());

    // Deleted unrun, by the leaving worker or by the destruction, exactly once.
    WorkerThread::DestroyInstance();
    EXPECT_EQ(journal.Deletions(), Names{"late"});
    EXPECT_FALSE(WorkerThread::HasInstance());

    worker = WorkerThread::GetInstance(); // a fresh worker does not inherit the stop
    worker->AddTask(Task("fresh"), true);
    // The two deletions are "late" and then "fresh".
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 2; }));
    EXPECT_EQ(journal.Runs(), Names{"fresh"});
}

TEST_F(WorkerThreadThreads, DestroyingTheWorkerWaitsForTheRunningTaskAndDeletesEverything) {
    Gate gate;
    worker->AddTask(Task("running", &gate), false);
    gate.WaitEntered();
    worker->AddTask(Task("pending"), false);
    // DestroyInstance blocks this thread until "running" ends, so another thread has to open the
    // gate.
    std::thread opener = OpenLater(gate);
    WorkerThread::DestroyInstance(); // joins: returns only after "running" has ended
    opener.join();
    EXPECT_EQ(journal.Runs(), Names{"running"});
    // The pending task is deleted without running, and before the held one ends.
    EXPECT_EQ(journal.Deletions(), (Names{"pending", "running"}));
}

// Many tasks, cancelled at random moments: each is deleted exactly once, by whoever owns it.
TEST_F(WorkerThreadThreads, EveryTaskIsDeletedExactlyOnceUnderCancellation) {
    struct Counted : WorkerTask {
        std::atomic<int>* deletions;
        explicit Counted(std::atomic<int>* d) : deletions(d) {}
        ~Counted() override { deletions->fetch_add(1); }
        void Run() override {
            // The volatile variable keeps the loop from being optimized away, so that tasks last
            // long enough for cancels to meet them in different states.
            volatile int sink = 0;
            for (int i = 0; i < 200; ++i) sink = sink + i;
        }
    };
    std::atomic<int> deletions{0};
    constexpr int Tasks = 2000;
    std::vector<WorkerTask*> kept;
    for (int i = 0; i < Tasks; ++i) {
        auto* task = new Counted(&deletions);
        worker->AddTask(task, i % 7 == 0);
        // Delete-when-done tasks are not kept, because the worker may free them at any moment
        // after AddTask.
        if (i % 7 != 0) kept.push_back(task);
        if (i % 3 == 0 && !kept.empty()) {
            // The newest kept task may be pending, running or finished by now. CancelTask takes
            // over its deletion in each case, so the pointer is dropped right after.
            worker->CancelTask(kept.back());
            kept.pop_back();
        }
        if (i % 50 == 0) {
            while (WorkerTask* done = worker->PopFinished()) {
                // Forgets the pointer before the task is freed; otherwise a later cancel could
                // pass on a dangling one.
                std::erase(kept, done);
                delete done;
            }
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return !worker->HasPending(); }));
    // Deletes what is left in the finished list. A last task may still be running, so the count is
    // waited for and not read at once.
    worker->Clear();
    ASSERT_TRUE(WaitUntil([&] { return deletions.load() == Tasks; }));
    EXPECT_FALSE(worker->HasFinished());
}

namespace {

struct HookRecord {
    std::mutex mutex;
    std::vector<void*> contexts;
    std::vector<std::thread::id> threads;
};
// The hooks are plain function pointers and cannot capture, so they reach the test's record
// through this global.
HookRecord* hookRecord = nullptr;
// Only its address matters, as a context value that the test can recognize.
int contextToken = 0;

void* TestContext() {
    return &contextToken;
}

int RecordAttach(void* context) {
    std::lock_guard<std::mutex> guard(hookRecord->mutex);
    hookRecord->contexts.push_back(context);
    hookRecord->threads.push_back(std::this_thread::get_id());
    return 1;
}

} // namespace

TEST_F(WorkerThreadThreads, TheWorkerAttachesItsThreadOnlyWhileASystemExists) {
    // The fixture's worker started before the hooks were set, so it is replaced by one that starts
    // after them.
    WorkerThread::DestroyInstance();
    HookRecord record;
    hookRecord = &record;
    System::SetThreadHooks(&TestContext, &RecordAttach);

    worker = WorkerThread::GetInstance(); // no System: no attachment
    worker->AddTask(Task("a"), true);
    ASSERT_TRUE(WaitUntil([&] { return journal.Deletions().size() == 1; }));
    WorkerThread::DestroyInstance();
    // The worker has been joined, so its records can be read without the lock.
    EXPECT_TRUE(record.contexts.empty());

    TestApplication app;
    System::SetApplication(&app, "ThreadTest");
    System::Init(true, 0);
    worker = WorkerThread::GetInstance();
    std::thread::id workerThread;
    struct WhoRuns : WorkerTask {
        std::thread::id* id;
        explicit WhoRuns(std::thread::id* i) : id(i) {}
        void Run() override { *id = std::this_thread::get_id(); }
    };
    worker->AddTask(new WhoRuns(&workerThread), true);
    // An empty queue does not mean that WhoRuns has ended; the join in Shutdown is what makes
    // workerThread ready to read.
    ASSERT_TRUE(WaitUntil([&] { return !worker->HasPending(); }));
    System::Shutdown(); // stops and joins the worker
    EXPECT_FALSE(WorkerThread::HasInstance());
    System::SetThreadHooks(nullptr, nullptr);
    System::SetApplication(nullptr, "");
    // Cleared only after the worker is gone, since RecordAttach dereferences it without a check.
    hookRecord = nullptr;

    ASSERT_EQ(record.contexts.size(), 2u);
    EXPECT_EQ(record.contexts[0], &contextToken); // at the start, with the context
    EXPECT_EQ(record.contexts[1], nullptr);       // at the end
    EXPECT_EQ(record.threads[0], workerThread);
    EXPECT_EQ(record.threads[1], workerThread);
    EXPECT_EQ(System::GetThreadContext(), nullptr); // the defaults are back
    EXPECT_EQ(System::OnThreadAttach(nullptr), 1);
}

TEST_F(WorkerThreadThreads, SystemShutdownJoinsTheWorkerAndDeletesItsTasks) {
    TestApplication app;
    System::SetApplication(&app, "ThreadTest");
    System::Init(true, 0);
    worker = WorkerThread::GetInstance();
    Gate gate;
    worker->AddTask(Task("running", &gate), false);
    gate.WaitEntered();
    worker->AddTask(Task("pending"), false);
    // Shutdown waits for the held task just as DestroyInstance does, so the gate must open from
    // elsewhere.
    std::thread opener = OpenLater(gate);
    System::Shutdown();
    opener.join();
    System::SetApplication(nullptr, "");
    EXPECT_FALSE(WorkerThread::HasInstance());
    EXPECT_EQ(journal.Deletions(), (Names{"pending", "running"}));
}

TEST_F(WorkerThreadThreads, SystemShutdownCreatesNoWorker) {
    // Removes the worker that the fixture made, so an instance found at the end could only come
    // from Init or Shutdown.
    WorkerThread::DestroyInstance();
    TestApplication app;
    System::SetApplication(&app, "ThreadTest");
    System::Init(true, 0);
    System::Shutdown();
    System::SetApplication(nullptr, "");
    EXPECT_FALSE(WorkerThread::HasInstance());
}
