#pragma once
// A place to rest (type "Campsite"); it doubles as a checkpoint.
#include "world/WorldObject.h"

#include <cstdint>

class Campsite : public WorldObject {
public:
    static constexpr int32_t MaxRestState = 6;

    explicit Campsite(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    int GetTypeIndex() const override { return typeIndex; }
    // States 0..6 of the rest sequence; others are ignored.
    void SetRestState(int32_t state) {
        if (state >= 0 && state <= MaxRestState) restState = state;
    }
    int32_t GetRestState() const { return restState; }

    static inline int32_t typeIndex = 0;

private:
    int32_t restState = 0;
};
