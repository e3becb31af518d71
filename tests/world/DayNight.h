#pragma once
// A world-object environment that is day or night as the test says and plays no sound;
// installed while it lives.
#include "world/WorldObjectEnvironment.h"

struct DayNight : WorldObjectEnvironment {
    bool day = true;
    DayNight() { Install(this); }
    ~DayNight() override { Install(nullptr); }
    bool IsDaytime() const override { return day; }
    bool FollowSound(int32_t, const Vec3&) override { return false; }
};
