#pragma once
// A quest step that counts events (type "QuestStepCounter").
#include "world/WorldObject.h"

class QuestStepCounter : public WorldObject {
public:
    explicit QuestStepCounter(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
};
