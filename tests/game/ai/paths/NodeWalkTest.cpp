/*
 * Steps a walker along paths of level objects and checks what it does at nodes and at the activity
 * spots beside them. A street is laid out first, its waits are added and the level is built, and
 * then the walk is handed out. From there AdvanceNodePath moves the walk on one step per call,
 * reading the walker's position and frame time and writing its goal, path index and held spot.
 * Since nothing here moves the walker physically, the tests put it where it should have arrived.
 * The last two tests let the idle behaviour make those calls through ai.Update instead.
 */
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathActivity.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathWait.h"
#include "game/ai/population/ProcNPC.h"
#include "game/characters/NPCDef.h"
#include "tests/game/ai/paths/PathLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Street corners 1 (x 0), 2 (x 10) and 3 (x 20) in a row, linked both ways, walked by one
// character standing at the origin. Waits are placed beside a corner and named in its links.
struct Street {
    // Declared before the walker and so destroyed after it, which keeps the nodes and waits the
    // walker points to alive as long as it is.
    PathLevel level;
    Npc walker;

    // Wait ids only go into the corners' links here. The waits themselves come from AddWait, and
    // Build then resolves the ids, so it must run last.
    explicit Street(int32_t secondType = UrbanType, const std::vector<int32_t>& waitsOf1 = {},
                    const std::vector<int32_t>& waitsOf2 = {}) {
        std::vector<int32_t> of1{2}, of2{1, 3};
        // With waitsOf2 {20}, corner 2 ends up with the links {1, 3, 20}: neighbours first, then
        // waits.
        of1.insert(of1.end(), waitsOf1.begin(), waitsOf1.end());
        of2.insert(of2.end(), waitsOf2.begin(), waitsOf2.end());
        level.Add(UrbanType, 1, of1, 0.0f);
        level.Add(secondType, 2, of2, 10.0f);
        level.Add(UrbanType, 3, {2}, 20.0f);
        walker.SetTransform({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
        walker.SetEnabled(true);
        // A step of AdvanceNodePath takes this much off a running stay, so a stay of 300 lasts
        // three steps after the one that starts it.
        walker.frameMs = 100.0f;
    }

    // A wait at (x, y) with one activity of the given times, or none; call before Build.
    PathWait* AddWait(int32_t id, float x, float y, bool activity, int32_t timerMin = 300,
                      int32_t timerMax = 300) {
        // The id has to be one given to the constructor, because a corner's link list is what ties
        // the wait to that corner.
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = x;
        record.position[1] = y;
        // Without an activity the record carries no activity property at all, which gives the
        // "nothing to do here" case.
        if (activity) {
            PropertyValueDesc value;
            value.typeId = ActivityType;
            value.object = std::make_shared<EntityRecordDesc>();
            value.object->properties = {Property(level.weight, 2, {IntValue(1)}, true),
                                        Property(level.timerMin, 2, {IntValue(timerMin)}, true),
                                        Property(level.timerMax, 2, {IntValue(timerMax)}, true),
                                        Property(level.state, 1, {IntValue(3, level.sit)}, true)};
            record.properties = {Property(level.activities, 4, {value}, true)};
        }
        // The wait must be in the scene before Build, since Build is what loads its activities
        // from the record.
        return static_cast<PathWait*>(level.byId[id] = level.Read(record, WaitType));
    }

    // The walk over corners 1, 2 and 3 as the population hands it out.
    void WalkAll() {
        // This already sets corner 1 as the goal and leaves the index at 1, so the first
        // AdvanceNodePath after it deals with corner 2. A failed ASSERT below leaves only this
        // helper; the calling test runs on.
        walker.SetNetworkPath(&network, level.Node(1), level.Node(3));
        ASSERT_EQ(walker.nodePath.size(), 3u);
    }

    // Stands in for the walking itself: a test calls this to stage an arrival before the next
    // step.
    void PlaceWalker(const Vec3& at) { walker.SetTransform(at, {}, {1.0f, 1.0f, 1.0f}); }

    PathNetwork network;
};

// The radius tells who set the goal: 1.0 comes from starting a walk or a new leg, 0.2 from
// AdvanceNodePath.
void ExpectGoal(const Npc& walker, float x, float y, float radius) {
    EXPECT_FLOAT_EQ(walker.goalPoint.x, x);
    EXPECT_FLOAT_EQ(walker.goalPoint.y, y);
    EXPECT_FLOAT_EQ(walker.arrivalRadius, radius);
    EXPECT_EQ(walker.moveAction, AICharacter::MoveWalk);
}

} // namespace

// The chain point 10 lies off the straight line at (3, 4). It belongs to the walk as an object of
// its own between the two corners, so a walker follows the bend.
TEST(NodeWalk, ANetworkPathWalksTheRouteWithItsChainPointsFromTheFirstObject) {
    PathLevel level;
    level.Add(UrbanType, 1, {10}, 0.0f);
    level.Add(PointType, 10, {1, 2}, 3.0f, 4.0f);
    level.Add(UrbanType, 2, {10}, 6.0f);
    level.Add(UrbanType, 5, {}, 50.0f);
    level.Build();
    PathNetwork network;
    Npc walker;
    walker.SetNetworkPath(&network, level.Node(1), level.Node(2));
    EXPECT_EQ(walker.nodePath,
              (std::vector<const Entity*>{level.byId[1], level.byId[10], level.byId[2]}));
    // The first object is already the goal, so the index names the one after it.
    EXPECT_EQ(walker.nodePathIndex, 1u);
    EXPECT_EQ(walker.pathNetwork, &network);
    ExpectGoal(walker, 0.0f, 0.0f, 1.0f);
    // Nothing leads there, or no node given: an empty walk, and the walker keeps its move.
    walker.SetMoveAction(AICharacter::MoveStand);
    // A second network makes a failed call visible: pathNetwork still naming the first one shows
    // that failure empties the path but leaves the network alone.
    PathNetwork other;
    walker.SetNetworkPath(&other, level.Node(1), level.Node(5));
    EXPECT_TRUE(walker.nodePath.empty());
    EXPECT_EQ(walker.pathNetwork, &network);
    EXPECT_EQ(walker.moveAction, AICharacter::MoveStand);
    walker.SetNetworkPath(&other, nullptr, level.Node(2));
    EXPECT_TRUE(walker.nodePath.empty());
    EXPECT_FALSE(walker.AdvanceNodePath());
}

// The path and index are set by hand because SetNetworkPath would leave the index at 1 and skip
// the case of the first node coming next.
TEST(NodeWalk, TheFirstNodeOfAWalkIsOnlyWalkedToEvenWithAFreeSpot) {
    Street street(UrbanType, {20});
    PathWait* spot = street.AddWait(20, 1.0f, 5.0f, true);
    street.level.Build();
    // Joined at its nearest node: index 0, the first node next.
    street.walker.nodePath = {street.level.Node(1), street.level.Node(2)};
    street.walker.nodePathIndex = 0;
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    // The goal is the corner at (0, 0) and not its spot at (1, 5), although that spot is free and
    // has an activity.
    ExpectGoal(street.walker, 0.0f, 0.0f, 0.2f);
    EXPECT_EQ(street.walker.nodePathIndex, 1u);
    EXPECT_EQ(street.walker.activitySpot, nullptr);
    EXPECT_EQ(spot->occupied, 0);
}

// The first case meets every condition and each later one breaks a single condition, so a failure
// points at the check concerned.
TEST(NodeWalk, ASpotIsTakenOnlyAtAFreeCornerSpotWithSomethingToDo) {
    struct Case {
        const char* what;
        int32_t cornerType;
        bool activity, inUse;
        bool taken;
    };
    const Case cases[] = {
        {"free spot with an activity", UrbanType, true, false, true},
        {"spot in use", UrbanType, true, true, false},
        {"spot without activities", UrbanType, false, false, false},
        {"spot at a road intersection", RoadType, true, false, false},
    };
    for (const Case& c : cases) {
        // A new street for each case keeps the occupied count and the walker's held spot from
        // carrying over.
        Street street(c.cornerType, {}, {20});
        PathWait* spot = street.AddWait(20, 11.0f, 4.0f, c.activity);
        street.level.Build();
        spot->occupied = c.inUse ? 1 : 0;
        street.WalkAll();
        EXPECT_TRUE(street.walker.AdvanceNodePath()) << c.what;
        // The index passes corner 2 either way: a spot that is taken replaces the corner as the
        // goal and is not an extra stop.
        EXPECT_EQ(street.walker.nodePathIndex, 2u) << c.what;
        if (c.taken) {
            ExpectGoal(street.walker, 11.0f, 4.0f, 0.2f);
            EXPECT_EQ(street.walker.activitySpot, spot) << c.what;
            EXPECT_EQ(street.walker.pathActivity, spot->GetActivities().front()) << c.what;
            EXPECT_EQ(spot->occupied, 1) << c.what;
        } else {
            ExpectGoal(street.walker, 10.0f, 0.0f, 0.2f);
            EXPECT_EQ(street.walker.activitySpot, nullptr) << c.what;
            EXPECT_EQ(street.walker.pathActivity, nullptr) << c.what;
            // A refused spot keeps its count, so a spot held by someone else still reads 1 and is
            // not counted twice or freed.
            EXPECT_EQ(spot->occupied, c.inUse ? 1 : 0) << c.what;
        }
    }
}

// The stay goes through three phases, all driven by the same call: walking to the spot, counting
// down there, and leaving it.
TEST(NodeWalk, AnActivityRunsAtItsSpotForItsTimeThenTheWalkGoesOn) {
    Street street(UrbanType, {}, {20});
    PathWait* spot = street.AddWait(20, 11.0f, 4.0f, true, 300, 300);
    street.level.Build();
    street.WalkAll();
    ASSERT_TRUE(street.walker.AdvanceNodePath());
    ASSERT_EQ(street.walker.activitySpot, spot);
    // Still on the way: the spot is asked for again, and no time is drawn.
    street.walker.SetMoveAction(AICharacter::MoveStand);
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    ExpectGoal(street.walker, 11.0f, 4.0f, 0.2f);
    EXPECT_EQ(street.walker.activityMs, 0);
    // Within the square root of 0.2 horizontally (height does not count): the stay begins.
    street.PlaceWalker({11.3f, 4.3f, 7.0f});
    // The offsets 0.3 and 0.3 give 0.09 + 0.09 = 0.18, just under 0.2. The distance itself, about
    // 0.42, is larger than the goal's radius of 0.2, so the limit is compared with the squared
    // distance.
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    // The step that notices the arrival only sets the time and takes nothing off: the calls read
    // 300, 200, 100 and then the end.
    EXPECT_EQ(street.walker.activityMs, 300);
    EXPECT_EQ(street.walker.nodePathIndex, 2u);
    // 100 ms a step: two steps stay, the third ends it and heads for the last corner.
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    EXPECT_EQ(street.walker.activityMs, 100);
    EXPECT_EQ(spot->occupied, 1);
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    EXPECT_EQ(spot->occupied, 0);
    EXPECT_EQ(street.walker.activitySpot, nullptr);
    EXPECT_EQ(street.walker.pathActivity, nullptr);
    EXPECT_EQ(street.walker.activityMs, 0);
    // The step that ends the stay also sets the next goal, so the walker does not lose a step
    // standing idle.
    ExpectGoal(street.walker, 20.0f, 0.0f, 0.2f);
    EXPECT_EQ(street.walker.nodePathIndex, 3u);
    // Index 3 equals the path's size. The walk counts as over as soon as its last goal has been
    // handed out, even though the walker has not been moved there.
    EXPECT_FALSE(street.walker.AdvanceNodePath());
}

TEST(NodeWalk, StayTimesAreDrawnBetweenTheTimersAndAStayOfNoLengthStillEnds) {
    // A fixed seed makes the drawn times the same from run to run.
    RandomSeed(7);
    struct Case {
        int32_t timerMin, timerMax, lo, hi;
    };
    // Bounds in either order; equal bounds give that bound; never less than a millisecond.
    const Case cases[] = {{200, 800, 200, 799}, {800, 200, 200, 799}, {0, 0, 1, 1}};
    // The upper bound is exclusive, hence 799 for 800, and swapped timers must give the same
    // range.
    for (const Case& c : cases) {
        for (int round = 0; round < 10; ++round) {
            Street street(UrbanType, {}, {20});
            // The spot lies exactly on the corner and the walker is put there too, so the first
            // step takes the spot and the second finds it reached and draws the time.
            PathWait* spot = street.AddWait(20, 10.0f, 0.0f, true, c.timerMin, c.timerMax);
            street.level.Build();
            street.WalkAll();
            street.PlaceWalker({10.0f, 0.0f, 0.0f});
            ASSERT_TRUE(street.walker.AdvanceNodePath());
            ASSERT_TRUE(street.walker.AdvanceNodePath());
            EXPECT_GE(street.walker.activityMs, c.lo) << c.timerMin << "/" << c.timerMax;
            EXPECT_LE(street.walker.activityMs, c.hi) << c.timerMin << "/" << c.timerMax;
            // Timers of 0 and 0 give a stay of 1. activityMs is also 0 on the way to a spot and
            // after leaving it, so a running stay stays distinct from both. One step of 100 ms
            // then ends it.
            if (c.hi == 1) {
                EXPECT_TRUE(street.walker.AdvanceNodePath());
                EXPECT_EQ(spot->occupied, 0);
                EXPECT_EQ(street.walker.nodePathIndex, 3u);
            }
        }
    }
}

TEST(NodeWalk, AnActivityAtTheLastCornerEndsTheWalkWhenItsTimeRunsOut) {
    Street street(UrbanType, {}, {20});
    PathWait* spot = street.AddWait(20, 10.0f, 0.0f, true, 100, 100);
    street.level.Build();
    // The path ends at corner 2, so taking its spot already puts the index at the end.
    // AdvanceNodePath must still return true while the activity is pending.
    street.walker.SetNetworkPath(&street.network, street.level.Node(1), street.level.Node(2));
    street.PlaceWalker({10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(street.walker.AdvanceNodePath());
    ASSERT_EQ(street.walker.activitySpot, spot);
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    // The 100 ms are used up in this one step. With no node left it returns false, but the spot
    // has to be freed first or it would stay occupied for good.
    EXPECT_FALSE(street.walker.AdvanceNodePath());
    EXPECT_EQ(spot->occupied, 0);
    EXPECT_EQ(street.walker.activitySpot, nullptr);
}

TEST(NodeWalk, AReleasedSpotIsForgottenSoTheNextWalkerKeepsIt) {
    Street street(UrbanType, {}, {20});
    PathWait* spot = street.AddWait(20, 10.0f, 0.0f, true, 100, 100);
    street.level.Build();
    street.WalkAll();
    street.PlaceWalker({10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(street.walker.AdvanceNodePath());
    ASSERT_TRUE(street.walker.AdvanceNodePath());
    // Released in the middle of a stay, with the full 100 ms still to run.
    street.walker.ReleaseActivitySpot();
    EXPECT_EQ(spot->occupied, 0);
    EXPECT_EQ(street.walker.activitySpot, nullptr);
    EXPECT_EQ(street.walker.pathActivity, nullptr);
    // Another walker takes the spot; the first one walks on without freeing it.
    spot->occupied = 1;
    // With no spot held any more, the step does not wait out the rest of the stay and heads
    // straight for corner 3.
    EXPECT_TRUE(street.walker.AdvanceNodePath());
    EXPECT_EQ(spot->occupied, 1);
    ExpectGoal(street.walker, 20.0f, 0.0f, 0.2f);
    // A second release changes nothing because the walker holds no spot; lowering the count here
    // would free the other walker's place.
    street.walker.ReleaseActivitySpot();
    EXPECT_EQ(spot->occupied, 1);
}

TEST(NodeWalk, AWalkGoesOnAwayFromTheNodeItCameFrom) {
    Street street;
    street.level.Build();
    // From the middle corner, having come from corner 1: always on to corner 3.
    for (int i = 0; i < 10; ++i) {
        // Set again in every round, because ContinueNodeWalk overwrites it with the node the walk
        // goes on from.
        street.walker.currentPathNode = street.level.Node(1);
        street.walker.ContinueNodeWalk(&street.network, street.level.Node(2));
        // Corner 2 links to 1 and 3, and the one just left is passed over. The path holds the
        // target only, without the node it starts from.
        EXPECT_EQ(street.walker.nodePath, (std::vector<const Entity*>{street.level.byId[3]}));
        EXPECT_EQ(street.walker.currentPathNode, street.level.Node(2));
    }
    EXPECT_EQ(street.walker.nodePathIndex, 1u);
    EXPECT_EQ(street.walker.pathNetwork, &street.network);
    ExpectGoal(street.walker, 20.0f, 0.0f, 1.0f);
    // That single object was made the goal at once, which put the index at 1, the path's size, so
    // there is nothing to advance to.
    EXPECT_FALSE(street.walker.AdvanceNodePath());
    // The next leg starts from the end of this one: a dead end leads back.
    street.walker.PickNewNodePath();
    EXPECT_EQ(street.walker.nodePath, (std::vector<const Entity*>{street.level.byId[2]}));
    EXPECT_EQ(street.walker.currentPathNode, street.level.Node(3));
    ExpectGoal(street.walker, 10.0f, 0.0f, 1.0f);
}

// Both ways of starting a leg are tried on a walker that has never had one, so any change seen
// comes from these calls.
TEST(NodeWalk, ANodeWithoutLinksOrAnEmptyWalkLeadsNowhere) {
    PathLevel level;
    level.Add(UrbanType, 1, {}, 5.0f);
    level.Build();
    PathNetwork network;
    Npc walker;
    walker.SetMoveAction(AICharacter::MoveStand);
    walker.PickNewNodePath();
    EXPECT_TRUE(walker.nodePath.empty());
    walker.ContinueNodeWalk(&network, level.Node(1));
    EXPECT_TRUE(walker.nodePath.empty());
    // The network and the current node are written only once a next node is found; a failed
    // attempt leaves both null.
    EXPECT_EQ(walker.pathNetwork, nullptr);
    EXPECT_EQ(walker.currentPathNode, nullptr);
    EXPECT_EQ(walker.moveAction, AICharacter::MoveStand);
    walker.ContinueNodeWalk(&network, nullptr);
    EXPECT_TRUE(walker.nodePath.empty());
}

TEST(NodeWalk, AWalkIsInterruptedWhenBlockedTheNextNodeIsTakenOrTheLastMoveIsDone) {
    Street street;
    street.level.Build();
    street.WalkAll();
    Npc& walker = street.walker;
    // While a node is still to come, a finished move alone does not interrupt the walk.
    walker.moveActionDone = true;
    EXPECT_FALSE(walker.IsNodeWalkInterrupted());
    // The index is 1 after WalkAll, so corner 2 is the next node, and being hidden is what marks
    // it as taken.
    street.level.Node(2)->SetHidden(true);
    EXPECT_TRUE(walker.IsNodeWalkInterrupted());
    street.level.Node(2)->SetHidden(false);
    walker.blocked = true;
    EXPECT_TRUE(walker.IsNodeWalkInterrupted());
    walker.blocked = false;
    // Past the end only the move counts.
    walker.nodePathIndex = 3;
    // Index 3 is past the last object, and moveActionDone has been true since the start of the
    // test.
    EXPECT_TRUE(walker.IsNodeWalkInterrupted());
    walker.moveActionDone = false;
    EXPECT_FALSE(walker.IsNodeWalkInterrupted());
}

TEST(NodeWalk, APatrolWalkerGoesOnFromNodeToNodeUnderItsIdleBehaviour) {
    Street street;
    street.level.Build();
    PathNetwork& network = street.network;
    // The walker is given no path here, so it has to find its nodes through the network, which
    // Build does not fill.
    for (int32_t id : {1, 2, 3}) network.AddNode(street.level.Node(id));
    ProcNPC source;
    source.network = &network;
    NPCDef definition;
    definition.turnSpeed = 1.0f;
    Npc& walker = street.walker;
    walker.definition = &definition;
    // At x 1 the nearest node is corner 1, which is why the first goal recorded is 0.
    street.PlaceWalker({1.0f, 0.0f, 0.0f});
    walker.ai.Init(&walker);
    walker.patrolPath = &source;
    walker.SetIdleKind(6);
    // Each goal is reached at once: the walker is put on it after the step that set it.
    std::vector<float> visited;
    // The limit of 400 steps makes a walker that gets stuck fail on a short list instead of
    // looping forever.
    for (int step = 0; step < 400 && visited.size() < 5; ++step) {
        walker.ai.Update();
        if (walker.moveAction != AICharacter::MoveWalk) continue;
        const Vec3 goal{walker.goalPoint.x, walker.goalPoint.y, 0.0f};
        // Steps that keep the same goal are recorded once. Comparing x is enough, since the three
        // corners differ in it.
        if (visited.empty() || visited.back() != goal.x) visited.push_back(goal.x);
        street.PlaceWalker(goal);
    }
    // In the middle the walk goes on away from where it came from, and corner 3 has only the link
    // back, so 20 is followed by 10 and then 0.
    EXPECT_EQ(visited, (std::vector<float>{0.0f, 10.0f, 20.0f, 10.0f, 0.0f}));
    network.RemoveCharacter(&walker);
}

TEST(NodeWalk, ARouteWalkerStopsForTheActivityAtAFreeSpotUnderItsIdleBehaviour) {
    Street street(UrbanType, {}, {20});
    PathWait* spot = street.AddWait(20, 11.0f, 4.0f, true, 200, 200);
    street.level.Build();
    NPCDef definition;
    definition.turnSpeed = 1.0f;
    Npc& walker = street.walker;
    walker.definition = &definition;
    // At 40 ms a step the 200 ms stay takes five steps to run out, well inside the 400 steps
    // below.
    walker.frameMs = 40.0f;
    walker.ai.Init(&walker);
    walker.SetIdleKind(2);
    street.WalkAll();
    std::vector<float> visited;
    int32_t longestStay = 0;
    for (int step = 0; step < 400; ++step) {
        walker.ai.Update();
        // Sampled before the check on walking below, because during a stay the walker is not
        // walking and the step would be skipped. The maximum keeps the time as first drawn, before
        // the countdown.
        longestStay = std::max(longestStay, walker.activityMs);
        if (walker.moveAction != AICharacter::MoveWalk) continue;
        const Vec3 goal{walker.goalPoint.x, walker.goalPoint.y, 0.0f};
        if (visited.empty() || visited.back() != goal.x) visited.push_back(goal.x);
        street.PlaceWalker(goal);
    }
    // It stands on the first corner: the spot beside the second, then the last corner.
    EXPECT_EQ(visited, (std::vector<float>{11.0f, 20.0f}));
    EXPECT_EQ(longestStay, 200);
    // By the last step the stay has run out and the walk has moved on, so nothing may still be
    // held.
    EXPECT_EQ(spot->occupied, 0);
    EXPECT_EQ(walker.activitySpot, nullptr);
}
