// The background worker's queue: how long an empty task waits from AddTask until it runs, how
// many empty tasks per second the worker gets through, and what cancelling a queued task costs.
// std::async is the reference point for the round trip.
#include "engine/core/WorkerThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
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

// One task at a time into an idle (sleeping) worker: wake-up included.
void BM_WorkerEnqueueToRun(benchmark::State& state) {
    WorkerThread* worker = WorkerThread::GetInstance();
    std::atomic<bool> ran{false};
    for (auto _ : state) {
        ran.store(false);
        worker->AddTask(new FlagTask(&ran), true);
        WaitFor(ran);
    }
    WorkerThread::DestroyInstance();
}
BENCHMARK(BM_WorkerEnqueueToRun)->UseRealTime();

void BM_AsyncRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        auto done = std::async(std::launch::async, [] { return 1; });
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_AsyncRoundTrip)->UseRealTime();

// Batches of empty delete-when-done tasks, queued back to back; timed until the last is gone.
void BM_WorkerEmptyTasks(benchmark::State& state) {
    WorkerThread* worker = WorkerThread::GetInstance();
    const int64_t batch = state.range(0);
    std::atomic<int64_t> done{0};
    int64_t target = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i) worker->AddTask(new CountedTask(&done), true);
        target += batch;
        while (done.load(std::memory_order_acquire) < target) std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    WorkerThread::DestroyInstance();
}
BENCHMARK(BM_WorkerEmptyTasks)->Arg(64)->Arg(1024)->UseRealTime();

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
