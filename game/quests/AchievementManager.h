#pragma once
// The achievements: created by the World's set-up, deleted by the game's shutdown through the
// instance pointer. This form has no achievements yet: its notice queue is always empty, and
// its file "save_a" holds the unlocked flags and the statistics as empty values.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <string>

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

    int32_t GetLoadCount() const { return loadCount; }
    int32_t GetResetCount() const { return resetCount; }

private:
    // The statistics counters; there are none until the achievements come.
    void ResetStats() { ++resetCount; }

    int32_t loadCount = 0;
    int32_t resetCount = 0;
};
