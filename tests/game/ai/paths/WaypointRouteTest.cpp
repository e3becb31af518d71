#include "game/ai/Npc.h"
#include "game/ai/paths/AIWaypoint.h"
#include "game/characters/Vehicle.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/NPCSpawnArea.h"
#include "tests/game/objects/SpawnAreaFixture.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr int32_t PointType = 1, WaypointType = 2;

// Waypoints (and plain line points) placed by id at (x, 0, 0), each linking to the ids given,
// and a spawn area that has taken waypoint 1.
struct RouteLevel : BasicLevelFixture<World> {
    int32_t links;
    std::map<int32_t, PolyLine*> byId;
    LinkedSpawnArea area;

    RouteLevel() {
        RegisterBuiltinObjectClasses();
        AIWaypoint::waypoints.ClearAll();
        links = S("Links");
        Install({{PointType, S("polyLine"), 0}, {WaypointType, S("AIWaypoint"), 0}});
        area.Take({1});
    }
    ~RouteLevel() {
        AIWaypoint::waypoints.ClearAll();
        NPCSpawnArea::ClearAll();
    }

    PolyLine* Add(int32_t id, std::vector<int32_t> linkIds, float x, int32_t type = WaypointType) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : linkIds) values.push_back(IntValue(link));
        if (!values.empty()) record.properties = {Property(links, 2, values)};
        auto* point = static_cast<PolyLine*>(byId[id] = static_cast<PolyLine*>(Read(record, type)));
        point->LoadProperties();
        point->FinishInit();
        return point;
    }
    // Waypoint 1, taken by the spawn area.
    AIWaypoint* First() {
        auto* first = static_cast<AIWaypoint*>(byId.at(1));
        first->occupant = &area;
        return first;
    }
};

// Runs the route on foot with a stand-in for the walk: each frame the character arrives where
// it walks to. The waypoint walked to in each frame until the route is over.
std::vector<Entity*> WalkRoute(Npc& npc) {
    npc.aiEnabled = false; // the move action is the stand-in's
    std::vector<Entity*> visited;
    for (int i = 0; i < 10 && npc.ai.state == NpcAiController::StateRoute; ++i) {
        npc.ai.UpdateRoute();
        if (npc.ai.state != NpcAiController::StateRoute) break;
        visited.push_back(npc.ai.routeNode);
        npc.SetTransform(npc.goalPoint, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        npc.moveAction = AICharacter::MoveWalk;
        npc.moveActionDone = true;
    }
    return visited;
}

std::vector<float> Xs(const std::vector<Vec3>& points) {
    std::vector<float> xs;
    for (const Vec3& p : points) xs.push_back(p.x);
    return xs;
}

} // namespace

// While riding the route becomes a point path at once, and the first waypoint is given back.
TEST(WaypointRoute, ARiddenRouteBecomesAPointPathThatEndsWhereTheChainEnds) {
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> links; // of waypoints 1, 2, 3
        bool thirdIsPlainPoint;
        bool occupied;
        std::vector<float> xs;
    } cases[] = {
        {"a chain", {{2}, {1, 3}, {2}}, false, true, {10, 20, 30}},
        // Without an occupant there is no point to arrive from: the route ends at once.
        {"a first waypoint without occupant", {{2, 3}, {1, 3}, {2}}, false, false, {10}},
        {"a next point that is no waypoint", {{2}, {1, 3}, {2}}, true, true, {10, 20}},
        // 1 -> 2 -> 3 -> 1 -> 2 ... closes at the first waypoint taken twice.
        {"a cycle", {{2}, {3, 1}, {1, 2}}, false, true, {10, 20, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteLevel level;
        level.Add(1, c.links[0], 10.0f);
        level.Add(2, c.links[1], 20.0f);
        level.Add(3, c.links[2], 30.0f, c.thirdIsPlainPoint ? PointType : WaypointType);
        Npc npc;
        Vehicle horse;
        npc.ridden = &horse;
        AIWaypoint* first = level.First();
        if (!c.occupied) first->occupant = nullptr;
        npc.ai.StartRoute(first);
        EXPECT_EQ(Xs(npc.path), c.xs);
        EXPECT_EQ(npc.pathIndex, AICharacter::FirstSteeredPoint);
        EXPECT_EQ(npc.ai.state, NpcAiController::StateFollowPoints);
        EXPECT_EQ(npc.ai.routeStart, nullptr);
        EXPECT_EQ(level.area.takenCount, c.occupied ? 0 : 1);
        npc.ridden = nullptr;
    }
}

TEST(WaypointRoute, OnFootTheRouteIsWalkedAndEndsInIdleGivingBothEndsBack) {
    RouteLevel level;
    level.Add(1, {2}, 0.0f);
    level.Add(2, {1, 3}, 0.5f);
    level.Add(3, {2}, 5.0f, PointType);
    Npc npc;
    npc.ai.Init(&npc);
    AIWaypoint* first = level.First();
    npc.ai.StartRoute(first);
    EXPECT_EQ(npc.ai.state, NpcAiController::StateRoute);
    EXPECT_EQ(npc.ai.routeStart, first);
    EXPECT_EQ(npc.ai.routePrevious, &level.area);
    // The area has taken both: the last and the first waypoint go back, in that order.
    static_cast<AIWaypoint*>(level.byId.at(2))->occupant = &level.area;
    level.area.Take({1, 2});
    const std::vector<Entity*> visited = WalkRoute(npc);
    // Frames: walking to 1; arrived, on to 2; walking to 2; arrived, and 3 is no waypoint.
    EXPECT_EQ(visited, (std::vector<Entity*>{first, level.byId.at(2), level.byId.at(2)}));
    EXPECT_EQ(npc.ai.state, NpcAiController::StateIdle);
    EXPECT_EQ(npc.ai.routeNode, level.byId.at(2));
    EXPECT_EQ(npc.ai.routeStart, nullptr);
    EXPECT_EQ(level.area.takenLinks, 0u);
    EXPECT_EQ(level.area.takenCount, 0);
}

// With no point to arrive from, the walk ends at the first waypoint.
TEST(WaypointRoute, OnFootAFirstWaypointWithoutOccupantEndsTheRouteThere) {
    RouteLevel level;
    auto* first = static_cast<AIWaypoint*>(level.Add(1, {2, 3}, 0.0f));
    level.Add(2, {1}, 0.5f);
    level.Add(3, {1}, 0.7f);
    Npc npc;
    npc.ai.Init(&npc);
    npc.ai.StartRoute(first);
    EXPECT_EQ(WalkRoute(npc), (std::vector<Entity*>{first}));
    EXPECT_EQ(npc.ai.state, NpcAiController::StateIdle);
    EXPECT_EQ(level.area.takenCount, 1);
}
