// The cell a locked upgrade cell waits for: its row first, then its requirements in order,
// depth first; requirement data with a cycle or codes outside the grid.
#include "gui/menus/UpgradePrerequisite.h"

#include "game/combat/WeaponDef.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* name;
    int32_t levels[4];
    // (cell code, its requirement codes)
    std::vector<std::pair<int32_t, std::vector<int32_t>>> requirements;
    int32_t kind, level;
    int32_t expected;
};

TEST(UpgradePrerequisite, FindsTheFirstBuyableCellOnThePath) {
    const Case cases[] = {
        {"row before it", {0, 0, 0, 0}, {}, 0, 2, 0},
        {"next cell of the row itself", {1, 0, 0, 0}, {}, 0, 2, 1},
        {"requirement in another row", {0, 0, 0, 0}, {{5, {2}}}, 1, 0, 0},
        {"requirement met at once", {2, 0, 0, 0}, {{10, {7, 2}}}, 2, 0, 2},
        // Neither 7 (fire rate 2) nor 2 (damage 2, the slot owns one) is buyable: the search
        // goes down 7's row first and finds fire rate 0.
        {"depth first in requirement order", {1, 0, 0, 0}, {{15, {7, 2}}}, 3, 0, 5},
        // Fire rate 0 waits for reload 0 and reload 0 for fire rate 0: nothing, and the
        // search ends.
        {"cycle", {0, 0, 0, 0}, {{5, {10}}, {10, {5}}}, 1, 0, -1},
        {"self requirement", {0, 0, 0, 0}, {{5, {5}}}, 1, 0, -1},
        // Codes of a kind above 3 or below 0 are no candidates.
        {"codes outside the grid", {0, 0, 0, 0}, {{5, {25, -1, 99}}}, 1, 0, -1},
        // The candidate is next but waits for a cell that is not: the next one found.
        {"next but waiting", {0, 0, 0, 0}, {{15, {5}}, {5, {1}}}, 3, 0, 0},
        {"kind out of range", {0, 0, 0, 0}, {}, 4, 0, -1},
        {"level out of range", {0, 0, 0, 0}, {}, 0, 5, -1},
    };
    for (const Case& c : cases) {
        WeaponDef def;
        for (const auto& [code, codes] : c.requirements)
            def.upgradeRequirements[code / 5][code % 5] = codes;
        EXPECT_EQ(upgrade_prerequisite::Find(def, c.levels, c.kind, c.level), c.expected) << c.name;
    }
}

TEST(UpgradePrerequisite, LongCycleThroughEveryCellEnds) {
    // Every cell waits for the one after it, the last for the first.
    WeaponDef def;
    for (int32_t code = 0; code < 20; ++code)
        def.upgradeRequirements[code / 5][code % 5] = {(code + 1) % 20};
    const int32_t levels[4] = {5, 5, 5, 5};
    EXPECT_EQ(upgrade_prerequisite::Find(def, levels, 3, 4), -1);
}

} // namespace
