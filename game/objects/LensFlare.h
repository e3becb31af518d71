#pragma once
// The sun's lens flare. Constructing it makes it the lens flare, whose day flag world objects
// read; the pointer is cleared when it goes. Its images come with the 2D drawing code.
#include "engine/core/InstanceHolder.h"

#include <cstdint>

class LensFlare : public InstanceHolder<LensFlare> {
public:
    enum Daytime : int32_t { Night = 0, Day = 1 };

    bool IsDay() const { return day; }
    // Changes the day flag; false when it was already so.
    bool SetDaytime(int32_t daytime);
    // Per frame.
    void Render() { ++renderCount; }
    uint32_t GetRenderCount() const { return renderCount; }

private:
    bool day = true;
    uint32_t renderCount = 0;
};
