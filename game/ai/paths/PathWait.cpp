/*
 * Reads a wait's activities and its weight from the level properties and draws one activity at
 * random on request, from a list of plain pointers that is valid only while those properties stay
 * in memory.
 */
#include "game/ai/paths/PathWait.h"

#include "engine/core/Random.h"
#include "game/ai/paths/PathActivity.h"
#include "world/EntityProperty.h"

void PathWait::LoadProperties() {
    WorldObject::LoadProperties();
    static const PooledString activitiesName("Activities"), weightName("Weight");
    activities.clear();
    if (const EntityProperty* property = FindProperty(activitiesName))
        for (uint32_t i = 0; i < property->GetCount(); ++i)
            if (auto* activity = dynamic_cast<PathActivity*>(property->GetObject(i)))
                activities.push_back(activity);
    weight = 0;
    GetIntProperty(weightName, weight);
    // The embedded activities live as long as the properties.
    SetPruneProperties(false);
}

PathActivity* PathWait::PickActivity() const {
    uint32_t best = 0;
    PathActivity* chosen = activities.empty() ? nullptr : activities.front();
    const int32_t count = int32_t(activities.size());
    for (PathActivity* activity : activities) {
        // A draw of 0 cancels the weight, so a heavy activity is favoured but not certain: weights
        // 5 and 1 with draws 0 and 1 give 0 and 1, and the second wins.
        uint32_t v = uint32_t(activity->weight) * uint32_t(RandomInt(0, count));
        if (v > best) {
            best = v;
            chosen = activity;
        }
    }
    return chosen;
}
