#pragma once
// Builds the achievements file "save_a" on the key-value file writer: the unlocked flags blob
// (a count, then one byte per achievement), the statistics blob (five counters, the kill and
// the item record progress), the older statistics key and the version. Every part can be left
// out, cut short or replaced by raw bytes, to make old and damaged files.
#include "tools/lib/KeyValueFileWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AchievementsFile {
    static constexpr int32_t AchievementCount = 76;
    static constexpr int32_t KillRecords = 18;
    static constexpr int32_t ItemRecords = 5;

    uint32_t flagCount = AchievementCount;
    std::vector<uint8_t> unlocked = std::vector<uint8_t>(AchievementCount, 0);
    int32_t misses = 0;
    int32_t headshotStreak = 0;
    int32_t upgradedWeapons = 0;
    int32_t chests = 0;
    float distance = 0.0f;
    std::vector<int32_t> killProgress = std::vector<int32_t>(KillRecords, 0);
    std::vector<int32_t> itemProgress = std::vector<int32_t>(ItemRecords, 0);

    bool withFlags = true;
    // The statistics go under "stats", under the older "ach", or both.
    bool withStats = true;
    bool withOldStats = false;
    std::optional<int32_t> statsVersion;
    // Cuts the flags, the "stats" or the "ach" blob to that many bytes.
    std::optional<size_t> flagsLength;
    std::optional<size_t> statsLength;
    std::optional<size_t> oldStatsLength;

    std::vector<uint8_t> FlagsBlob() const;
    std::vector<uint8_t> StatsBlob(const std::optional<size_t>& length = {}) const;
    KeyValueFileWriter Table() const;
    // The file, scrambled with the save byte.
    std::vector<uint8_t> File(uint8_t scramble) const;
    bool Save(const std::string& path, uint8_t scramble) const;
};
