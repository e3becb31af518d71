#pragma once
// A level's type record: an id and a type name ("npc", "deco", "Chest"), from which the scene's
// factory creates an object; entity records name their type by this id.
#include "world/LevelRecord.h"

class LevelTypeDesc : public LevelRecord {
public:
    // Header, then the flag byte.
    bool Read(DataReader& in) override;

    bool flag = false;
};
