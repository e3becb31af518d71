#include "game/ai/paths/PathActivity.h"

#include "world/EntityProperty.h"

void PathActivity::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString weightName("Weight"), minName("TimerMin"), maxName("TimerMax"),
        stateName("State");
    weight = timerMin = timerMax = 0;
    GetIntProperty(weightName, weight);
    GetIntProperty(minName, timerMin);
    GetIntProperty(maxName, timerMax);
    stateCode = 0;
    stateLabel = PooledString();
    if (const EntityProperty* state = FindProperty(stateName)) {
        uint32_t code = 0;
        if (state->GetFirstWord(0, code)) stateCode = int32_t(code);
        if (const PooledString* label = state->GetLabel(0)) stateLabel = *label;
    }
}
