/*
 * Moves each task from the pending queue to the current slot, runs it without a lock, and then
 * either deletes it or appends it to the finished list. The moves are made under the locks of both
 * places, so a caller that holds all three mutexes finds a task in exactly one of them. Clear and
 * CancelTask rely on this; for a running task they only leave a mark, which RunLoop reads after
 * Run returns. Shutdown sets the stop flag, joins the thread and then empties the lists once more.
 */
#include "engine/core/WorkerThread.h"

#include "engine/core/System.h"

#include <algorithm>

namespace {

// The mutex is allocated once and never freed, so it stays usable while other static objects are
// being destroyed at exit.
std::mutex& InstanceMutex() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::atomic<WorkerThread*> instance{nullptr};

void DeleteAll(const std::deque<WorkerTask*>& tasks) {
    for (WorkerTask* task : tasks) delete task;
}

} // namespace

// The first load avoids the mutex once the worker exists; its acquire pairs with the release
// store, so the caller sees a fully constructed object. The second load, under the mutex, keeps
// two first callers from creating two workers.
WorkerThread* WorkerThread::GetInstance() {
    WorkerThread* worker = instance.load(std::memory_order_acquire);
    if (worker) return worker;
    std::lock_guard<std::mutex> guard(InstanceMutex());
    worker = instance.load(std::memory_order_relaxed);
    if (!worker) {
        worker = new WorkerThread;
        instance.store(worker, std::memory_order_release);
    }
    return worker;
}

// The mutex is held through the join. A task that calls GetInstance meanwhile does not block on
// it, because the pointer is still set and the path without the lock returns it; clearing the
// pointer first would deadlock here.
void WorkerThread::DestroyInstance() {
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // Still reachable while it stops, so a task that asks for the worker gets this one.
    delete instance.load(std::memory_order_relaxed);
    instance.store(nullptr, std::memory_order_release);
}

bool WorkerThread::HasInstance() {
    return instance.load(std::memory_order_acquire) != nullptr;
}

WorkerThread::WorkerThread() : thread(std::make_unique<Thread>(&WorkerThread::ThreadMain, this)) {}

WorkerThread::~WorkerThread() {
    Stop();
    // The members must outlive the loop that uses them, so the destructor waits here for a running
    // task, however long it takes.
    thread->Join();
    thread.reset();
    // Tasks queued after the worker left its loop are still owned by the queue.
    Clear();
}

void WorkerThread::AddTask(WorkerTask* task, bool deleteWhenDone) {
    if (!task) return;
    std::lock_guard<std::mutex> guard(pendingMutex);
    pending.push_back({task, deleteWhenDone});
    // Signalled under the lock, so a worker that just found the queue empty cannot miss it.
    if (pending.size() == 1) wake.notify_one();
}

void WorkerThread::Stop() {
    stopRequested.store(true);
    {
        // The worker tests the flag and starts to wait under this mutex. Taking it here means that
        // the worker either sees the flag or is already waiting when the signal comes.
        std::lock_guard<std::mutex> guard(pendingMutex);
        wake.notify_one();
    }
    Clear();
}

void WorkerThread::Clear() {
    // One step for the worker: a task cannot move between the lists while they are emptied.
    std::deque<Entry> queued;
    std::deque<WorkerTask*> done;
    {
        std::lock_guard<std::mutex> pendingLock(pendingMutex);
        std::lock_guard<std::mutex> currentLock(currentMutex);
        std::lock_guard<std::mutex> finishedLock(finishedMutex);
        // Swapped out and deleted after the locks are released, so task destructors do not run
        // under them.
        queued.swap(pending);
        done.swap(finished);
        cancelTarget = nullptr;
        // Covers the running task without needing its pointer. With no task running the flag is
        // harmless, since RunLoop overwrites it when it takes the next one.
        deleteCurrent = true;
    }
    DeleteAll(done);
    for (const Entry& entry : queued) delete entry.task;
}

void WorkerThread::DeletePendingTasks() {
    std::deque<Entry> queued;
    {
        std::lock_guard<std::mutex> guard(pendingMutex);
        queued.swap(pending);
    }
    for (const Entry& entry : queued) delete entry.task;
}

void WorkerThread::DeleteFinishedTasks() {
    std::deque<WorkerTask*> done;
    {
        std::lock_guard<std::mutex> guard(finishedMutex);
        done.swap(finished);
    }
    DeleteAll(done);
}

void WorkerThread::CancelTask(WorkerTask* task) {
    if (!task) return;
    WorkerTask* doomed = nullptr;
    {
        // All three locks are held so that the task cannot change lists between the searches. The
        // pointer is only compared until it is found, and the delete waits until the locks are
        // gone.
        std::lock_guard<std::mutex> pendingLock(pendingMutex);
        std::lock_guard<std::mutex> currentLock(currentMutex);
        std::lock_guard<std::mutex> finishedLock(finishedMutex);
        // One pass over each list at most: cancel stays linear in the queue's length.
        const auto done = std::find(finished.begin(), finished.end(), task);
        const auto queued = done != finished.end()
                                ? pending.end()
                                : std::find_if(pending.begin(), pending.end(),
                                               [task](const Entry& e) { return e.task == task; });
        if (done != finished.end()) {
            finished.erase(done);
            doomed = task;
        } else if (queued != pending.end()) {
            pending.erase(queued);
            doomed = task;
        } else if (task == current) {
            cancelTarget = task; // deleted when its Run returns
        }
        // A task the worker does not hold at all needs no mark; keeping one could displace the
        // mark of the running task.
    }
    delete doomed;
}

WorkerTask* WorkerThread::PopFinished() {
    std::lock_guard<std::mutex> guard(finishedMutex);
    if (finished.empty()) return nullptr;
    WorkerTask* task = finished.front();
    finished.pop_front();
    return task;
}

// On true the caller owns the task. A task that is still pending or running also gives false and
// stays with the worker.
bool WorkerThread::RemoveFinished(WorkerTask* task) {
    std::lock_guard<std::mutex> guard(finishedMutex);
    const auto found = std::find(finished.begin(), finished.end(), task);
    if (found == finished.end()) return false;
    finished.erase(found);
    return true;
}

// Both locks together give one consistent pair of numbers. A running task is in neither list, so
// both counts can be 0 while the worker is busy.
void WorkerThread::GetCounts(uint32_t* finishedCount, uint32_t* pendingCount) {
    std::lock_guard<std::mutex> pendingLock(pendingMutex);
    std::lock_guard<std::mutex> finishedLock(finishedMutex);
    if (finishedCount) *finishedCount = static_cast<uint32_t>(finished.size());
    if (pendingCount) *pendingCount = static_cast<uint32_t>(pending.size());
}

uint32_t WorkerThread::GetPendingCount() {
    std::lock_guard<std::mutex> guard(pendingMutex);
    return static_cast<uint32_t>(pending.size());
}

uint32_t WorkerThread::GetFinishedCount() {
    std::lock_guard<std::mutex> guard(finishedMutex);
    return static_cast<uint32_t>(finished.size());
}

void WorkerThread::ThreadMain(void* worker) {
    if (System::GetInstance()) System::OnThreadAttach(System::GetThreadContext());
    static_cast<WorkerThread*>(worker)->RunLoop();
    if (System::GetInstance()) System::OnThreadAttach(nullptr);
}

void WorkerThread::RunLoop() {
    while (!stopRequested.load()) {
        WorkerTask* task = nullptr;
        {
            std::unique_lock<std::mutex> pendingLock(pendingMutex);
            if (pending.empty()) {
                // Re-checked after every wake-up by the loop.
                if (!stopRequested.load()) wake.wait(pendingLock);
                continue;
            }
            // Taken while the queue is still locked, so CancelTask cannot look between the removal
            // from the queue and the setting of current. The marks are reset here because they
            // belong to the task before.
            std::lock_guard<std::mutex> currentLock(currentMutex);
            cancelTarget = nullptr;
            current = task = pending.front().task;
            deleteCurrent = pending.front().deleteWhenDone;
            pending.pop_front();
        }

        task->Run();

        bool discard = false;
        {
            std::lock_guard<std::mutex> currentLock(currentMutex);
            // Example: CancelTask during Run sets cancelTarget to this task, so discard becomes
            // true and the task goes past the finished list straight to the delete below.
            discard = deleteCurrent || cancelTarget == task;
            if (!discard) {
                // Appended before current is cleared and with its lock still held, so the task is
                // not missing from both places at once.
                std::lock_guard<std::mutex> finishedLock(finishedMutex);
                finished.push_back(task);
            }
            deleteCurrent = false;
            current = nullptr;
            cancelTarget = nullptr;
        }
        // A task that was appended may already have been collected and deleted by the client, so
        // it must not be touched from here on.
        if (discard) delete task;
    }
    // Frees what is still listed when the loop ends, such as tasks added after Stop had cleared
    // the queue.
    DeleteFinishedTasks();
    DeletePendingTasks();
}
