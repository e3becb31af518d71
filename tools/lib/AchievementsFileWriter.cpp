#include "tools/lib/AchievementsFileWriter.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends by resizing: GCC 12's Release build warns falsely about push_back after insert here.
void PutInt(std::vector<uint8_t>& out, uint32_t value) {
    const size_t at = out.size();
    out.resize(at + 4);
    for (size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

void Cut(std::vector<uint8_t>& bytes, const std::optional<size_t>& length) {
    if (length) bytes.resize(*length, 0);
}

} // namespace

std::vector<uint8_t> AchievementsFile::FlagsBlob() const {
    std::vector<uint8_t> out;
    PutInt(out, flagCount);
    out.resize(4 + unlocked.size());
    std::copy(unlocked.begin(), unlocked.end(), out.begin() + 4);
    Cut(out, flagsLength);
    return out;
}

std::vector<uint8_t> AchievementsFile::StatsBlob(const std::optional<size_t>& length) const {
    std::vector<uint8_t> out;
    uint32_t distanceBits = 0;
    std::memcpy(&distanceBits, &distance, sizeof distanceBits);
    for (uint32_t value : {uint32_t(misses), uint32_t(headshotStreak), uint32_t(upgradedWeapons),
                           uint32_t(chests), distanceBits})
        PutInt(out, value);
    for (int32_t progress : killProgress) PutInt(out, uint32_t(progress));
    for (int32_t progress : itemProgress) PutInt(out, uint32_t(progress));
    Cut(out, length);
    return out;
}

KeyValueFileWriter AchievementsFile::Table() const {
    KeyValueFileWriter table;
    if (withFlags) table.Blob("save_a", FlagsBlob());
    if (statsVersion) table.Int("stats_version", *statsVersion);
    if (withStats) table.Blob("stats", StatsBlob(statsLength));
    if (withOldStats) table.Blob("ach", StatsBlob(oldStatsLength));
    return table;
}

std::vector<uint8_t> AchievementsFile::File(uint8_t scramble) const {
    return Table().File(scramble);
}

bool AchievementsFile::Save(const std::string& path, uint8_t scramble) const {
    return Table().SaveFile(path, scramble);
}
