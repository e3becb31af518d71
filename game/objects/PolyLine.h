#pragma once
// A point of a line laid out in the level (type "polyLine"): roads between path nodes, waypoint
// chains. Its "Links" name its neighbours by object id.
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class PolyLine : public WorldObject {
public:
    explicit PolyLine(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    int GetTypeIndex() const override { return typeIndex; }

    // The first neighbour that is not from; from when there is none; null at an id that names
    // nothing in the current level.
    Entity* GetOtherLink(const Entity* from) const;
    const std::vector<uint32_t>& GetLinks() const { return links; }

    static inline int32_t typeIndex = 0;

protected:
    std::vector<uint32_t> links;
};

// The object the id names in the current level, or null.
Entity* FindLevelObject(uint32_t id);
