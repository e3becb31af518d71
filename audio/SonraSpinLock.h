#pragma once
// A readers-writer lock that waits by polling every 1 ms. No queue and no preference: a writer
// gets in at a poll that finds no reader. Not re-entrant in either mode.
#include "audio/SonraMutex.h"

#include <cstdint>

class SonraSpinLock {
public:
    void LockShared();
    void UnlockShared();
    void LockExclusive();
    void UnlockExclusive();

private:
    int32_t readers = 0;
    int32_t writer = 0;
    // Held only for the counter test, never while sleeping.
    SonraMutex guard;
};

// Holds a SonraSpinLock shared for a scope.
class SonraSharedLock {
public:
    explicit SonraSharedLock(SonraSpinLock& held) : lock(held) { lock.LockShared(); }
    ~SonraSharedLock() { lock.UnlockShared(); }
    SonraSharedLock(const SonraSharedLock&) = delete;
    SonraSharedLock& operator=(const SonraSharedLock&) = delete;

private:
    SonraSpinLock& lock;
};

// Holds a SonraSpinLock exclusive for a scope.
class SonraExclusiveLock {
public:
    explicit SonraExclusiveLock(SonraSpinLock& held) : lock(held) { lock.LockExclusive(); }
    ~SonraExclusiveLock() { lock.UnlockExclusive(); }
    SonraExclusiveLock(const SonraExclusiveLock&) = delete;
    SonraExclusiveLock& operator=(const SonraExclusiveLock&) = delete;

private:
    SonraSpinLock& lock;
};
