/*
 * Tests and changes two counters under a briefly held mutex, sleeping and retrying when the lock
 * is taken.
 */
#include "audio/SonraSpinLock.h"

#include "audio/SonraTime.h"

namespace {
constexpr int PollMs = 1;
}

void SonraSpinLock::LockShared() {
    for (;;) {
        {
            SonraMutexLock hold(guard);
            if (writer == 0) {
                ++readers;
                return;
            }
        }
        // The inner scope has released the guard by now; otherwise no unlock could change the
        // counters during the sleep.
        SleepMs(PollMs);
    }
}

void SonraSpinLock::UnlockShared() {
    SonraMutexLock hold(guard);
    --readers;
}

void SonraSpinLock::LockExclusive() {
    for (;;) {
        {
            SonraMutexLock hold(guard);
            if (writer == 0 && readers == 0) {
                writer = 1;
                return;
            }
        }
        SleepMs(PollMs);
    }
}

void SonraSpinLock::UnlockExclusive() {
    SonraMutexLock hold(guard);
    --writer;
}
