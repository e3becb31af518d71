#pragma once
// The running effects of the level. Constructing it makes it the effect manager; the pointer
// is cleared when it goes. The effects come with the effect objects.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>

class Entity;
class SceneNode;

// A spawned effect: its definition and where it appeared.
struct EffectSlot {
    const Entity* definition = nullptr;
    Vec3 position;
    Quat rotation;
    int32_t flags = 0;
    SceneNode* parent = nullptr;
};

class EffectManager : public InstanceHolder<EffectManager> {
public:
    // Per logic step.
    void Update() { ++updateCount; }
    uint32_t GetUpdateCount() const { return updateCount; }
    // The first free slot takes the effect; null when all are in use. Only recorded until the
    // effects come: a slot stays in use until Clear.
    EffectSlot* Spawn(const Entity* definition, const Vec3& position, const Quat& rotation,
                      int32_t flags, SceneNode* parent) {
        if (used == SlotCount) return nullptr;
        slots[used] = EffectSlot{definition, position, rotation, flags, parent};
        return &slots[used++];
    }
    size_t GetSpawnedCount() const { return used; }
    const EffectSlot& GetSlot(size_t i) const { return slots[i]; }
    void Clear() { used = 0; }

    static constexpr size_t SlotCount = 30;

private:
    uint32_t updateCount = 0;
    std::array<EffectSlot, SlotCount> slots;
    size_t used = 0;
};
