#pragma once
// A polling timer advanced by the owner's step: it counts the step milliseconds while active
// and calls its callback when the count reaches the period.
#include <cstdint>
#include <functional>
#include <utility>

class StepTimer {
public:
    using Callback = std::function<void()>;
    static constexpr uint32_t DefaultPeriodMs = 5000;

    StepTimer() = default;
    // One-shot; active when there is a callback.
    StepTimer(uint32_t periodMs, Callback callback)
        : active(static_cast<bool>(callback)), periodMs(periodMs), callback(std::move(callback)) {}
    // Repeating every DefaultPeriodMs; active when there is a callback.
    explicit StepTimer(Callback callback)
        : active(static_cast<bool>(callback)), repeating(true), periodMs(DefaultPeriodMs),
          callback(std::move(callback)) {}

    void Advance(uint32_t stepMs);

    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }
    void SetElapsed(uint32_t ms) { elapsedMs = ms; }
    uint32_t GetPeriod() const { return periodMs; }
    void Release() {
        active = false;
        callback = nullptr;
    }

private:
    bool active = false;
    bool repeating = false;
    uint32_t periodMs = 0;
    // Wraps modulo 2^32.
    uint32_t elapsedMs = 0;
    Callback callback;
};
