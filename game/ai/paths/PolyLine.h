#pragma once
// A point of a line laid out in the level (type "polyLine"): roads between path nodes, waypoint
// chains. Its "Links" name its neighbours by object id.
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <vector>

class PolyLine : public WorldObject {
public:
    explicit PolyLine(const LevelTypeDesc* typeRecord = nullptr) : WorldObject(typeRecord) {}

    void LoadProperties() override;
    // Snaps the ground point to the ground below the position, keeping its height on a miss.
    void FinishInit() override;
    void Update(uint32_t) override {}
    int GetTypeIndex() const override { return typeIndex; }

    // The neighbour to walk to after arriving from from: null from null; the only link,
    // whatever it is; else the first link that is neither from nor impassable (null at an id
    // that names nothing), and the last link when every one is.
    Entity* GetNextPoint(const Entity* from) const;

    // The first neighbour that is not from; from when there is none; null at an id that names
    // nothing in the current level.
    Entity* GetOtherLink(const Entity* from) const;
    const std::vector<uint32_t>& GetLinks() const { return links; }

    const Vec3& GetGroundPoint() const { return groundPoint; }

    static inline int32_t typeIndex = 0;
    // Clear: the point is never walked to from a point that has a choice.
    uint8_t passable = 1;

protected:
    std::vector<uint32_t> links;
    Vec3 groundPoint;
};

// The entity's position, or the origin when it has no transform.
Vec3 PositionOf(const Entity& entity);
// The object the id names in the current level, or null.
Entity* FindLevelObject(uint32_t id);
