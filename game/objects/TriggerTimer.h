#pragma once
// A timer that fires a script event (type "TriggerTimer").
#include "world/WorldObject.h"

class TriggerTimer : public WorldObject {
public:
    explicit TriggerTimer(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}
};
