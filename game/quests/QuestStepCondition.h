#pragma once
// A quest step that waits for a condition (type "QuestStepCondition").
#include "world/WorldObject.h"

class QuestStepCondition : public WorldObject {
public:
    explicit QuestStepCondition(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
};
