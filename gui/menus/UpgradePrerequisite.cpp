/*
 * Finds the cell to buy first on the way to a locked one. Candidates lists the direct predecessors
 * of a cell, Search tests them all before going deeper into each, and Find checks the range and
 * starts with an empty visited set. Cells travel as codes, kind times Levels plus level.
 */
#include "gui/menus/UpgradePrerequisite.h"

#include "game/combat/WeaponDef.h"

#include <bitset>
#include <vector>

namespace upgrade_prerequisite {
namespace {

constexpr int32_t Kinds = WeaponDef::UpgradeKinds;
constexpr int32_t Levels = WeaponDef::UpgradeLevels;
using Visited = std::bitset<Kinds * Levels>;

void Candidates(const WeaponDef& def, int32_t kind, int32_t level, std::vector<int32_t>& out) {
    out.clear();
    auto add = [&out](int32_t k, int32_t l) {
        if (k >= 0 && k < Kinds && l >= 0 && l < Levels) out.push_back(k * Levels + l);
    };
    add(kind, level - 1);
    for (int32_t code : def.upgradeRequirements[kind][level])
        if (code >= 0) add(code / Levels, code % Levels);
}

int32_t Search(const WeaponDef& def, const int32_t (&levels)[4], int32_t kind, int32_t level,
               Visited& visited) {
    visited.set(kind * Levels + level);
    std::vector<int32_t> candidates;
    Candidates(def, kind, level, candidates);
    for (int32_t code : candidates) {
        int32_t k = code / Levels, l = code % Levels;
        // A row is bought in order, so its next cell has the index levels[k]. With 2 levels owned,
        // index 2 can qualify, while 1 is already owned and 3 comes too early.
        if (l == levels[k] && def.AreUpgradeRequirementsMet(k, l, levels)) return code;
    }
    for (int32_t code : candidates) {
        if (visited.test(code)) continue;
        int32_t found = Search(def, levels, code / Levels, code % Levels, visited);
        if (found != None) return found;
    }
    return None;
}

} // namespace

int32_t Find(const WeaponDef& def, const int32_t (&levels)[4], int32_t kind, int32_t level) {
    if (kind < 0 || kind >= Kinds || level < 0 || level >= Levels) return None;
    Visited visited;
    return Search(def, levels, kind, level, visited);
}

} // namespace upgrade_prerequisite
