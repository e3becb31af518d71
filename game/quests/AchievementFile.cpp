// The achievements file "save_a": the unlocked flags and the statistics blob.
#include "engine/core/DataReader.h"
#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/PooledString.h"
#include "engine/core/StreamValues.h"
#include "game/quests/AchievementManager.h"

#include <cstring>

namespace {

// Written by older versions; read and ignored.
constexpr int32_t DefaultStatsVersion = 100;

const ByteBuffer* BytesOf(const KeyValue& value) {
    return value.type == KeyValue::TypeBlob && value.blob && value.blob->Size() > 0
               ? value.blob.get()
               : nullptr;
}

} // namespace

void AchievementManager::WriteStats(WritableStream& stream) const {
    WriteInt32(stream, missedShots);
    WriteInt32(stream, headshotsInARow);
    WriteInt32(stream, completeWeaponCount);
    WriteInt32(stream, openedChests);
    uint32_t distanceBits = 0;
    std::memcpy(&distanceBits, &walkedDistance, sizeof distanceBits);
    WriteInt32(stream, int32_t(distanceBits));
    for (int32_t progress : killProgress) WriteInt32(stream, progress);
    for (int32_t progress : itemProgress) WriteInt32(stream, progress);
}

void AchievementManager::ReadStats(Stream& stream) {
    // A blob cut short (an older or damaged file) fills the fields it holds; the rest stay 0.
    ClearStats();
    DataReader in(stream, "achievement statistics");
    in.I32(missedShots) && in.I32(headshotsInARow) && in.I32(completeWeaponCount) &&
        in.I32(openedChests) && in.F32(walkedDistance);
    for (int32_t& progress : killProgress)
        if (!in.I32(progress)) break;
    for (int32_t& progress : itemProgress)
        if (!in.I32(progress)) break;
}

bool AchievementManager::Save(const std::string& folder) {
    saveFolder = folder;
    // Every save writes the statistics: nothing is left waiting for the countdown.
    statsChanged = false;
    statsCountdown = 0;
    if (folder.empty()) return false;
    uint8_t flags[FlagsSize] = {};
    flags[0] = uint8_t(Count); // the count, little-endian u32
    for (int32_t n = 0; n < Count; ++n) flags[4 + n] = unlocked[n] ? 1 : 0;
    MemoryStream stats;
    WriteStats(stats);
    KeyValueTable table(FileName);
    table.SetValue(PooledString(FlagsKey), KeyValue(flags, FlagsSize));
    table.SetValue(PooledString(StatsKey), KeyValue(stats.SpanBytes(), stats.SpanSize()));
    ++saveCount;
    return table.Save(folder);
}

void AchievementManager::Load(const std::string& folder) {
    ++loadCount;
    saveFolder = folder;
    KeyValueTable table(FileName);
    if (table.Load(folder) != 1) {
        ResetStats();
        return;
    }
    if (const ByteBuffer* flags = BytesOf(table.GetValue(PooledString(FlagsKey)))) {
        // The leading count is skipped; a short value sets the flags it holds, the rest lock.
        const uint32_t held = flags->Size() > 4 ? flags->Size() - 4 : 0;
        for (uint32_t n = 0; n < uint32_t(Count); ++n)
            unlocked[n] = n < held && flags->Data()[4 + n] != 0;
        if (held < uint32_t(Count))
            LogPrintf("achievements: %u of %d unlocked flags in \"%s\"", held, Count, FileName);
    }
    (void)table.GetValue(PooledString(StatsVersionKey)).GetInt(DefaultStatsVersion);
    const ByteBuffer* stats = BytesOf(table.GetValue(PooledString(StatsKey)));
    if (!stats) stats = BytesOf(table.GetValue(PooledString(OldStatsKey)));
    if (!stats) return;
    MemoryStream stream(stats->Data(), stats->Size(), PooledString(StatsKey));
    ReadStats(stream);
}
