#pragma once
// The base of the character definitions (NPCs, the player, vehicles): each takes the next
// index of the process-wide counter, which is reset before a level loads.
#include "world/Entity.h"

#include <cstdint>

class CharacterDef : public Entity {
public:
    explicit CharacterDef(const LevelTypeDesc* typeRecord = nullptr)
        : Entity(typeRecord), definitionIndex(nextDefinitionIndex++) {}

    int32_t GetDefinitionIndex() const { return definitionIndex; }
    static int32_t NextDefinitionIndex() { return nextDefinitionIndex; }
    static void ResetDefinitionCounter() { nextDefinitionIndex = 0; }

private:
    int32_t definitionIndex;
    static inline int32_t nextDefinitionIndex = 0;
};
