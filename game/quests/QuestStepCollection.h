#pragma once
// A quest step that collects items (type "QuestStepCollection").
#include "world/WorldObject.h"

class QuestStepCollection : public WorldObject {
public:
    explicit QuestStepCollection(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
};
