#pragma once
// A handle to one POSIX thread running one function, small sequential thread numbers and the
// processor count.
#include <pthread.h>

#include <cstdint>
#include <mutex>

class Thread {
public:
    using Function = void (*)(void* argument);

    // Starts a thread that runs function(argument). When the thread cannot be created the
    // handle reports not running and the function never runs.
    Thread(Function function, void* argument);
    // The thread must have finished: destroying the handle of a running thread aborts the
    // process. A finished thread that was not joined is joined here.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits for the thread; returns at once when it was joined already or never started.
    // Call it from one thread at a time.
    void Join();
    // True while the function has not returned.
    bool IsRunning() const;
    // The thread's number while it runs, 0 otherwise.
    int32_t GetId() const;

private:
    static void* Start(void* record);

    pthread_t handle{};
    bool created = false;
    bool joined = false;
    mutable std::mutex mutex;
    bool finished = false; // guarded by mutex
};

// The number of a POSIX thread: 1 for the first thread that asks, 2 for the next distinct one,
// and so on; a thread keeps its number.
int32_t ThreadIdFromHandle(pthread_t handle);
int32_t GetCurrentThreadId();
// The number of online processors.
int GetCpuCount();
