/*
 * Runs a callback on a pthread until Stop. Run reads the flags under the guard before each pass;
 * Stop clears them under it and joins, so the callback has finished when Stop returns.
 */
#include "audio/SonraThread.h"

#include "audio/SonraLog.h"
#include "audio/SonraTime.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr const char* DefaultName = "SonraThread";
constexpr int NoCallbackLine = 62;
constexpr int PairMs = 66;
constexpr int MinSleepMs = 1;
constexpr int MaxSleepMs = 33;
constexpr double UsPerSecond = 1e6;
constexpr double UsPerMs = 1000.0;

// Whole milliseconds toward zero, saturated to 32 bits. The clock counts microseconds, so the
// difference is first rounded to them: 1000.038 - 1000.0 is 38 ms, not 37.999.
int32_t TruncatedMs(double seconds) {
    const double ms = std::trunc(std::round(seconds * UsPerSecond) / UsPerMs);
    // Written as a negated comparison so that NaN also takes this branch and never reaches the
    // integer conversion.
    if (!(ms < double(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    if (ms < double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(ms);
}
} // namespace

SonraThread::SonraThread(Callback callback, void* userData, void* argument, const char* name)
    : callback(callback), userData(userData), argument(argument) {
    if (!callback) {
        SonraAssertFailed("SonraThread", NoCallbackLine,
                          "No callback defined, no thread created\n");
        alive = false;
        return;
    }
    // Copies at most 63 characters into the zero-filled array, so a longer name is cut and still
    // terminated.
    std::strncpy(this->name, name ? name : DefaultName, NameCapacity - 1);
    if (pthread_create(&thread, nullptr, &SonraThread::Main, this) != 0) {
        __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "Error in Creating thread\n\n");
        return;
    }
    started = true;
}

SonraThread::~SonraThread() {
    Stop();
}

void SonraThread::Stop() {
    {
        SonraMutexLock hold(guard);
        active = false;
        alive = false;
    }
    if (started) {
        pthread_join(thread, nullptr);
        started = false;
    }
}

int SonraThread::PaceSleepMs(double passStart, double previousStart, double callbackSeconds) {
    // A pass that began 33 ms after the one before and spent 5 ms in the callback sleeps 66 - 33 -
    // 5 = 28 ms. The sum is 64-bit because both terms can be saturated 32-bit values. On the first
    // pass previousStart is 0, so a present-day wall clock saturates the difference and the sleep
    // is 1 ms.
    const int64_t sleep =
        int64_t(PairMs) - TruncatedMs(passStart - previousStart) - TruncatedMs(callbackSeconds);
    if (sleep <= 0) return MinSleepMs;
    if (sleep >= MaxSleepMs) return MaxSleepMs;
    return int(sleep);
}

void* SonraThread::Main(void* self) {
    static_cast<SonraThread*>(self)->Run();
    return nullptr;
}

void SonraThread::Run() {
    for (;;) {
        bool calling;
        {
            SonraMutexLock hold(guard);
            if (!alive) return;
            calling = active;
        }
        const double t0 = SonraNowSeconds();
        // Called without the guard, so a slow callback does not keep Stop from clearing the flags.
        if (calling) callback(userData, argument);
        const double t1 = SonraNowSeconds();
        const int sleep = PaceSleepMs(t0, previousStart, t1 - t0);
        previousStart = t0;
        SleepMs(sleep);
    }
}
