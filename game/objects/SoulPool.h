#pragma once
// The souls of the world: 100 slots made with the world, reached through the pool's instance
// pointer from construction to destruction. Each level's finishing step binds every slot to the
// level's "SoulDef" and to the player; a spawn takes the first free slot.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "game/objects/Soul.h"

#include <array>
#include <cstddef>
#include <cstdint>

class SoulPool : public InstanceHolder<SoulPool> {
public:
    static constexpr size_t SlotCount = 100;

    SoulPool() = default;

    // Every slot takes the level's entity named "SoulDef" (none when there is none or it is of
    // another type) and the player's aim target (none without a player).
    void ResetAll();
    // Per logic step: each active slot in slot order.
    void UpdateAll(int32_t ms);
    // Starts the first free slot at the position; false, with nothing started, when every slot
    // is in use or the level has no soul definition.
    bool Spawn(const Vec3& at);

    Soul& GetSlot(size_t i) { return slots[i]; }
    size_t GetActiveCount() const;

private:
    std::array<Soul, SlotCount> slots;
};
