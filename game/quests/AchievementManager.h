#pragma once
// The achievements: created by the World's set-up, deleted by the game's shutdown through the
// instance pointer. This form has no achievements yet: its notice queue is always empty, and
// its file "save_a" holds the unlocked flags and the statistics as empty values.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <string>
#include <vector>

class ItemDef;

class AchievementManager : public InstanceHolder<AchievementManager> {
public:
    static constexpr const char* FileName = "save_a";
    // The file's keys: the unlocked flags, the statistics and their older name.
    static constexpr const char* FlagsKey = "save_a";
    static constexpr const char* StatsKey = "stats";
    static constexpr const char* OldStatsKey = "ach";

    // Deletes the instance, if any.
    static void DestroyInstance();

    // 1 while an unlock notice was waiting, 0 when the queue was empty.
    int32_t Update() { return 0; }

    // Writes the achievements file in the save folder.
    bool Save(const std::string& folder) const;
    // Reads it back; a missing or unreadable file resets the statistics.
    void Load(const std::string& folder);

    // Unlocks achievement n once; true when it was locked until now. The notice, its sound and
    // the tracking event come with the achievement list.
    bool Unlock(int32_t n);
    bool IsUnlocked(int32_t n) const;
    // The inventory added the item with a notice; the item achievements come with their list.
    void OnItemAdded(const ItemDef* /*item*/) {}
    // The weapons whose every upgrade was bought; kept with the statistics.
    void AddCompleteWeapon() { ++completeWeaponCount; }
    int32_t GetCompleteWeaponCount() const { return completeWeaponCount; }

    // The headshot notice that the damage receiver writes: once its window runs out, a pending
    // headshot kill adds to the headshots in a row (ten unlock the achievement) and a plain kill
    // ends the row. Once a frame with the step's length.
    void UpdateHeadshotNotice(int32_t stepMs);
    static constexpr int32_t HeadshotsInARowAchievement = 1;
    static constexpr int32_t HeadshotsInARow = 10;
    bool headshotPending = false;
    bool plainKillPending = false;
    int32_t headshotWindowMs = 0;
    int32_t headshotsInARow = 0;

    int32_t GetLoadCount() const { return loadCount; }
    int32_t GetResetCount() const { return resetCount; }
    // The distance the player has walked, in units.
    float walkedDistance = 0.0f;
    // The player's shots that hit nothing.
    int32_t missedShots = 0;
    // Changed statistics are written once the countdown of steps runs out.
    static constexpr int32_t StatsSaveCountdown = 200;
    void MarkStatsChanged() {
        statsChanged = true;
        statsCountdown = StatsSaveCountdown;
    }
    bool statsChanged = false;
    int32_t statsCountdown = 0;

private:
    // The statistics counters; there are none until the achievements come.
    void ResetStats() { ++resetCount; }

    std::vector<int32_t> unlocked;
    int32_t completeWeaponCount = 0;
    int32_t loadCount = 0;
    int32_t resetCount = 0;
};
