#include "game/quests/AchievementManager.h"

#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/PooledString.h"

#include <algorithm>

void AchievementManager::DestroyInstance() {
    delete GetInstance();
}

bool AchievementManager::Unlock(int32_t n) {
    if (IsUnlocked(n)) return false;
    unlocked.push_back(n);
    return true;
}

void AchievementManager::UpdateHeadshotNotice(int32_t stepMs) {
    headshotWindowMs -= stepMs;
    if (headshotWindowMs >= 0) return;
    headshotWindowMs = 0;
    if (headshotPending) {
        if (++headshotsInARow == HeadshotsInARow) Unlock(HeadshotsInARowAchievement);
    } else if (plainKillPending) {
        headshotsInARow = 0;
    }
    headshotPending = plainKillPending = false;
}

bool AchievementManager::IsUnlocked(int32_t n) const {
    return std::find(unlocked.begin(), unlocked.end(), n) != unlocked.end();
}

bool AchievementManager::Save(const std::string& folder) const {
    KeyValueTable table(FileName);
    table.SetValue(PooledString(FlagsKey), KeyValue(nullptr, 0));
    table.SetValue(PooledString(StatsKey), KeyValue(nullptr, 0));
    return table.Save(folder);
}

void AchievementManager::Load(const std::string& folder) {
    ++loadCount;
    KeyValueTable table(FileName);
    if (table.Load(folder) != 1) {
        ResetStats();
        return;
    }
    // The flags and the statistics are read from values with bytes; the statistics fall back
    // to their older key. Neither has fields to fill yet.
}
