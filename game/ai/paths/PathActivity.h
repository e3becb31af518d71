#pragma once
// What a character does at a wait (type "pathActivity"): the actor state to play and how long
// to stay, embedded in the wait's record.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <cstdint>

class PathActivity : public Entity {
public:
    explicit PathActivity(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    void LoadProperties() override;

    int32_t weight = 0;
    int32_t timerMin = 0;
    int32_t timerMax = 0;
    // The "State" value: its code is unused, its label names the actor state.
    int32_t stateCode = 0;
    PooledString stateLabel;
};
