// The bag's slot prices and the trial of an add.
#include "engine/core/Saturate.h"
#include "game/quests/Inventory.h"

int32_t Inventory::GetSlotPrice(int32_t atCapacity) const {
    return ClampToInt32(int64_t(upgradeBasePrice) * (2 * int64_t(atCapacity) - 7));
}

int32_t Inventory::GetSlotsPrice(int32_t n) const {
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += GetSlotPrice(capacity + i);
    return ClampToInt32(sum);
}

bool Inventory::Fits(ItemDef* item) {
    // A trial places units into the stacks only; they are put back at once.
    const std::vector<Entry> kept = stacks;
    const bool fits = AddItem(item, false, true);
    stacks = kept;
    return fits;
}
