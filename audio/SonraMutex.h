#pragma once
// A plain, non-recursive mutex that every engine object embeds to guard its state.
#include <pthread.h>

class SonraMutex {
public:
    SonraMutex();
    ~SonraMutex();
    SonraMutex(const SonraMutex&) = delete;
    SonraMutex& operator=(const SonraMutex&) = delete;

    // The POSIX results; callers ignore them.
    int Lock();
    int Unlock();
    // True when acquired; false when busy or on any error.
    bool TryLock();

private:
    pthread_mutex_t mutex;
};

// Holds a SonraMutex for a scope.
class SonraMutexLock {
public:
    explicit SonraMutexLock(SonraMutex& held) : mutex(held) { mutex.Lock(); }
    ~SonraMutexLock() { mutex.Unlock(); }
    SonraMutexLock(const SonraMutexLock&) = delete;
    SonraMutexLock& operator=(const SonraMutexLock&) = delete;

private:
    SonraMutex& mutex;
};
