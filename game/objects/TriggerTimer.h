#pragma once
// A timer that fires a script event (type "TriggerTimer").
#include "world/WorldObject.h"

#include <cstdint>

class TriggerTimer : public WorldObject {
public:
    static constexpr int32_t NoCaption = -1;

    explicit TriggerTimer(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    // The countdown the HUD shows: running, its length and the time run so far (ms), and the
    // text id of its caption.
    bool IsRunning() const { return running; }
    int32_t GetRemainingMs() const { return durationMs - elapsedMs; }
    bool running = false;
    int32_t durationMs = 0;
    int32_t elapsedMs = 0;
    int32_t captionTextId = NoCaption;
};
