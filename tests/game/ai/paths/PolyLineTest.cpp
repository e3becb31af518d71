/*
 * Checks how a line point picks the next step of a walk, and how waypoints are found by distance
 * and hand themselves back to a spawn area. Each test builds its points by id in a PointLevel,
 * which loads their links at once, and then asks the points directly, with no character walking.
 * Waypoints and spawn areas live in static state that outlasts a test, so the fixture and the last
 * test clear it.
 */
#include "game/ai/paths/PolyLine.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/Chest.h"
#include "game/objects/NPCSpawnArea.h"
#include "tests/game/objects/SpawnAreaFixture.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr int32_t PointType = 1, WaypointType = 2;

// Points and waypoints placed by id, each linking to the ids given.
struct PointLevel : BasicLevelFixture<World> {
    int32_t links;
    std::map<int32_t, Entity*> byId;

    PointLevel() {
        RegisterBuiltinObjectClasses();
        // The list is shared by all tests in the process: a waypoint left from an earlier one
        // would change both the size and the nearest match.
        AIWaypoint::waypoints.ClearAll();
        links = S("Links");
        Install({{PointType, S("polyLine"), 0}, {WaypointType, S("AIWaypoint"), 0}});
    }
    ~PointLevel() { AIWaypoint::waypoints.ClearAll(); }

    PolyLine* Add(int32_t id, std::vector<int32_t> linkIds, Vec3 at = {},
                  int32_t type = PointType) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = at.x;
        record.position[1] = at.y;
        record.position[2] = at.z;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : linkIds) values.push_back(IntValue(link));
        // A point given no ids gets no "Links" property at all, rather than an empty one.
        if (!values.empty()) record.properties = {Property(links, 2, values)};
        auto* point = static_cast<PolyLine*>(byId[id] = Read(record, type));
        // Links may name ids that are added later, as point 1 does with 2, so they have to resolve
        // after this call. FinishInit is left to the test that needs it.
        point->LoadProperties();
        return point;
    }
};

} // namespace

TEST(PolyLine, GetNextPointSkipsWhereItCameFromAndImpassablePoints) {
    PointLevel level;
    PolyLine* single = level.Add(1, {2});
    PolyLine* l = level.Add(2, {});
    PolyLine* pair = level.Add(3, {4, 5});
    PolyLine* a = level.Add(4, {});
    PolyLine* b = level.Add(5, {});
    // Id 99 is never added, so the middle link leads to no object.
    PolyLine* broken = level.Add(6, {4, 99, 5});
    PolyLine* none = level.Add(7, {});
    // One link: whatever it is, even where the walk came from; nothing from null.
    EXPECT_EQ(single->GetNextPoint(l), l);
    EXPECT_EQ(single->GetNextPoint(nullptr), nullptr);
    EXPECT_EQ(pair->GetNextPoint(a), b);
    b->passable = 0;
    // Every link skipped: the last one.
    EXPECT_EQ(pair->GetNextPoint(a), b);
    EXPECT_EQ(pair->GetNextPoint(b), a);
    // Link 4 is where the walk came from, and the missing 99 then ends the search with null; were
    // it merely skipped, the last link, b, would come back.
    EXPECT_EQ(broken->GetNextPoint(a), nullptr);
    EXPECT_EQ(none->GetNextPoint(a), a);
}

TEST(PolyLine, GetOtherLinkTurnsBackAtADeadEnd) {
    PointLevel level;
    PolyLine* end = level.Add(1, {2});
    PolyLine* x = level.Add(2, {1, 3});
    PolyLine* y = level.Add(3, {});
    EXPECT_EQ(end->GetOtherLink(x), x);
    EXPECT_EQ(x->GetOtherLink(end), y);
    EXPECT_EQ(y->GetOtherLink(x), x);
}

TEST(PolyLine, GroundPointStartsAtThePosition) {
    PointLevel level;
    // Read at loading, with or without links, and again once loading has finished.
    PolyLine* point = level.Add(1, {}, {1, 2, 3});
    EXPECT_EQ(point->GetGroundPoint().y, 2.0f);
    EXPECT_EQ(level.Add(2, {1}, {4, 5, 6})->GetGroundPoint().y, 5.0f);
    point->FinishInit();
    EXPECT_EQ(point->GetGroundPoint().z, 3.0f) << "no world: the probe misses";
}

TEST(AIWaypoint, FindNearestWithinTheRadiusEarlierFirst) {
    PointLevel level;
    auto* first = level.Add(1, {}, {30, 0, 0}, WaypointType);
    level.Add(2, {}, {0, 30, 0}, WaypointType);
    level.Add(3, {}, {0, 0, 40}, WaypointType);
    EXPECT_EQ(AIWaypoint::waypoints.size(), 3u);
    // Points 1 and 2 both lie exactly 30 away: the radius is inclusive, and a tie goes to the
    // waypoint added first.
    EXPECT_EQ(AIWaypoint::FindNearest({0, 0, 0}, 30), first);
    EXPECT_EQ(AIWaypoint::FindNearest({0, 0, 0}, 29.9f), nullptr);
    // Nothing 10,000 units away, whatever the radius.
    level.Add(4, {}, {10000, 0, 0}, WaypointType);
    EXPECT_EQ(AIWaypoint::FindNearest({20000, 0, 0}, 1e6f), nullptr);
}

TEST(AIWaypoint, NotifyOccupantHandsBackToASpawnAreaOnly) {
    PointLevel level;
    auto* waypoint = static_cast<AIWaypoint*>(level.Add(5, {}, {}, WaypointType));
    EXPECT_EQ(waypoint->NotifyOccupant(), nullptr);
    LinkedSpawnArea area;
    area.Take({5, 6});
    waypoint->occupant = &area;
    EXPECT_EQ(waypoint->NotifyOccupant(), &area);
    // Waypoint 5 was the first link taken, bit 0, so giving it back leaves only bit 1, for 6.
    EXPECT_EQ(area.takenLinks, 0b10u);
    EXPECT_EQ(area.takenCount, 1);
    // Any other occupant is returned and told nothing.
    Chest chest;
    waypoint->occupant = &chest;
    EXPECT_EQ(waypoint->NotifyOccupant(), &chest);
    EXPECT_EQ(area.takenCount, 1);
    NPCSpawnArea::ClearAll();
}
