#pragma once
// The trails of moving objects. Constructing it makes it the trail manager; the pointer is
// cleared when it goes. The trails come with the trail objects.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>

class Entity;

// A ribbon drawn between two moving points. Only recorded until the trails come.
struct Trail {
    void Init(const Entity* newDefinition) {
        definition = newDefinition;
        pointPairs = 0;
        fading = false;
    }
    void AddPointPairSmoothed(const Vec3& a, const Vec3& b) {
        lastA = a;
        lastB = b;
        ++pointPairs;
    }

    const Entity* definition = nullptr;
    Vec3 lastA;
    Vec3 lastB;
    int32_t pointPairs = 0;
    bool inUse = false;
    bool fading = false;
};

class TrailManager : public InstanceHolder<TrailManager> {
public:
    // Per logic step with its length.
    void Update(int32_t ms) { elapsedMs += ms; }
    // Per frame.
    void Render() { ++renderCount; }
    int64_t GetElapsedMs() const { return elapsedMs; }
    // The first free slot; null when all are in use.
    Trail* AcquireTrail() {
        for (Trail& t : trails)
            if (!t.inUse) {
                t = Trail{};
                t.inUse = true;
                return &t;
            }
        return nullptr;
    }
    // The first call lets the trail fade out; a later one, once it has faded, frees its slot.
    // (Until the trails come a trail has faded as soon as it fades.)
    void ReleaseTrail(Trail* trail) {
        if (!trail) return;
        if (trail->fading)
            trail->inUse = false;
        else
            trail->fading = true;
    }
    size_t GetUsedCount() const {
        size_t n = 0;
        for (const Trail& t : trails) n += t.inUse;
        return n;
    }

    static constexpr size_t SlotCount = 32;
    uint32_t GetRenderCount() const { return renderCount; }

private:
    int64_t elapsedMs = 0;
    uint32_t renderCount = 0;
    std::array<Trail, SlotCount> trails;
};
