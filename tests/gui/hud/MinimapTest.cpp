// The minimap without a renderer: its bearings and distances, zoom, icon choice and table,
// route bookkeeping along a road network, the quest route pulse, and objects that leave.
#include "gui/hud/Minimap.h"

#include "engine/core/FastAtan2.h"
#include "engine/core/FastSqrt.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/characters/Actor.h"
#include "game/characters/Vehicle.h"
#include "game/objects/MapIcon.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "tests/game/ai/paths/PathLevel.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float Pi = 3.1415927f;

struct PlayerActor : Actor {
    PlayerActor() : Actor(nullptr, Kind::Player) {}
};

// A minimap of a world whose player stands at (px, py).
struct MinimapWorld {
    // The members are destroyed in reverse order, so the world outlives both the minimap and the
    // player. The player therefore has to be detached from it explicitly.
    World world;
    PlayerActor player;
    std::unique_ptr<Minimap> minimap = std::make_unique<Minimap>();

    // The player's height of 5 is deliberate input for the distance checks: objects placed at z 0
    // still have to measure as if they stood level with the player.
    explicit MinimapWorld(float px = 0.0f, float py = 0.0f) {
        player.SetTransform({px, py, 5.0f}, {}, {1.0f, 1.0f, 1.0f});
        world.SetPlayer(&player);
    }
    // The minimap goes first, while the world and its player are still whole. Then the world's
    // pointer is cleared, because the player is destroyed before the world and would leave it
    // dangling.
    ~MinimapWorld() {
        minimap.reset();
        world.SetPlayer(nullptr);
    }
};

} // namespace

// These checks pin the approximations themselves, not just their accuracy. Swapping in std::atan2
// or std::sqrt would be more exact and still fail here.
TEST(MinimapMath, FastAtan2AndFastSqrtKeepTheirApproximations) {
    EXPECT_FLOAT_EQ(FastAtan2(1.0f, 0.0f), Pi / 2);
    EXPECT_FLOAT_EQ(FastAtan2(-1.0f, 0.0f), -Pi / 2);
    EXPECT_EQ(FastAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FastAtan2(0.0f, -1.0f), Pi);
    // With |y| below |x| the ratio z = y/x = 0.5 goes through z / (1 + 0.28 z²) = 0.5 / 1.07,
    // about 0.467. Since x is negative the result is shifted by half a turn, downwards because y
    // is negative, giving about -2.674 where the exact angle is -2.678.
    EXPECT_FLOAT_EQ(FastAtan2(-0.5f, -1.0f), 0.5f / (1.0f + 0.28f * 0.25f) - Pi);
    // With |y| above |x| the other form applies: z = -2 gives Pi/2 - z / (z² + 0.28) = Pi/2 + 2 /
    // 4.28, and a negative y takes Pi off, which leaves about -1.104 against the exact -1.107.
    EXPECT_FLOAT_EQ(FastAtan2(-2.0f, 1.0f), Pi / 2 + 2.0f / 4.28f - Pi);
    // Within 0.005 rad of the library all round.
    for (int d = -179; d < 180; d += 7) {
        // The samples run from -179 to 178 degrees in steps of 7, so they stay clear of the half
        // turn itself, where Pi and -Pi name the same direction and a plain difference would mean
        // nothing.
        const float a = float(d) * Pi / 180.0f;
        EXPECT_NEAR(FastAtan2(std::sin(a), std::cos(a)), a, 0.005f) << d;
    }
    EXPECT_EQ(FastSqrt(4.0f), 2.0f);
    // The estimate for 2 is 1.5, while the true root is about 1.414. The roots of 4 and 16 come
    // out exact, so only this line tells the estimate from a real square root.
    EXPECT_EQ(FastSqrt(2.0f), 1.5f);
    EXPECT_EQ(FastSqrt(16.0f), 4.0f);
}

TEST(Minimap, ZoomBlendFollowsRequestsWithinZeroToOne) {
    Minimap minimap;
    // A request lasts for one update, so it is repeated before each. The 30 updates add up to 1200
    // ms, and the blend has to end at exactly 1 however long the requests go on.
    for (int i = 0; i < 30; ++i) {
        minimap.RequestZoomOut();
        minimap.Update(40);
    }
    EXPECT_EQ(minimap.zoomBlend, 1.0f);
    EXPECT_FALSE(minimap.zoomRequest) << "every update clears the request";
    // 25 updates of 40 ms make the 1000 ms in which the blend falls from 1 to 0. The single update
    // after them checks that it stops there and does not turn negative.
    for (int i = 0; i < 25; ++i) minimap.Update(40);
    EXPECT_EQ(minimap.zoomBlend, 0.0f) << "1000 ms without requests";
    minimap.Update(40);
    EXPECT_EQ(minimap.zoomBlend, 0.0f);
}

// Each row gives one set of facts two readings: the icon of an NPC on foot, and the icon of a
// vehicle which that NPC rides. The rows combine facts on purpose, so that they fix which fact
// wins when several hold.
TEST(Minimap, NpcAndVehicleIconsByTheirFacts) {
    struct Case {
        MinimapCharacterFacts facts;
        int32_t npcFrame;
        int32_t riderFrame;
    };
    MinimapCharacterFacts dead, special1, special2, friendly, friendGiver, friendMarked, hostile,
        hostileSpecial, giver, marked, plain;
    // Dead and hostile together show that death outranks hostility: on foot the dead icon is
    // chosen, and the vehicle falls back to its plain icon instead of the hostile rider's.
    dead.dead = dead.hostile = true;
    special1.specialIcon = 1;
    special2.specialIcon = 2;
    hostileSpecial = special2;
    // A special icon of 2 hides the NPC on foot even when it is hostile, but the hostility still
    // shows on the vehicle it rides.
    hostileSpecial.hostile = true;
    friendly.friendOfPlayer = true;
    friendGiver = friendly;
    friendGiver.offersQuest = true;
    friendMarked = friendGiver;
    // This mark does more than drop the quest giver's icon. A friend who carries it loses the
    // friend icon too, so on foot there is none and the vehicle shows its plain one.
    friendMarked.questSkipsGiverMark = true;
    hostile.hostile = true;
    giver.offersQuest = true;
    marked = giver;
    marked.questSkipsGiverMark = true;
    const Case cases[] = {
        {dead, Minimap::DeadFrame, Minimap::VehicleFrame},
        {special1, Minimap::SpecialFrame, Minimap::VehicleFrame},
        {special2, Minimap::NoIcon, Minimap::VehicleFrame},
        {hostileSpecial, Minimap::NoIcon, Minimap::HostileRiderFrame},
        {friendly, Minimap::FriendFrame, Minimap::FriendRiderFrame},
        {friendGiver, Minimap::QuestGiverFrame, Minimap::QuestRiderFrame},
        {friendMarked, Minimap::NoIcon, Minimap::VehicleFrame},
        {hostile, Minimap::HostileFrame, Minimap::HostileRiderFrame},
        {giver, Minimap::QuestGiverFrame, Minimap::QuestRiderFrame},
        {marked, Minimap::NoIcon, Minimap::VehicleFrame},
        {plain, Minimap::NoIcon, Minimap::VehicleFrame},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Minimap::NpcIconFrame(cases[i].facts), cases[i].npcFrame) << i;
        EXPECT_EQ(Minimap::VehicleIconFrame(false, &cases[i].facts), cases[i].riderFrame) << i;
        // A true first argument overrides whatever the rider's facts say: each row must give the
        // dead frame.
        EXPECT_EQ(Minimap::VehicleIconFrame(true, &cases[i].facts), Minimap::DeadFrame) << i;
    }
    EXPECT_EQ(Minimap::VehicleIconFrame(false, nullptr), Minimap::VehicleFrame);
}

TEST(Minimap, CharactersThroughTheAimTargets) {
    MinimapWorld w;
    Npc onFoot, dead, riding;
    Vehicle horse;
    for (Npc* npc : {&onFoot, &dead, &riding}) {
        npc->SetTransform({10.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
        // The test never hands the characters to the world itself. Their aim targets are what
        // Update is expected to find them by, so an NPC or vehicle without this call would not be
        // covered here.
        npc->SetupAimTarget(npc);
        npc->questGiver = nullptr;
    }
    horse.SetupAimTarget(&horse);
    horse.SetTransform({0.0f, 4.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
    riding.ridden = &horse;
    // The rider is dead as well, so a minimap that looked only at death would give it an icon.
    // Riding has to rule that out first.
    riding.dead = true;
    dead.dead = true;
    w.minimap->Update(40);
    // The dead NPC on foot shows 31; the dead rider none; the horse its own icon.
    int deadIcons = 0, horseIcons = 0;
    for (int32_t i = 0; i < w.minimap->iconCount; ++i) {
        const MinimapIconEntry& icon = w.minimap->icons[size_t(i)];
        if (icon.owner == &dead) {
            ++deadIcons;
            EXPECT_EQ(icon.iconFrame, Minimap::DeadFrame);
        }
        EXPECT_NE(icon.owner, &riding);
        if (icon.owner == &horse) {
            ++horseIcons;
            EXPECT_TRUE(icon.rotates);
            // The horse lies 4 units away in the plane and 5 below the player. A distance with
            // height in it would be about 6.4, so 4 shows that height is left out.
            EXPECT_FLOAT_EQ(icon.distance, 4.0f);
        }
    }
    EXPECT_EQ(deadIcons, 1);
    EXPECT_EQ(horseIcons, 1);
    // The player's own horse gets none.
    w.player.ridden = &horse;
    w.minimap->Update(40);
    for (int32_t i = 0; i < w.minimap->iconCount; ++i)
        EXPECT_NE(w.minimap->icons[size_t(i)].owner, &horse);
    // The horse is declared after the NPCs and the player's world, so it is destroyed before them.
    // Both riders let go of it here so that neither is left pointing at a destroyed vehicle.
    w.player.ridden = nullptr;
    riding.ridden = nullptr;
}

TEST(Minimap, IconTableIsFilledInOrderAndNeverPastItsEnd) {
    Minimap minimap;
    const Vec3 player{0.0f, 0.0f, 0.0f};
    Entity a, b;
    minimap.AddIcon({3.0f, 0.0f, 0.0f}, player, 5, &a);
    // The 9 in z is there to be ignored: the expected distance is 4, from y alone.
    minimap.AddRotatingIcon({0.0f, 4.0f, 9.0f}, player, 6, 1.5f, &b, true);
    // Painter and owner are separate: b paints this entry and a owns it. That makes a the owner of
    // two entries and ties b to two as well, once as owner and once as painter, which the removals
    // below depend on.
    minimap.AddSelfPaintedIcon({0.0f, -4.0f, 0.0f}, player, &b, &a);
    ASSERT_EQ(minimap.iconCount, 3);
    const MinimapIconEntry& second = minimap.icons[1];
    EXPECT_EQ(second.distance, 4.0f);
    EXPECT_FLOAT_EQ(second.angle, FastAtan2(4.0f, 0.0f));
    EXPECT_TRUE(second.rotates && second.alwaysShown);
    EXPECT_EQ(second.heading, 1.5f);
    EXPECT_EQ(minimap.icons[2].iconFrame, MinimapIconEntry::SelfPainted);
    EXPECT_EQ(minimap.icons[2].painter, &b);

    // An owner with two entries loses only the first.
    minimap.RemoveIcon(&a);
    // The first entry is gone and the others moved down in order: b's rotating icon is now at 0
    // and the entry a owns and b paints is at 1.
    ASSERT_EQ(minimap.iconCount, 2);
    EXPECT_EQ(minimap.icons[0].owner, &b);
    EXPECT_EQ(minimap.icons[1].owner, &a);
    // A null owner matches neither of the two entries left, so the table stays as it is.
    minimap.RemoveIcon(nullptr);
    EXPECT_EQ(minimap.iconCount, 2);

    // An object that goes takes every entry it owns or paints.
    minimap.ForgetObject(&b);
    EXPECT_EQ(minimap.iconCount, 0);

    // Each entry's frame is its own number, so the last slot tells which add filled it. Had the 20
    // surplus adds overwritten it, its frame would be MaxIcons or more.
    for (int i = 0; i < Minimap::MaxIcons + 20; ++i) minimap.AddIcon({}, player, i, nullptr);
    EXPECT_EQ(minimap.iconCount, Minimap::MaxIcons);
    EXPECT_EQ(minimap.icons.back().iconFrame, Minimap::MaxIcons - 1) << "later adds ignored";
}

TEST(Minimap, NearestRoutePointIsNeverTheLast) {
    struct Case {
        std::vector<Vec3> points;
        int32_t nearest;
    };
    // In the third row the last point lies right on the player, yet the answer is 1, the point 5
    // units away, because the last point is not a candidate. In the fourth two points tie at
    // distance 2 and the earlier one wins. No points, or a single one, give 0.
    const Case cases[] = {
        {{}, 0},
        {{{50.0f, 0.0f, 0.0f}}, 0},
        {{{9.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, 1},
        {{{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}}, 0},
    };
    for (const Case& c : cases) {
        MapRoute route;
        route.points = c.points;
        // A value that none of the rows expects, so a call that returned without setting the
        // index, as it might for an empty route, would be noticed.
        route.nearest = 7;
        Minimap::FindNearestPoint(route, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(route.nearest, c.nearest) << c.points.size();
    }
}

TEST(Minimap, QuestRoutePulsesFromYellowToRed) {
    Minimap minimap;
    // Zero elapsed time sets the colour without moving the pulse, which gives its starting point.
    // A full pulse then takes 1000 ms: only the green byte changes, from FF to 00 after 500 ms and
    // back to FF after 500 more.
    minimap.UpdateRouteColor(0);
    EXPECT_EQ(minimap.questRouteColor, 0xFFFFFF00u);
    minimap.UpdateRouteColor(500);
    EXPECT_EQ(minimap.questRouteColor, 0xFFFF0000u);
    minimap.UpdateRouteColor(500);
    EXPECT_EQ(minimap.questRouteColor, 0xFFFFFF00u);
    // The phase stays below two turns however long the game runs.
    for (int i = 0; i < 1000; ++i) minimap.UpdateRouteColor(40);
    EXPECT_LE(minimap.questRoutePhase, 6.2831855f);
}

namespace {

// Three road nodes along x: 1 at 0, 2 at 100, 3 at 200, linked in a chain.
struct RoadWorld : PathLevel {
    PlayerActor player;
    std::unique_ptr<Minimap> minimap;

    RoadWorld() {
        Add(RoadType, 1, {2}, 0.0f);
        Add(RoadType, 2, {1, 3}, 100.0f);
        Add(RoadType, 3, {2}, 200.0f);
        // The nodes have to be added before the level is built and the scene initialised from it.
        // The minimap comes last, when the scene already has its player.
        Build();
        scene.Init();
        player.SetTransform({0.0f, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
        scene.SetPlayer(&player);
        minimap = std::make_unique<Minimap>();
    }
    // The scene belongs to the base class and so outlives the player declared here. Its pointer is
    // cleared once the minimap is gone.
    ~RoadWorld() {
        minimap.reset();
        scene.SetPlayer(nullptr);
    }
    void MovePlayer(float x) { player.SetTransform({x, 0.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}); }
};

} // namespace

TEST(Minimap, RoutesAreRecomputedOnlyWhenTheNearestNodeChanges) {
    RoadWorld road;
    ASSERT_NE(road.scene.GetRoadNetwork(), nullptr);
    ASSERT_EQ(road.scene.GetRoadNetwork()->GetNodes().size(), 3u);
    Minimap& minimap = *road.minimap;
    // The target at 210 is not on a node; the nearest is node 3 at 200, and the route leads there.
    minimap.SetRouteTarget({210.0f, 0.0f, 0.0f});
    ASSERT_EQ(minimap.questRouteTargetNode, road.Node(3));
    minimap.Update(40);
    ASSERT_FALSE(minimap.questRoute.points.empty());
    EXPECT_EQ(minimap.questRoute.lastStartNode, road.Node(1));
    ASSERT_EQ(minimap.questRoute.polar.size(), minimap.questRoute.points.size());

    // Marking the points shows whether they were computed again.
    minimap.questRoute.points.back().x = 999.0f;
    // At 30 the player is 30 from node 1 and 70 from node 2, so node 1 stays the start. At 90 the
    // distances are 90 and 10, and node 2 takes over.
    road.MovePlayer(30.0f);
    minimap.Update(40);
    EXPECT_EQ(minimap.questRoute.points.back().x, 999.0f) << "same nearest node: kept";
    road.MovePlayer(90.0f);
    minimap.Update(40);
    EXPECT_NE(minimap.questRoute.points.back().x, 999.0f) << "a new nearest node: recomputed";
    EXPECT_EQ(minimap.questRoute.lastStartNode, road.Node(2));

    // Setting the target again recomputes it in the next update, beside a map route.
    minimap.SetMapRouteTarget({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(minimap.HasMapRouteTarget());
    minimap.questRoute.points.back().x = 999.0f;
    // The target is the same as before and the player has not moved, so the nearest node alone
    // would not cause a new computation. Setting the target has to force it.
    minimap.SetRouteTarget({210.0f, 0.0f, 0.0f});
    minimap.Update(40);
    EXPECT_NE(minimap.questRoute.points.back().x, 999.0f);
    EXPECT_FALSE(minimap.mapRoute.points.empty());
    // The map route's target shows its icon.
    bool targetIcon = false;
    for (int32_t i = 0; i < minimap.iconCount; ++i)
        targetIcon |= minimap.icons[size_t(i)].iconFrame == Minimap::MapRouteTargetFrame;
    EXPECT_TRUE(targetIcon);

    // A node that goes takes the route to it.
    minimap.ForgetObject(road.Node(3));
    EXPECT_EQ(minimap.questRouteTargetNode, nullptr);
    EXPECT_TRUE(minimap.questRoute.points.empty());
    minimap.ClearMapRoute();
    EXPECT_FALSE(minimap.HasMapRouteTarget());
}

TEST(Minimap, WithoutARoadNetworkRoutesStayEmptyAndIconsWork) {
    MinimapWorld w(5.0f, 0.0f);
    w.minimap->SetRouteTarget({100.0f, 0.0f, 0.0f});
    w.minimap->SetMapRouteTarget({100.0f, 0.0f, 0.0f});
    EXPECT_EQ(w.minimap->questRouteTargetNode, nullptr);
    EXPECT_FALSE(w.minimap->HasMapRouteTarget());
    // The quest route counts as active from the request alone, even with no node to lead to,
    // whereas a map route target exists only once a node was found for it.
    EXPECT_TRUE(w.minimap->questRouteActive);
    w.minimap->Update(40);
    EXPECT_TRUE(w.minimap->questRoute.points.empty());
    w.minimap->ClearQuestRoute();
    EXPECT_FALSE(w.minimap->questRouteActive);
}

TEST(Minimap, QuestStepsAndMapIconsInTheirOrder) {
    MinimapWorld w;
    Entity goal;
    goal.SetTransform({0.0f, 30.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f});
    Quest running, waiting;
    QuestStep active, done, routed;
    // Both conditions are needed for an icon: the quest must be running and the step active. Here
    // done fails the second, and routed, though active, fails the first because its quest is only
    // available.
    running.state = Quest::StateRunning;
    waiting.state = Quest::StateAvailable;
    active.state = QuestStep::StateActive;
    active.location = &goal;
    done.state = QuestStep::StateInactive;
    done.location = &goal;
    routed.state = QuestStep::StateActive;
    routed.location = &goal;
    routed.pathFinding = true;
    running.steps = {&active, &done};
    waiting.steps = {&routed};
    MapIcon shown, hidden;
    shown.SetEnabled(true);
    hidden.SetEnabled(false);
    w.world.mapIcons = {&shown, &hidden};
    // Starts from an inactive quest route, so that the check after the update shows that the
    // waiting quest's step did not switch it on.
    w.minimap->ClearQuestRoute();

    w.minimap->Update(40);
    ASSERT_EQ(w.minimap->iconCount, 2);
    EXPECT_EQ(w.minimap->icons[0].iconFrame, Minimap::QuestStepFrame);
    EXPECT_EQ(w.minimap->icons[0].owner, &running);
    // The expected value goes through FastSqrt too, since its estimate need not be exactly the
    // true root, 30.
    EXPECT_EQ(w.minimap->icons[0].distance, FastSqrt(900.0f));
    EXPECT_EQ(w.minimap->icons[1].painter, &shown);
    EXPECT_FALSE(w.minimap->questRouteActive) << "no step with path finding runs";

    // A running quest's step with path finding sets the quest route every step.
    running.steps.push_back(&routed);
    w.minimap->Update(40);
    // Both active steps point at the same goal and each has its own entry, so the map icon makes
    // three.
    EXPECT_EQ(w.minimap->iconCount, 3);
    EXPECT_TRUE(w.minimap->questRouteActive);
    EXPECT_EQ(w.minimap->questRouteTarget.y, 30.0f);

    // The map icon that goes leaves the table at once.
    w.minimap->ForgetObject(&shown);
    EXPECT_EQ(w.minimap->iconCount, 2);
    // The icons and steps are local objects destroyed before the world and the quests that list
    // them, so the lists are emptied first.
    w.world.mapIcons.clear();
    running.steps.clear();
    waiting.steps.clear();
}
