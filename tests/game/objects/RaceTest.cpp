#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/combat/Damage.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/RaceDef.h"
#include "game/objects/Trigger.h"
#include "game/script/EntityScriptHooks.h"
#include "game/script/LuaManager.h"
#include "gui/hud/Minimap.h"
#include "sound/SoundManager.h"
#include "tests/game/ai/paths/PathLevel.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace race_test {

constexpr uint32_t StepMs = 40;

// A level of road nodes, a player, the sound manager and the minimap, and a race over the nodes
// named as its circuit points. Racers are characters placed by the test, as the racer AI would
// leave them.
struct RaceLevel : PathLevel {
    Player player;
    SoundManager sounds;
    PlayedSounds played{sounds};
    Minimap minimap;
    RaceDef race;

    RaceLevel() {
        RaceDef::gameHooks = {};
        player.SetTransform({}, Entity::IdentityRotation, Entity::UnitScale);
        scene.SetPlayer(&player);
        race.hooks = std::make_unique<EntityScriptHooks>(nullptr);
        race.hooks->Bind(&race);
    }
    ~RaceLevel() {
        race.EndRace();
        scene.SetPlayer(nullptr);
        RaceDef::gameHooks = {};
    }

    // A straight course along +x: circuit points every 10 units, no network between them.
    void StraightCourse(int32_t points) {
        for (int32_t i = 0; i < points; ++i) {
            Add(RoadType, 100 + i, {}, 10.0f * float(i), 0.0f);
        }
        Build();
        for (int32_t i = 0; i < points; ++i) race.circuitPoints.push_back(Node(100 + i));
        race.BuildCourse();
    }
    // A racer of a started race's field, heap-made as the race's spawns are, at point heading
    // for course point index - 1.
    Npc* Racer(const Vec3& at, int32_t index) {
        auto* npc = new Npc();
        npc->SetTransform(at, Entity::IdentityRotation, Entity::UnitScale);
        npc->path = race.path;
        npc->pathIndex = index;
        race.racers.push_back({npc, nullptr});
        return npc;
    }
    void Put(const Vec3& at) {
        player.SetTransform(at, Entity::IdentityRotation, Entity::UnitScale);
    }
    std::vector<int32_t> Fired() const {
        std::vector<int32_t> events;
        for (const auto& e : race.hooks->GetFired()) events.push_back(e.event);
        return events;
    }
    // Runs the countdown of a started race out and forgets what it fired and played.
    void RunCountdown() {
        while (race.countdownMs > 999) race.Update(StepMs);
        race.hooks = std::make_unique<EntityScriptHooks>(nullptr);
        race.hooks->Bind(&race);
        played.Clear();
    }
};

TEST(RaceCourse, TheWalkJoinsEachPairOfCircuitPointsOnceAlongTheNetwork) {
    RaceLevel level;
    // 100 -> 1 -> 2 -> 101, then 101 -> 102 directly; node 2 is wider.
    level.Add(RoadType, 100, {1}, 0.0f, 0.0f);
    level.Add(RoadType, 1, {2}, 10.0f, 0.0f);
    level.Add(RoadType, 2, {101}, 20.0f, 0.0f);
    level.Add(RoadType, 101, {102}, 30.0f, 0.0f);
    level.Add(RoadType, 102, {}, 30.0f, 10.0f);
    level.Build();
    level.Node(2)->SetTransform({20.0f, 0.0f, 0.0f}, Entity::IdentityRotation, {4.0f, 1.0f, 1.0f});
    level.race.circuitPoints = {level.Node(100), level.Node(101), level.Node(102)};
    level.race.BuildCourse();
    const std::vector<float> xs = {0, 10, 20, 30, 30};
    const std::vector<float> ys = {0, 0, 0, 0, 10};
    ASSERT_EQ(level.race.path.size(), xs.size());
    ASSERT_EQ(level.race.pathWidths.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_FLOAT_EQ(level.race.path[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(level.race.path[i].y, ys[i]) << i;
    }
    EXPECT_FLOAT_EQ(level.race.pathWidths[2], 4.0f);
    EXPECT_FLOAT_EQ(level.race.pathWidths[0], 1.0f);
}

TEST(RaceCourse, DegenerateCircuitsGiveNoRaceAndPointsOffTheNetworkGetNoWalk) {
    RaceLevel level;
    level.Add(RoadType, 100, {}, 0.0f, 0.0f);
    level.Add(OtherType, 7, {}, 10.0f, 0.0f);
    level.Build();
    // One circuit point: no course, and the race does not start.
    level.race.circuitPoints = {level.Node(100)};
    level.race.BuildCourse();
    EXPECT_TRUE(level.race.path.empty());
    level.race.StartRace();
    EXPECT_FALSE(level.race.isRunning);
    // A circuit point that is no path node is joined straight.
    level.race.circuitPoints = {level.Node(100), level.byId.at(7)};
    level.race.BuildCourse();
    EXPECT_EQ(level.race.path.size(), 2u);
    // The same point twice is one course point: too short to race on.
    level.race.circuitPoints = {level.Node(100), level.Node(100)};
    level.race.BuildCourse();
    EXPECT_EQ(level.race.path.size(), 1u);
    EXPECT_EQ(level.race.pathWidths.size(), 1u);
    level.race.StartRace();
    EXPECT_FALSE(level.race.isRunning);
}

TEST(RaceCountdown, ThreeTicksThenTheStartWithTheRacersInOneStep) {
    RaceLevel level;
    level.StraightCourse(4);
    level.race.StartRace();
    Npc* racer = level.Racer({0, 0, 0}, 0);
    EXPECT_TRUE(level.race.isRunning);
    EXPECT_EQ(level.minimap.race, &level.race);
    EXPECT_EQ(level.race.countdownMs, RaceDef::CountdownMs);
    int32_t startStep = -1;
    for (int32_t step = 0; step < 100 && startStep < 0; ++step) {
        level.race.Update(StepMs);
        if (!level.race.runningRacers.empty()) startStep = step;
    }
    const std::vector<std::string> expected = {"sfx_ui_race_countdown", "sfx_ui_race_countdown",
                                               "sfx_ui_race_countdown", "sfx_ui_race_start"};
    EXPECT_EQ(level.played.Labels(), expected);
    EXPECT_EQ(level.Fired(), std::vector<int32_t>{RaceDef::OnStartEvent});
    // 4000 - 76 * 40 = 960: the step that crossed 999 started everything.
    EXPECT_EQ(startStep, 75);
    EXPECT_EQ(racer->pathIndex, AICharacter::FirstSteeredPoint);
    EXPECT_EQ(racer->pathOwner, &level.race);
    EXPECT_FALSE(level.minimap.questRouteActive);
}

// A level torn down during a race (its race destroyed while running) leaves the game out of
// race mode.
TEST(RaceCountdown, ARaceGoneWhileRunningLeavesNoRaceRunning) {
    {
        RaceLevel level;
        level.StraightCourse(4);
        level.race.StartRace();
        ASSERT_TRUE(RaceDef::raceRunning);
    }
    EXPECT_FALSE(RaceDef::raceRunning);
}

TEST(RaceCountdown, TutorialModeStartsNoFadeAndOnlyEverWins) {
    static int fades;
    fades = 0;
    struct Case {
        bool tutorial;
        int fades;
        int32_t outcome;
    } cases[] = {{false, 1, RaceDef::OnLossEvent}, {true, 0, RaceDef::OnWinEvent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        fades = 0;
        RaceLevel level;
        RaceDef::gameHooks.startFade = [](int32_t, int32_t, float) { ++fades; };
        RaceDef::gameHooks.isTutorial = c.tutorial ? +[] { return true; } : +[] { return false; };
        level.StraightCourse(3);
        level.race.distanceTrigger0Sq = level.race.distanceTrigger1Sq = 1e6f;
        level.race.StartRace();
        level.Racer({0, 0, 0}, 0);
        level.RunCountdown();
        EXPECT_EQ(fades, c.fades);
        // The racer is home while the player still rides: the winning place is gone.
        level.race.racers[0].rider->pathIndex = 3;
        level.race.Update(StepMs);
        level.race.Update(StepMs);
        EXPECT_EQ(level.Fired(), (std::vector<int32_t>{c.outcome, c.outcome}))
            << "every step while it holds";
    }
}

TEST(RaceProgress, OffCourseEventsFireOnceAndProgressWaitsBeyondTheSecondDistance) {
    RaceLevel level;
    level.StraightCourse(4);
    level.race.distanceTrigger0Sq = 5.0f * 5.0f;
    level.race.distanceTrigger1Sq = 10.0f * 10.0f;
    level.race.StartRace();
    level.RunCountdown();
    // Beside course point 1, 12 units off the line: "OnExit2" once, no progress.
    level.Put({10.0f, 12.0f, 0.0f});
    level.race.Update(StepMs);
    level.race.Update(StepMs);
    EXPECT_EQ(level.Fired(), std::vector<int32_t>{RaceDef::OnExit2Event});
    EXPECT_EQ(level.race.playerPathIndex, 2u);
    // Between the distances "OnExit" once; back on the line both re-arm and the point is
    // passed; out again, "OnExit" fires again.
    level.Put({10.0f, 7.0f, 0.0f});
    level.race.Update(StepMs);
    level.race.Update(StepMs);
    EXPECT_EQ(level.Fired(), (std::vector<int32_t>{RaceDef::OnExit2Event, RaceDef::OnExitEvent}));
    level.Put({10.0f, 0.0f, 0.0f});
    level.race.Update(StepMs);
    EXPECT_EQ(level.race.playerPathIndex, 3u);
    level.Put({10.0f, 7.0f, 0.0f});
    level.race.Update(StepMs);
    level.race.Update(StepMs);
    EXPECT_EQ(level.Fired(), (std::vector<int32_t>{RaceDef::OnExit2Event, RaceDef::OnExitEvent,
                                                   RaceDef::OnExitEvent}));
}

TEST(RaceProgress, PassingSeveralPointsInOneStepAdvancesOneAStep) {
    RaceLevel level;
    level.StraightCourse(5);
    level.race.distanceTrigger0Sq = level.race.distanceTrigger1Sq = 1e6f;
    level.race.StartRace();
    level.RunCountdown();
    // Ahead at course point 3: the walk finds it two points on, passes one per step.
    level.Put({30.0f, 0.0f, 0.0f});
    level.race.Update(StepMs);
    EXPECT_EQ(level.race.playerPathIndex, 3u);
    level.race.Update(StepMs);
    EXPECT_EQ(level.race.playerPathIndex, 4u);
}

TEST(RaceOutcome, ThePlayerWinsOnlyWhenNoRacerIsAheadAtTheFinish) {
    struct Case {
        const char* name;
        int32_t racerIndex;
        Vec3 racerAt;
        int32_t outcome;
    } cases[] = {
        {"racer behind", 2, {0, 0, 0}, RaceDef::OnWinEvent},
        {"racer nearer the same point", 3, {25, 0, 0}, RaceDef::OnLossEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceLevel level;
        level.StraightCourse(4);
        level.race.distanceTrigger0Sq = level.race.distanceTrigger1Sq = 1e6f;
        level.race.StartRace();
        Npc* racer = level.Racer(c.racerAt, 0);
        level.RunCountdown();
        racer->pathIndex = c.racerIndex;
        // The player passes point 1 (and is ranked), then point 2, the end of the course.
        level.Put({10.0f, 0.0f, 0.0f});
        level.race.Update(StepMs);
        EXPECT_TRUE(level.Fired().empty());
        level.Put({20.0f, 0.0f, 0.0f});
        level.race.Update(StepMs);
        EXPECT_EQ(level.Fired(), std::vector<int32_t>{c.outcome});
        EXPECT_EQ(level.race.arrivals, std::vector<Actor*>{&level.player});
        EXPECT_TRUE(level.race.isRunning) << "a racer is still on the course";
        // Once the last racer is home the race is over, and nothing fires again.
        racer->pathIndex = 4;
        level.race.Update(StepMs);
        EXPECT_FALSE(level.race.isRunning);
        EXPECT_EQ(level.race.arrivals.size(), 2u);
        EXPECT_EQ(level.Fired().size(), 1u);
    }
}

TEST(RaceStandings, EqualIndicesGoByDistanceToTheTargetAndTiesKeepTheirOrder) {
    RaceLevel level;
    level.StraightCourse(5);
    Npc* far = level.Racer({0, 0, 0}, 3);
    Npc* near = level.Racer({15, 0, 0}, 3);
    Npc* ahead = level.Racer({25, 0, 0}, 4);
    Npc* twin = level.Racer({0, 0, 0}, 3);
    EXPECT_TRUE(RaceDef::RanksAhead(near, far));
    EXPECT_FALSE(RaceDef::RanksAhead(far, near));
    EXPECT_TRUE(RaceDef::RanksAhead(ahead, near));
    EXPECT_FALSE(RaceDef::RanksAhead(far, twin));
    EXPECT_FALSE(RaceDef::RanksAhead(twin, far));
    level.race.isRunning = 1;
    level.race.runningRacers = {far, twin, near, ahead};
    level.race.playerPathIndex = 5; // the player has arrived
    level.race.Update(StepMs);
    EXPECT_EQ(level.race.runningRacers, (std::vector<AICharacter*>{ahead, near, far, twin}));
}

// Two racers arrived, the player third, two racers running.
TEST(RaceStandings, PlacesAndPlacePositions) {
    RaceLevel level;
    level.StraightCourse(4);
    Npc* first = level.Racer({30, 0, 0}, 5);
    Npc* second = level.Racer({31, 0, 0}, 5);
    Npc* third = level.Racer({5, 0, 0}, 2);
    Npc* fourth = level.Racer({1, 0, 0}, 2);
    level.race.arrivals = {first, second};
    level.race.runningRacers = {third, fourth};
    level.race.playerRank = 2;
    level.race.playerPathIndex = 3;
    level.Put({12, 0, 0});
    int32_t place = -1;
    EXPECT_FALSE(level.race.GetRacerPlace(third, place));
    EXPECT_EQ(place, 0) << "arrivals are not counted";
    // Arrivals count in the player's rank, not in the racers' places.
    EXPECT_FALSE(level.race.GetRacerPlace(fourth, place));
    EXPECT_EQ(place, 1);
    EXPECT_TRUE(level.race.GetRacerPlace(first, place));
    EXPECT_EQ(place, 3) << "not running: the list's length, one more behind the player";
    struct Case {
        uint32_t place;
        bool player;
        float x;
    } cases[] = {{0, false, 30}, {1, false, 31}, {2, true, 12},
                 {3, false, 5},  {4, false, 1},  {5, false, 0}};
    for (const Case& c : cases) {
        Vec3 at{-1, -1, -1};
        EXPECT_EQ(level.race.GetPlacePosition(c.place, at), c.player) << c.place;
        EXPECT_FLOAT_EQ(at.x, c.x) << c.place;
    }
    level.race.arrivals.clear();
    level.race.runningRacers.clear();
}

TEST(RaceRacers, AKilledRacerGoesWithItsOwnMountFromEveryList) {
    RaceLevel level;
    level.StraightCourse(3);
    Npc* walker = level.Racer({0, 0, 0}, 3);
    Npc* rider = level.Racer({0, 0, 0}, 2);
    auto* mount = new Vehicle();
    level.race.racers[1].mount = mount;
    level.race.arrivals = {walker};
    level.race.runningRacers = {rider};
    EXPECT_EQ(RaceDef::FindRaceOf(walker), nullptr) << "not fielded by a start";
    level.race.isRunning = 1;
    // The unmounted racer dies by another hand: gone silently, its partner stays paired.
    level.race.RemoveRacer(walker, rider);
    ASSERT_EQ(level.race.racers.size(), 1u);
    EXPECT_EQ(level.race.racers[0].rider, rider);
    EXPECT_EQ(level.race.racers[0].mount, mount);
    EXPECT_TRUE(level.race.arrivals.empty());
    EXPECT_TRUE(level.Fired().empty());
    // The mount dies by the player's hand: its rider and it go, and the kill is reported.
    level.race.RemoveRacer(mount, &level.player);
    EXPECT_TRUE(level.race.racers.empty());
    EXPECT_TRUE(level.race.runningRacers.empty());
    EXPECT_EQ(level.Fired(), std::vector<int32_t>{RaceDef::OnRacerKillByPlayerEvent});
    level.race.NotifyRacerHit(rider, &level.player);
    level.race.NotifyRacerHit(rider, walker);
    EXPECT_EQ(level.Fired(), (std::vector<int32_t>{RaceDef::OnRacerKillByPlayerEvent,
                                                   RaceDef::OnRacerHitByPlayerEvent}));
    level.scene.DestroyAllQueued();
}

TEST(RaceRacers, AnObjectLeavingTheLevelLeavesTheRaceAndItsPartnerStaysForTheDespawn) {
    RaceLevel level;
    level.StraightCourse(3);
    level.race.StartRace();
    Npc* gone = level.Racer({0, 0, 0}, 3);
    Npc* rider = level.Racer({0, 0, 0}, 2);
    auto* mount = new Vehicle();
    level.race.racers[0].mount = mount;
    level.race.arrivals = {gone};
    level.race.runningRacers = {rider};
    Vehicle::ForgetReferencesTo(gone);
    EXPECT_TRUE(level.race.arrivals.empty());
    EXPECT_EQ(level.race.racers[0].rider, nullptr);
    EXPECT_EQ(level.race.racers[0].mount, mount);
    Vehicle::ForgetReferencesTo(rider);
    EXPECT_TRUE(level.race.runningRacers.empty());
    EXPECT_EQ(RaceDef::FindRaceOf(mount), &level.race);
    delete gone;
    delete rider;
    // The mount left alone goes with the field.
    level.race.EndRace();
    EXPECT_TRUE(level.race.racers.empty());
}

// The NPC's damage handling reports its racers' hits and deaths to their race.
TEST(RaceRacers, HitsAndKillsOfARacerReachItsRace) {
    RaceLevel level;
    level.StraightCourse(3);
    level.race.StartRace();
    Npc* racer = level.Racer({0, 0, 0}, 2);
    level.race.runningRacers = {racer};
    racer->maxHealth = racer->health = 10.0f;
    Damage blow;
    blow.hitId = -1;
    blow.Kinetic = 1.0f;
    racer->OnDamage(&level.player, blow, nullptr);
    EXPECT_EQ(level.Fired(), std::vector<int32_t>{RaceDef::OnRacerHitByPlayerEvent});
    // The hurt racer's controller boosts, on a straight or not.
    EXPECT_EQ(racer->ai.boostAllowed, 1);
    EXPECT_EQ(racer->ai.boosting, 1);
    EXPECT_EQ(racer->ai.onStraight, 1);
    Damage kill;
    kill.hitId = -2;
    kill.Kinetic = 1000.0f;
    racer->OnDamage(&level.player, kill, nullptr);
    EXPECT_EQ(level.Fired(), (std::vector<int32_t>{RaceDef::OnRacerHitByPlayerEvent,
                                                   RaceDef::OnRacerHitByPlayerEvent,
                                                   RaceDef::OnRacerKillByPlayerEvent}));
    EXPECT_TRUE(level.race.racers.empty());
    EXPECT_TRUE(level.race.runningRacers.empty());
    EXPECT_EQ(RaceDef::FindRaceOf(racer), nullptr);
    level.scene.DestroyAllQueued();
}

// The vehicle's damage handling reports hits and the death of a racer's mount, which takes its
// rider along; a hit by another NPC is not the player's.
TEST(RaceRacers, HitsAndTheDeathOfAMountReachItsRace) {
    RaceLevel level;
    level.StraightCourse(3);
    level.race.StartRace();
    Npc* rider = level.Racer({0, 0, 0}, 2);
    Npc* other = level.Racer({5, 0, 0}, 2);
    auto* mount = new Vehicle();
    level.race.racers[0].mount = mount;
    level.race.runningRacers = {rider, other};
    mount->maxHealth = mount->health = 10.0f;
    Damage blow;
    blow.hitId = -1;
    blow.Kinetic = 1.0f;
    mount->OnDamage(other, blow, nullptr);
    EXPECT_TRUE(level.Fired().empty());
    Damage kill;
    kill.hitId = -2;
    kill.Kinetic = 1000.0f;
    mount->OnDamage(&level.player, kill, nullptr);
    EXPECT_EQ(level.Fired(), (std::vector<int32_t>{RaceDef::OnRacerHitByPlayerEvent,
                                                   RaceDef::OnRacerKillByPlayerEvent}));
    EXPECT_EQ(level.race.runningRacers, std::vector<AICharacter*>{other});
    ASSERT_EQ(level.race.racers.size(), 1u);
    EXPECT_EQ(level.race.racers[0].rider, other);
    level.scene.DestroyAllQueued();
}

TEST(RaceRacers, StartingAgainEndsTheEarlierField) {
    RaceLevel level;
    level.StraightCourse(3);
    level.race.StartRace();
    Npc* racer = level.Racer({0, 0, 0}, 0);
    EXPECT_EQ(RaceDef::FindRaceOf(racer), &level.race);
    level.race.StartRace();
    EXPECT_TRUE(level.race.racers.empty()) << "no templates: the old field is gone, none new";
    EXPECT_TRUE(level.race.isRunning);
    level.race.EndRace();
    EXPECT_FALSE(level.race.isRunning);
    EXPECT_EQ(level.minimap.race, nullptr);
    EXPECT_FALSE(RaceDef::raceRunning);
}

// Width 1.2 x 10 = 12, spacing 3: five slots a row from right to left, 4.5 between rows; the
// course runs along +x, so slot (a, b) lies at (-b, a).
TEST(RaceGrid, TheFieldLinesUpRowByRowAndThePlayerTakesTheNextSlot) {
    static NPCDef driver;
    static VehicleDef mount;
    RaceLevel level;
    level.StraightCourse(3);
    level.Node(100)->SetTransform({}, Entity::IdentityRotation, {10.0f, 1.0f, 1.0f});
    level.race.racerTemplates.assign(6, {&driver, &mount});
    Vehicle horse;
    horse.SetTransform({50, 50, 0}, Entity::IdentityRotation, Entity::UnitScale);
    level.player.ridden = &horse;
    level.race.StartRace();
    ASSERT_EQ(level.race.racers.size(), 6u);
    const float expected[][2] = {{6, -6}, {6, -3}, {6, 0}, {6, 3}, {6, 6}, {1.5f, -6}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const RaceDef::Racer& r = level.race.racers[i];
        ASSERT_NE(r.mount, nullptr);
        EXPECT_NEAR(r.mount->GetPosition()->x, expected[i][0], 1e-4f);
        EXPECT_NEAR(r.mount->GetPosition()->y, expected[i][1], 1e-4f);
        EXPECT_EQ(r.rider->ridden, r.mount);
        EXPECT_EQ(RaceDef::FindRaceOf(r.mount), &level.race);
    }
    EXPECT_NEAR(horse.GetPosition()->x, 1.5f, 1e-4f);
    EXPECT_NEAR(horse.GetPosition()->y, -3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Trigger::ReferencePoint.x, level.player.GetPosition()->x);
    level.race.EndRace();
    EXPECT_TRUE(level.race.racers.empty());
    level.player.ridden = nullptr;
}

TEST(RaceScript, StartRaceAndEndRaceActOnRacesOnly) {
    RaceLevel level;
    level.StraightCourse(3);
    level.race.SetId(900);
    level.scene.entities.Add(&level.race);
    LuaManager host;
    RegisterScriptFunctions(host);
    const struct {
        const char* script;
        bool running;
    } cases[] = {
        {"StartRace(100) StartRace(9999) StartRace()", false},
        {"StartRace(900)", true},
        {"EndRace(100) EndRace(9999)", true},
        {"EndRace(900)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(host.RunChunk(c.script, "test"));
        EXPECT_EQ(bool(level.race.isRunning), c.running);
    }
    level.scene.entities.Remove(&level.race);
}

} // namespace race_test
