// The achievements menu's progress lines and the debug menu's near-completion switch.
#include "engine/core/CheckedFormat.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"

#include <strings.h>

#include <cstring>

namespace {

using namespace AchievementTables;

// The statistics' achievements and their targets.
constexpr int32_t MissesAchievement = 25;
// The misses, chests and distance targets serve both the progress line and DebugSetNearCompletion,
// which sets its statistic to the target minus one, so missedShots becomes 9999.
constexpr int32_t MissesTarget = 10000;
constexpr int32_t UpgradesAchievement = 5;
constexpr int32_t UpgradesTarget = 5;
constexpr int32_t ChestsAchievement = 32;
constexpr int32_t ChestsTarget = 200;
constexpr int32_t DistanceAchievement = 37;
constexpr int32_t DistanceTarget = 15000;
constexpr int32_t GoldAchievement = 22;
constexpr int32_t GoldTarget = 50000;

// Lines of the collected lists break once the names on them pass this many characters.
constexpr size_t ListLineLength = 70;
constexpr int32_t CollectedStyle = 5;
constexpr int32_t MissingStyle = 1;

// Count records that wait for the achievement before them in the debug menu.
struct NearCompletionGate {
    // Position of the record in KillRecords, not an achievement number, so moving a table row
    // means changing the gate too.
    int32_t record;
    int32_t neededAchievement;
};
// Records 9 and 10 count towards achievements 7 and 8 and wait for 6 and 7, the lower steps of 500
// and 5000 kills. Record 3 (achievement 14) waits for 38, whose victims are all among its own.
constexpr NearCompletionGate NearCompletionGates[] = {{9, 6}, {10, 7}, {3, 38}};

// The conversions string carries one letter per value. Both values are integers here, so a line
// with a fraction has to call CheckedFormat itself.
std::string Format(const char* format, const char* conversions, int32_t a, int32_t b) {
    std::string out;
    CheckedFormat(out, format, conversions, a, b);
    return out;
}

// Ignores case and returns a pointer into name itself, so nothing is copied: "NPCD_Crow" gives
// "Crow", while "PD_Player" comes back whole.
const char* WithoutPrefix(const char* name, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return strncasecmp(name, prefix, length) == 0 ? name + length : name;
}

} // namespace

// Bit j of mask belongs to slot j, so slots may not exceed 32.
std::string AchievementManager::CollectedList(const char* const* names, int32_t slots, int32_t mask,
                                              const char* prefix) const {
    std::string text;
    size_t lineLength = 0;
    bool first = true;
    for (int32_t j = 0; j < slots; ++j) {
        if (!names[j] || !names[j][0]) continue;
        const char* name = WithoutPrefix(names[j], prefix);
        const size_t length = std::strlen(name);
        if (!first) {
            // Only name lengths count, not separators or style marks. In kill record 0 the first
            // seven names add up to 62; SalemWitch_A would make 74, so it opens the next line and
            // the count restarts at 12.
            lineLength += length;
            if (lineLength <= ListLineLength) {
                text += ", ";
            } else {
                text += '\n';
                lineLength = length;
            }
        } else {
            lineLength = length;
        }
        first = false;
        const bool collected = mask & int32_t(1u << j);
        text += "#f0";
        text += char('0' + (collected ? CollectedStyle : MissingStyle));
        text += name;
        text += "#f00";
    }
    return text;
}

// The record tables are searched before the switch, so a statistic's line appears only for an
// achievement that no record names.
std::string AchievementManager::GetProgressText(int32_t n) const {
    if (IsUnlocked(n)) return std::string("ACHIEVEMENT UNLOCKED");
    for (int32_t r = 0; r < KillRecordCount; ++r) {
        const KillRecord& record = KillRecords[r];
        if (record.achievement != n) continue;
        if (!(record.flags & KillCollectAll))
            return Format("KILL COUNT : %d/%d", "dd", killProgress[r], killTargets[r]);
        return CollectedList(record.victims, KillVictimSlots, killProgress[r], "NPCD_");
    }
    for (int32_t r = 0; r < ItemRecordCount; ++r) {
        const ItemRecord& record = ItemRecords[r];
        if (record.achievement != n) continue;
        // A target of 2 marks a collection, whose progress is a mask and would be meaningless as a
        // number.
        if (record.target < 2)
            return Format("ITEM COUNT : %d/%d", "dd", itemProgress[r], itemTargets[r]);
        return CollectedList(record.items, ItemNameSlots, itemProgress[r], "ITEM_");
    }
    switch (n) {
    case MissesAchievement:
        return Format("MISS COUNT: %d / %d", "dd", missedShots, MissesTarget);
    case HeadshotsInARowAchievement:
        return Format("CONSECUTIVE HEADSHOT COUNT: %d / %d", "dd", headshotsInARow,
                      HeadshotsInARow);
    case UpgradesAchievement:
        return Format("MAX UPGRADE COUNT: %d / %d", "dd", completeWeaponCount, UpgradesTarget);
    case ChestsAchievement:
        return Format("CHEST COUNT: %d / %d", "dd", openedChests, ChestsTarget);
    case DistanceAchievement: {
        std::string out;
        CheckedFormat(out, "DISTANCE COUNT: %.2f / %d.0", "fd", double(walkedDistance),
                      DistanceTarget);
        return out;
    }
    case GoldAchievement: {
        // Coins are read live from the inventory and are not a statistic kept here; without an
        // inventory the line shows 0.
        const Inventory* inventory = Inventory::GetInstance();
        return Format("GOLD COUNT: %d / %d", "dd", inventory ? inventory->GetCoins() : 0,
                      GoldTarget);
    }
    default:
        return std::string("0 / 1");
    }
}

void AchievementManager::DebugSetNearCompletion() {
    for (int32_t r = 0; r < KillRecordCount; ++r) {
        const KillRecord& record = KillRecords[r];
        // A collecting record's progress is a mask, so one less than its target would not mean one
        // name short.
        if ((record.flags & KillCollectAll) || IsUnlocked(record.achievement)) continue;
        bool open = true;
        for (const NearCompletionGate& gate : NearCompletionGates)
            if (gate.record == r && !IsUnlocked(gate.neededAchievement)) open = false;
        if (open) killProgress[r] = killTargets[r] - 1;
    }
    if (!IsUnlocked(DistanceAchievement)) walkedDistance = float(DistanceTarget - 1);
    if (!IsUnlocked(ChestsAchievement)) openedChests = ChestsTarget - 1;
    if (!IsUnlocked(MissesAchievement)) missedShots = MissesTarget - 1;
}

void AchievementManager::ResetStats() {
    ++resetCount;
    ClearStats();
}

// Clears progress but leaves the targets and the unlocked flags. The pending notices go together
// with their window, so an old shot cannot count towards a new row.
void AchievementManager::ClearStats() {
    missedShots = headshotsInARow = completeWeaponCount = openedChests = 0;
    headshotWindowMs = 0;
    walkedDistance = 0.0f;
    headshotPending = plainKillPending = false;
    for (int32_t& progress : killProgress) progress = 0;
    for (int32_t& progress : itemProgress) progress = 0;
}
