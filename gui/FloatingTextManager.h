#pragma once
// The texts that float up from points of the world (damage, loot, freed souls): at most ten at
// once, each projected through the current camera every frame, moving in one of four styles and
// fading out. Constructing it makes it the floating-text manager; the pointer is cleared when it
// goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstdint>

class CameraNode;

class FloatingTextManager : public InstanceHolder<FloatingTextManager> {
public:
    static constexpr size_t SlotCount = 10;
    enum Style : int32_t { Free = 0, RiseRight = 1, Rise = 2, Hop = 3, RiseLeft = 4 };
    static constexpr int32_t TextFont = 3;

    struct Slot {
        PooledString text;
        int32_t style = Free;
        Vec3 position;
        float rise = 0;
        float sway = 0;
        float alpha = 0;
        float phase = 0;
        float amplitude = 0;
    };

    // Takes the first free slot; nothing when all are in use. Styles outside 1 to 4 become 2.
    void Spawn(const PooledString& text, const Vec3& position, int32_t style);
    // Per logic step with its length.
    void Update(int32_t ms);
    // Per frame, after the world; the camera is the renderer's current one.
    void Draw();
    // The same through a given camera (null draws nothing).
    void DrawWith(const CameraNode* camera);

    const Slot& GetSlot(size_t index) const { return slots[index]; }
    int64_t GetElapsedMs() const { return elapsedMs; }
    uint32_t GetDrawCount() const { return drawCount; }

private:
    std::array<Slot, SlotCount> slots{};
    int64_t elapsedMs = 0;
    uint32_t drawCount = 0;
};
