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
    // An integer with its label: the label is the value's own text, not the value's name.
    const EntityProperty* state = FindProperty(stateName);
    if (const PropertyPair* value = state ? state->GetPair(0) : nullptr;
        value && state->GetType() == EntityPropertyType::IntLabel) {
        stateCode = value->number[0];
        if (value->label[1]) stateLabel = *value->label[1];
    }
}
