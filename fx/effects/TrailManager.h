#pragma once
// The ribbon trails of the level: 32 slots that users borrow (AcquireTrail), feed and give
// back (ReleaseTrail). A released trail stays taken until it has faded out, then the update
// frees it; a second release frees it at once. Constructing it makes it the trail manager;
// the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "fx/effects/Trail.h"

#include <array>
#include <cstdint>

class TrailManager : public InstanceHolder<TrailManager> {
public:
    static constexpr int32_t SlotCount = 32;

    // The lowest free slot, reset and taken; null when all are taken.
    Trail* AcquireTrail();
    // The first call lets the trail fade out and be freed by the update; the second frees it
    // at once. Null and pointers that are no slot of this manager are ignored.
    void ReleaseTrail(Trail* trail);
    // Per logic step with its length: updates every taken trail, frees released faded ones.
    void Update(int32_t ms);
    // Per frame: draws every taken trail with the identity transform.
    void Render();

    Trail& GetSlot(int32_t i) { return slots[size_t(i)]; }
    int32_t GetTakenCount() const;
    int64_t GetElapsedMs() const { return elapsedMs; }
    uint32_t GetRenderCount() const { return renderCount; }

private:
    std::array<Trail, SlotCount> slots;
    int64_t elapsedMs = 0;
    uint32_t renderCount = 0;
};
