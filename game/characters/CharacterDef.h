#pragma once
// The base of the character definitions (NPCs, the player, vehicles): each takes the next
// index of the process-wide counter, which is reset before a level loads.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <cstdint>
#include <vector>

// A remark a character makes in a situation (kind), replayed after a random delay.
struct RandomStateSound {
    PooledString label;
    int32_t minDelayMs = 0;
    int32_t maxDelayMs = 0;
    bool repeats = false;
    int32_t kind = 0; // 0 .. 8
    int32_t stateType = 0;
    int32_t action = 0;
    int32_t stateRow = 0;
};

class CharacterDef : public Entity {
public:
    explicit CharacterDef(const LevelTypeDesc* typeRecord = nullptr)
        : Entity(typeRecord), definitionIndex(nextDefinitionIndex++) {}

    int32_t GetDefinitionIndex() const { return definitionIndex; }

    std::vector<RandomStateSound> randomStateSounds;
    // The effects of walking, running and landing on each ground surface, in the order Sand,
    // Snow, Water, Rock, Metal, Glass, Flesh, Wood, Ice, Grass, Gravel; null where none.
    static constexpr size_t SurfaceCount = 11;
    const Entity* walkEffects[SurfaceCount] = {};
    const Entity* runEffects[SurfaceCount] = {};
    const Entity* landEffects[SurfaceCount] = {};
    static int32_t NextDefinitionIndex() { return nextDefinitionIndex; }
    static void ResetDefinitionCounter() { nextDefinitionIndex = 0; }

private:
    int32_t definitionIndex;
    static inline int32_t nextDefinitionIndex = 0;
};
