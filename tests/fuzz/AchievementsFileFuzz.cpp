// The achievements file "save_a" as it lies in the save folder (scrambled key-value table):
// whatever the bytes, loading fails cleanly or fills the flags and the statistics, and a save of
// what was read reads back the same.
#include "game/quests/AchievementManager.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <fstream>

namespace {

bool SameStatistics(const AchievementManager& a, const AchievementManager& b) {
    for (int32_t r = 0; r < AchievementManager::KillRecordCount; ++r)
        if (a.GetKillProgress(r) != b.GetKillProgress(r)) return false;
    for (int32_t n = 0; n < AchievementManager::Count; ++n)
        if (a.IsUnlocked(n) != b.IsUnlocked(n)) return false;
    return a.missedShots == b.missedShots && a.headshotsInARow == b.headshotsInARow &&
           std::memcmp(&a.walkedDistance, &b.walkedDistance, sizeof(float)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempDir folder;
    static const TempDir again;
    {
        std::ofstream out(folder.File(AchievementManager::FileName),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        AchievementManager read;
        read.Load(folder.Path());
        if (read.Save(again.Path())) {
            AchievementManager back;
            back.Load(again.Path());
            if (!SameStatistics(read, back)) __builtin_trap();
        }
    }
    EndFuzzInput();
    return 0;
}
