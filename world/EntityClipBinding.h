#pragma once
// An entity's binding to one level clip: the clip id read with the entity record until it is
// resolved, the bound clip (owned by the scene), the play range and the current clip time.
#include <cstdint>
#include <vector>

class EntityProperty;
class LevelClip;
struct PropertyTrack;

struct EntityClipBinding {
    // One entity property driven by one property track of the clip.
    struct PropertyBinding {
        EntityProperty* property = nullptr;
        PropertyTrack* track = nullptr;
    };

    int32_t pendingClipId = 0;
    LevelClip* clip = nullptr;
    uint32_t startFrame = 0;
    uint32_t endFrame = 0;
    uint32_t startMs = 0;
    uint32_t endMs = 0;
    uint32_t timeMs = 0;
    int32_t positionKeyHint = 0;
    int32_t rotationKeyHint = 0;
    std::vector<PropertyBinding> propertyBindings;
};
