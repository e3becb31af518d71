// The background worker's queue: how long an empty task waits from AddTask until it runs, how
// many empty tasks per second the worker gets through, how long a long queue takes to drain and
// what cancelling a queued task costs. The peers: std::async (a thread per call) and a
// persistent thread over a mutex, a condition variable and a deque, the least a queue can do.
#include "engine/core/WorkerThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class FlagTask : public WorkerTask {
public:
    explicit FlagTask(std::atomic<bool>* flag) : flag(flag) {}
    void Run() override { flag->store(true, std::memory_order_release); }

private:
    std::atomic<bool>* flag;
};

class CountedTask : public WorkerTask {
public:
    explicit CountedTask(std::atomic<int64_t>* done) : done(done) {}
    ~CountedTask() override { done->fetch_add(1, std::memory_order_release); }
    void Run() override {}

private:
    std::atomic<int64_t>* done;
};

// Keeps the worker inside one task until released, so that queued tasks stay queued.
class HoldTask : public WorkerTask {
public:
    HoldTask(std::atomic<bool>* entered, std::atomic<bool>* release)
        : entered(entered), release(release) {}
    void Run() override {
        entered->store(true);
        while (!release->load()) std::this_thread::yield();
    }

private:
    std::atomic<bool>* entered;
    std::atomic<bool>* release;
};

void WaitFor(const std::atomic<bool>& flag) {
    while (!flag.load(std::memory_order_acquire)) std::this_thread::yield();
}

void WaitForCount(const std::atomic<int64_t>& count, int64_t target) {
    while (count.load(std::memory_order_acquire) < target) std::this_thread::yield();
}

// The peer queue: one thread that runs and deletes the tasks in order.
class PeerQueue {
public:
    PeerQueue() : thread([this] { Run(); }) {}
    ~PeerQueue() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stop = true;
        }
        wake.notify_one();
        thread.join();
        for (WorkerTask* task : pending) delete task;
    }

    void AddTask(WorkerTask* task) {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(task);
        if (pending.size() == 1) wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stop || !pending.empty(); });
            if (stop) return;
            WorkerTask* task = pending.front();
            pending.pop_front();
            guard.unlock();
            task->Run();
            delete task;
            guard.lock();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<WorkerTask*> pending;
    bool stop = false;
    std::thread thread;
};

// The worker or the peer, behind one face for the benchmarks below.
struct WorkerQueue {
    WorkerQueue() : worker(WorkerThread::GetInstance()) {}
    ~WorkerQueue() { WorkerThread::DestroyInstance(); }
    void AddTask(WorkerTask* task) { worker->AddTask(task, true); }
    WorkerThread* worker;
};

// One task at a time into an idle (sleeping) worker: wake-up included.
template <class Queue>
void BM_EnqueueToRun(benchmark::State& state) {
    Queue queue;
    std::atomic<bool> ran{false};
    for (auto _ : state) {
        ran.store(false);
        queue.AddTask(new FlagTask(&ran));
        WaitFor(ran);
    }
}
BENCHMARK(BM_EnqueueToRun<WorkerQueue>)->UseRealTime();
BENCHMARK(BM_EnqueueToRun<PeerQueue>)->UseRealTime();

void BM_AsyncRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        auto done = std::async(std::launch::async, [] { return 1; });
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_AsyncRoundTrip)->UseRealTime();

// Empty tasks queued in batches, and the count of those that are gone.
struct Batches {
    template <class Queue>
    void Add(Queue& queue, int64_t count) {
        for (int64_t i = 0; i < count; ++i) queue.AddTask(new CountedTask(&done));
        target += count;
    }
    void WaitForAll() const { WaitForCount(done, target); }

    std::atomic<int64_t> done{0};
    int64_t target = 0;
};

// Batches of empty tasks, queued back to back; timed until the last is gone.
template <class Queue>
void BM_EmptyTasks(benchmark::State& state) {
    Queue queue;
    Batches batches;
    for (auto _ : state) {
        batches.Add(queue, state.range(0));
        batches.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmptyTasks<WorkerQueue>)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(BM_EmptyTasks<PeerQueue>)->Arg(64)->Arg(1024)->UseRealTime();

// A queue of n empty tasks, filled while the thread is held in a task, timed from its release
// until the last task is gone: the cost of taking each task off a long queue.
template <class Queue>
void BM_Drain(benchmark::State& state) {
    Queue queue;
    Batches batches;
    for (auto _ : state) {
        state.PauseTiming();
        std::atomic<bool> entered{false}, release{false};
        queue.AddTask(new HoldTask(&entered, &release));
        WaitFor(entered);
        batches.Add(queue, state.range(0));
        state.ResumeTiming();
        release.store(true);
        batches.WaitForAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Drain<WorkerQueue>)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16)->UseRealTime();
BENCHMARK(BM_Drain<PeerQueue>)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 16)->UseRealTime();

// Cancelling queued tasks while the worker is busy, newest first, from a queue of n: each cancel
// searches the finished list and the queue, erases the entry and deletes the task.
void BM_WorkerCancelQueued(benchmark::State& state) {
    WorkerThread* worker = WorkerThread::GetInstance();
    std::atomic<bool> entered{false}, release{false};
    worker->AddTask(new HoldTask(&entered, &release), true);
    WaitFor(entered);
    std::atomic<int64_t> done{0};
    const int64_t queued = state.range(0);
    std::vector<WorkerTask*> tasks(static_cast<size_t>(queued));
    for (auto _ : state) {
        state.PauseTiming();
        for (WorkerTask*& task : tasks) {
            task = new CountedTask(&done);
            worker->AddTask(task, false);
        }
        state.ResumeTiming();
        for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) worker->CancelTask(*task);
    }
    state.SetItemsProcessed(state.iterations() * queued);
    release.store(true);
    WorkerThread::DestroyInstance();
}
BENCHMARK(BM_WorkerCancelQueued)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
