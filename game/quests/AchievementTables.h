#pragma once
// The fixed tables of the achievements: the host's trophy index and the tracking id of each
// achievement, its share icon name, and the kill and item records whose progress the
// statistics keep.
#include <cstdint>

namespace AchievementTables {

constexpr int32_t AchievementCount = 76;
constexpr int32_t KillRecordCount = 18;
constexpr int32_t ItemRecordCount = 5;
constexpr int32_t KillVictimSlots = 25;
constexpr int32_t ItemNameSlots = 31;

// Kill record flags: the killer must ride; every listed victim must be killed once.
constexpr int32_t KillWhileRiding = 1;
constexpr int32_t KillCollectAll = 2;

struct KillRecord {
    int32_t achievement;
    const char* weapon;                   // null: any weapon
    const char* victims[KillVictimSlots]; // ends at the first null; none: any victim
    int32_t flags;
    int32_t target; // a count; collect-all records get their mask at start
};

struct ItemRecord {
    int32_t achievement;
    const char* items[ItemNameSlots]; // ends at the first null; none: any item
    int32_t target; // 1: a count; above 1: collect all, replaced by the mask at start
};

extern const KillRecord KillRecords[KillRecordCount];
extern const ItemRecord ItemRecords[ItemRecordCount];

// 0 for the achievements the host has no trophy for.
int32_t TrophyIndex(int32_t achievement);
int32_t TrackingId(int32_t achievement);
const char* ShareIconName(int32_t achievement);

// The mask of the names before the first empty one, at most slots of them.
int32_t NameMask(const char* const* names, int32_t slots);

} // namespace AchievementTables
