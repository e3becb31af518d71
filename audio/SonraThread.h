#pragma once
// A named worker thread that calls one callback about every 33 ms until stopped. Two
// consecutive passes take 66 ms together; a late pass is made up by a shorter sleep of at
// least 1 ms.
#include "audio/SonraMutex.h"

#include <cstdint>
#include <pthread.h>

class SonraThread {
public:
    using Callback = void (*)(void* userData, void* argument);
    static constexpr int NameCapacity = 64;

    SonraThread(Callback callback, void* userData, void* argument, const char* name);
    ~SonraThread();
    SonraThread(const SonraThread&) = delete;
    SonraThread& operator=(const SonraThread&) = delete;

    // Ends the loop and waits for the thread; not from the callback itself.
    void Stop();
    const char* GetName() const { return name; }
    bool HasThread() const { return started; }

    // The sleep after a pass that began at passStart, previousStart seconds being the start of
    // the pass before, and took callbackSeconds.
    static int PaceSleepMs(double passStart, double previousStart, double callbackSeconds);

private:
    static void* Main(void* self);
    void Run();

    Callback callback;
    void* userData;
    void* argument;
    SonraMutex guard;
    bool active = true;
    bool alive = true;
    double previousStart = 0;
    char name[NameCapacity] = {};
    pthread_t thread{};
    bool started = false;
};
