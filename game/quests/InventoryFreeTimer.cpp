// The free-item timers: an item bought for free is free again once its period has passed in
// wall-clock time, also across a restart, since the stamp is saved with the entry.
#include "game/quests/Inventory.h"

#include "engine/core/Saturate.h"
#include "game/quests/ItemDef.h"
#include "platform/Clock.h"
#include "scene/graph/SplitMilliseconds.h"

#include <algorithm>

namespace {

constexpr int32_t MsPerSecond = 1000;

int32_t PeriodOf(const ItemDef* item) {
    return item ? TruncateToInt32(item->freePeriodMs) : 0;
}

} // namespace

int32_t Inventory::NowStamp() {
    const WallTime now = ReadWallClock();
    // Kept to 32 bits as the save holds it; differences wrap.
    return int32_t(
        uint32_t(uint64_t(now.seconds) * MsPerSecond + uint64_t(now.microseconds / MsPerSecond)));
}

void Inventory::StartFreeItemTimer(Entry* entry) {
    if (!entry) return;
    entry->stamp = NowStamp();
    entry->freeTimeLeft = PeriodOf(entry->item);
}

bool Inventory::UpdateFreeTimer(Entry* entry) {
    if (!entry || !entry->item || !(entry->item->freePeriodMs > 0.0f)) return false;
    const int32_t period = PeriodOf(entry->item);
    if (entry->freeTimeLeft > 0) {
        const int32_t now = NowStamp();
        const int32_t elapsed = int32_t(uint32_t(now) - uint32_t(entry->stamp));
        // A clock set back, or a gap beyond the 32-bit range, cannot say how long it was: the
        // period counts as passed rather than the time left growing.
        const int32_t left = elapsed < 0 ? 0 : std::max(0, entry->freeTimeLeft - elapsed);
        entry->freeTimeLeft = std::min(left, period);
        entry->stamp = now;
    }
    if (entry->freeTimeLeft < 0) entry->freeTimeLeft = 0;
    return entry->freeTimeLeft == 0;
}

bool Inventory::GetFreeTimeLeft(Entry* entry, int32_t& hours, int32_t& minutes, int32_t& seconds) {
    hours = minutes = seconds = 0;
    if (!entry) return true;
    UpdateFreeTimer(entry);
    const int32_t left = entry->freeTimeLeft;
    if (left <= 0) return true;
    SplitMilliseconds(left, hours, minutes, seconds);
    return false;
}
