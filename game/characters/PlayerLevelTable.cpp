/*
 * Turns a property list into rows and answers lookups by level. The getters pass the level through
 * Clamp, so they share one rule for levels out of range. Energy and health rows are steps, added
 * up anew on each call.
 */
#include "game/characters/PlayerLevelTable.h"

#include "engine/core/PooledString.h"
#include "world/Entity.h"
#include "world/EntityProperty.h"

void PlayerLevelTable::Read(const EntityProperty* list) {
    static const PooledString experience("experience"), energy("energy"), health("health");
    levels.clear();
    if (!list) return;
    // A value that is no embedded object (an empty list holds one) gives no level.
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        const Entity* entry = list->GetObject(i);
        // A skipped value leaves no gap: of object, non-object, object, the third value becomes
        // level 1.
        if (!entry) continue;
        Level& level = levels.emplace_back();
        entry->GetIntProperty(experience, level.experience);
        entry->GetIntProperty(energy, level.energy);
        entry->GetFloatProperty(health, level.health);
    }
}

// With three rows, -2 gives 0, 1 stays 1 and 7 gives 2.
int32_t PlayerLevelTable::Clamp(int32_t level) const {
    if (levels.empty()) return -1;
    if (level < 0) return 0;
    return level < int32_t(levels.size()) ? level : int32_t(levels.size()) - 1;
}

int32_t PlayerLevelTable::GetExperience(int32_t level) const {
    const int32_t last = Clamp(level);
    return last < 0 ? 0 : levels[size_t(last)].experience;
}

int32_t PlayerLevelTable::GetMaxEnergy(int32_t level) const {
    int64_t sum = 0;
    // Steps of 10, 5 and 5 give 15 at level 1 and 20 from level 2 on; for an empty table the loop
    // does not run.
    for (int32_t i = 0; i <= Clamp(level); ++i) sum += levels[size_t(i)].energy;
    // Steps from data may be large: the sum saturates instead of wrapping.
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return int32_t(sum);
}

float PlayerLevelTable::GetMaxHealth(int32_t level) const {
    float sum = 0.0f;
    for (int32_t i = 0; i <= Clamp(level); ++i) sum += levels[size_t(i)].health;
    return sum;
}
