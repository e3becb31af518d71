#pragma once
// The one background worker: runs queued tasks one at a time, strictly in queue order, and keeps
// the tasks that ran in a finished list until the client collects them. The texture manager is
// its client (all calls from the game thread); the tasks run on the worker's own thread.
//
// Locks: pending (the queue), current (the running task, its cancel mark and its delete-current
// flag), finished (the finished list), always taken in that order. The worker holds none while
// a task runs, so a task may call the queries.
#include "engine/core/Thread.h"
#include "engine/core/WorkerTask.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class WorkerThread {
public:
    // The worker, created with its thread on first use.
    static WorkerThread* GetInstance();
    // Stops the worker, joins its thread and deletes every task it still holds; does nothing
    // when there is no worker. A later GetInstance makes a fresh worker that runs tasks again.
    static void DestroyInstance();
    static bool HasInstance();

    // Queues a task (null is ignored). With deleteWhenDone the worker deletes the task after it
    // ran and it never reaches the finished list.
    void AddTask(WorkerTask* task, bool deleteWhenDone);
    // Asks the worker to leave its loop and clears the queues; does not wait. This worker runs
    // no further task; tasks queued later stay pending until it is destroyed.
    void Stop();
    // Deletes the finished and pending tasks; the task running now is deleted when it ends.
    void Clear();
    void DeletePendingTasks();
    void DeleteFinishedTasks();
    // Deletes the task wherever it is, exactly once: finished or pending at once (a pending
    // task never runs), a running task when its Run returns.
    void CancelTask(WorkerTask* task);
    // The oldest finished task, now owned by the caller, or null.
    WorkerTask* PopFinished();
    // Takes the task out of the finished list without deleting it; false when it is not there.
    bool RemoveFinished(WorkerTask* task);

    void GetCounts(uint32_t* finishedCount, uint32_t* pendingCount);
    uint32_t GetPendingCount();
    bool HasPending() { return GetPendingCount() != 0; }
    uint32_t GetFinishedCount();
    bool HasFinished() { return GetFinishedCount() != 0; }

private:
    struct Entry {
        WorkerTask* task;
        bool deleteWhenDone;
    };

    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    static void ThreadMain(void* worker);
    void RunLoop();

    std::mutex pendingMutex;
    std::mutex currentMutex;
    std::mutex finishedMutex;
    std::condition_variable wake; // waited on with pendingMutex
    std::atomic<bool> stopRequested{false};

    // Deques: the worker and PopFinished take from the front, cancel erases from the middle.
    std::deque<Entry> pending;          // oldest first; pendingMutex
    std::deque<WorkerTask*> finished;   // oldest first; finishedMutex
    WorkerTask* cancelTarget = nullptr; // currentMutex
    bool deleteCurrent = false;         // currentMutex
    WorkerTask* current = nullptr;      // currentMutex; the task running now

    std::unique_ptr<Thread> thread; // started last, joined first
};
