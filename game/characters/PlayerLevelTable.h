#pragma once
// The player definition's level table ("Levels"): per level index the experience that
// completes it and the energy and health steps, whose sums up to a level are the maximum
// energy and health there. Every read stays within the table: a level beyond it reads the last
// level, one below 0 the first, and an empty table gives 0.
#include <cstdint>
#include <vector>

class EntityProperty;

class PlayerLevelTable {
public:
    struct Level {
        int32_t experience = 0;
        int32_t energy = 0;
        float health = 0.0f;
    };

    // One level per embedded object of the list ("experience", "energy", "health"); a missing
    // list empties the table.
    void Read(const EntityProperty* levels);
    int32_t GetCount() const { return int32_t(levels.size()); }
    // The experience that completes the level.
    int32_t GetExperience(int32_t level) const;
    // The sums of the steps of level 0 up to the level.
    int32_t GetMaxEnergy(int32_t level) const;
    float GetMaxHealth(int32_t level) const;

    std::vector<Level> levels;

private:
    // The last index a read of level may use; -1 for an empty table.
    int32_t Clamp(int32_t level) const;
};
