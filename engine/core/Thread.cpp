/*
 * Wraps one POSIX thread and hands out small thread numbers. The constructor passes Start a heap
 * record that points back at the handle's mutex and finished flag, so the Thread object must
 * outlive its function.
 */
#include "engine/core/Thread.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct StartRecord {
    Thread::Function function;
    void* argument;
    std::mutex* mutex;
    bool* finished;
};

} // namespace

Thread::Thread(Function function, void* argument) {
    // Held across the creation so that the new thread cannot mark itself finished before the
    // handle is complete.
    std::lock_guard<std::mutex> guard(mutex);
    auto* record = new StartRecord{function, argument, &mutex, &finished};
    if (pthread_create(&handle, nullptr, &Thread::Start, record) == 0) {
        created = true;
    } else {
        handle = pthread_t{};
        // Start never ran, so the handle is marked finished and the record, which Start would have
        // deleted, is freed here.
        finished = true;
        delete record;
    }
}

Thread::~Thread() {
    if (IsRunning()) abort();
    // The flag is set while Start still holds the mutex; joining waits until the thread is truly
    // done with it before the members are destroyed.
    Join();
}

void* Thread::Start(void* argument) {
    auto* record = static_cast<StartRecord*>(argument);
    record->function(record->argument);
    {
        std::lock_guard<std::mutex> guard(*record->mutex);
        *record->finished = true;
    }
    delete record;
    return nullptr;
}

void Thread::Join() {
    if (!created || joined) return;
    pthread_join(handle, nullptr);
    joined = true;
}

bool Thread::IsRunning() const {
    std::lock_guard<std::mutex> guard(mutex);
    return !finished;
}

int32_t Thread::GetId() const {
    return IsRunning() ? ThreadIdFromHandle(handle) : 0;
}

int32_t ThreadIdFromHandle(pthread_t handle) {
    // Built on first use and never destroyed: threads may ask while the process exits.
    static std::mutex* lock = new std::mutex;
    static auto* numbers = new std::map<pthread_t, int32_t>;
    static int32_t next = 1;
    std::lock_guard<std::mutex> guard(*lock);
    // A known handle keeps its number and next stays put. Numbers follow the handle value, so a
    // later thread given the same pthread_t gets the same number.
    const auto [entry, inserted] = numbers->emplace(handle, next);
    if (inserted) ++next;
    return entry->second;
}

int32_t GetCurrentThreadId() {
    return ThreadIdFromHandle(pthread_self());
}

int GetCpuCount() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}
