#pragma once
// A spot where walking characters pause (type "pathWait"), one character at a time, doing one
// of the activities embedded in its record.
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class PathActivity;

class PathWait : public WorldObject {
public:
    explicit PathWait(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    int GetTypeIndex() const override { return typeIndex; }

    // A weighted random activity; the first when every draw weighs 0; null without any.
    PathActivity* PickActivity() const;
    const std::vector<PathActivity*>& GetActivities() const { return activities; }

    uint8_t occupied = 0;
    int32_t weight = 0;

    static inline int32_t typeIndex = 0;

private:
    // The objects belong to the "Activities" property.
    std::vector<PathActivity*> activities;
};
