#pragma once
// The sun's lens flare. Constructing it makes it the lens flare, whose day flag world objects
// read; the pointer is cleared when it goes. Its images come with the model code.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class LensFlare : public InstanceHolder<LensFlare> {
public:
    bool IsDay() const { return day; }
    // Switches the time of day; setting the flag it already has changes nothing.
    void SetDaytime(bool isDay);
    // The switches between day and night so far.
    uint32_t GetSwitchCount() const { return switchCount; }

    // Per logic step: nothing to do.
    void Update() {}
    // Per frame, after the scene, the particles and the trails.
    void Render() { ++renderCount; }
    uint32_t GetRenderCount() const { return renderCount; }

private:
    bool day = true;
    uint32_t switchCount = 0;
    uint32_t renderCount = 0;
};
