// Triggers on a scripted walk: the volume's entering and leaving, the crossing's one event per
// pass with its side, the trip list's level changes and arrivals, and triggers that go mid-level.
#include "game/characters/Vehicle.h"
#include "platform/AndroidLog.h"
#include "tests/game/objects/TriggerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<int32_t>;
constexpr int32_t Enter = Trigger::OnEnterEvent;
constexpr int32_t Exit = Trigger::OnExitEvent;
constexpr int32_t Front = Trigger::OnEnterFrontEvent;
constexpr int32_t Back = Trigger::OnEnterBackEvent;

bool cinematic = false;
bool Cinematic() {
    return cinematic;
}

// What the game's side was asked: saves, and level changes by name.
struct TripRecord {
    int saves = 0;
    std::vector<std::string> levels;
};
TripRecord trips;

void InstallRecordingHooks() {
    trips = {};
    cinematic = false;
    Trigger::gameHooks.isCinematicActive = Cinematic;
    Trigger::gameHooks.requestSave = [] { ++trips.saves; };
    Trigger::gameHooks.changeLevel = [](const char* name) { trips.levels.emplace_back(name); };
    // The game refuses absolute names and ".." parts.
    Trigger::gameHooks.acceptsLevelName = [](const char* name) {
        return name[0] != '/' && std::string(name).find("..") == std::string::npos;
    };
}

TEST(Trigger, AVolumeFiresEnterOnTheFirstEnabledStepOutsideACinematicThenExitOnLeaving) {
    TriggerWorld f;
    InstallRecordingHooks();
    f.Place({0, 0, 0});
    Trigger* t = f.Volume({4, 4, 4}, {0, 0, 0}, {f.Int(f.enabledName, 0)});
    ASSERT_FALSE(t->IsEnabled());
    size_t seen = 0;

    // Standing inside from the level's start: nothing while disabled or in a cinematic.
    f.Step({0, 0, 0});
    t->SetEnabled(true);
    cinematic = true;
    f.Step({0.5f, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{});
    EXPECT_FALSE(t->IsInside());
    cinematic = false;
    f.Step({0.5f, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Enter});
    f.Step({1.0f, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{}) << "still inside";
    f.Step({3.0f, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Exit});

    // Disabling never fires an exit; enabling again gives a new entry to a player inside.
    f.Step({0, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Enter});
    t->SetEnabled(false);
    f.Step({5, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{});
    f.Step({0, 0, 0});
    t->SetEnabled(true);
    t->SetEnabled(true); // unchanged, and still clears the flag
    f.Step({0, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Enter});

    // Without a player nothing is tested and the flag stays.
    f.world.SetPlayer(nullptr);
    f.Place({9, 9, 9});
    f.world.Update(true);
    EXPECT_TRUE(t->IsInside());
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{});
}

TEST(Trigger, TheVolumeIsTheSizeTimesTheScaleTurnedWithTheObject) {
    TriggerWorld f;
    // 2 x 8 x 2 scaled by 2 in x (4 x 8 x 2), turned a quarter about z: 8 along x, 4 along y.
    Trigger* t = f.Load<Trigger>(
        {f.Int(f.shapeName, 0), TriggerWorld::Vector(f.sizeName, {2, 8, 2}), f.Int(f.tripName, 0)},
        {10, 0, 0}, TriggerWorld::TurnZ(90), {2, 1, 1});
    struct Case {
        Vec3 at;
        bool inside;
    };
    for (Case c :
         {Case{{13.9f, 0, 0}, true}, Case{{6.1f, 0, 0}, true}, Case{{10, 1.9f, 0}, true},
          Case{{10, 2.1f, 0}, false}, Case{{14.1f, 0, 0}, false}, Case{{10, 0, 1.1f}, false}}) {
        f.Step(c.at);
        EXPECT_EQ(t->IsInside(), c.inside) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
}

TEST(Trigger, ACrossingGivesOneEventPerPassWithTheSideItCameFrom) {
    TriggerWorld f;
    InstallRecordingHooks();
    Trigger* t = f.Crossing({4, 1, 4});
    size_t seen = 0;
    struct Walk {
        Vec3 to;
        Events events;
        const char* why;
    };
    f.Place({0, -5, 0});
    const Walk walk[] = {
        {{0, -4, 0}, {}, "toward the box"},
        {{0, 4, 0}, {Back}, "through the box within one step, along its y axis"},
        {{0, -4, 0}, {}, "back through it at once: the segment met the box on the step before"},
        {{0, -6, 0}, {}, "a miss"},
        {{0, 0, 0}, {Back}, "ending the step inside"},
        {{0, 0.2f, 0}, {}, "walking on inside the box: the segment still meets it"},
        {{0, 6, 0}, {}, "out of it, after a step that met it"},
        {{0, 7, 0}, {}, "a miss beyond it"},
        {{0, -6, 0}, {Front}, "through it against its y axis"},
        {{0, -7, 0}, {}, "a miss before it"},
        {{0, 0, 0}, {Back}, "into it again"},
        {{0, 0, 0}, {}, "standing still inside: a segment of length 0 meets nothing"},
        {{0, 6, 0}, {Back}, "so walking out of it is a new pass"},
    };
    for (const Walk& w : walk) {
        f.Step(w.to);
        EXPECT_EQ(TriggerWorld::Events(*t, seen), w.events) << w.why;
    }
    EXPECT_TRUE(t->IsInside()) << "the last segment met the box";
    f.Step({0, 7, 0});

    // A player placed inside (the reference point marked there) who walks out crosses it.
    f.Place({0, 0.5f, 0});
    Trigger::MarkReferencePoint(f.player);
    f.Step({0, -6, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Front}) << "out through its front";

    // A cinematic skips the test and keeps the flag.
    cinematic = true;
    f.Step({0, 6, 0});
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{});
    EXPECT_TRUE(t->IsInside());
    cinematic = false;
    f.Step({0, 7, 0});
    EXPECT_FALSE(t->IsInside());
    // A teleport that marks the reference point crosses nothing; one that does not is a pass.
    f.Place({0, -7, 0});
    Trigger::MarkReferencePoint(f.player);
    f.world.Update(true);
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{});
    f.Place({0, 7, 0});
    f.world.Update(true);
    EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{Back});
}

TEST(Trigger, TheCrossingSideFollowsTheTriggersRotation) {
    TriggerWorld f;
    // A quarter turn about z: the side test reads the direction's x component.
    Trigger* t = f.Crossing({1, 4, 4}, {}, TriggerWorld::TurnZ(90));
    size_t seen = 0;
    struct Case {
        Vec3 from, to;
        int32_t event;
    };
    for (Case c : {Case{{-5, 0, 0}, {5, 0, 0}, Back}, Case{{5, 0, 0}, {-5, 0, 0}, Front},
                   Case{{-5, 0.3f, 0}, {5, 0.3f, 0}, Back}}) {
        f.Place(c.from);
        f.Step(c.to);
        EXPECT_EQ(TriggerWorld::Events(*t, seen), Events{c.event}) << c.from.x;
        f.Step({20, 20, 20}); // a miss between the passes
    }
}

TEST(Trigger, ATripTriggerReadsTheMessageTheWorldMapShows) {
    TriggerWorld f({"a05"});
    Trigger* trip = f.Load<Trigger>({f.Int(f.shapeName, Trigger::ShapeVolume),
                                     f.Vector(f.sizeName, {1, 1, 1}), f.Int(f.tripName, 1),
                                     f.Text(f.levelName, "a05"), f.Int(f.messageName, 645)});
    EXPECT_EQ(trip->GetMessageTextId(), 645);
    EXPECT_EQ(f.Trip("a05", 1)->GetMessageTextId(), -1) << "none given";
    // Only a trip trigger has a message.
    Trigger* plain = f.Load<Trigger>({f.Int(f.shapeName, Trigger::ShapeVolume),
                                      f.Vector(f.sizeName, {1, 1, 1}), f.Int(f.messageName, 9)});
    EXPECT_EQ(plain->GetMessageTextId(), -1);
}

TEST(Trigger, AShapeOutsideVolumeAndCrossingIsInert) {
    TriggerWorld f;
    Trigger* t = f.Load<Trigger>({f.Int(f.shapeName, 2), f.Int(f.tripName, 1),
                                  f.Text(f.levelName, "a05"), f.Int(f.arrivalName, 3)});
    EXPECT_EQ(t->GetBox(), nullptr);
    EXPECT_EQ(t->GetHooks(), nullptr);
    EXPECT_FALSE(t->WantsUpdateList());
    EXPECT_TRUE(Trigger::TripList.empty());
    t->Update(40);
    t->SetEnabled(false);
    t->SetEnabled(true);
}

TEST(Trigger, TripToLevelStartsTheFirstMatchIgnoringCaseAndRefusesUnsafeNames) {
    TriggerWorld f({"a05", "A05", "b12", "../saves", "/sdcard/x"});
    InstallRecordingHooks();
    Trigger* first = f.Trip("a05", 1);
    f.Trip("A05", 2);
    f.Trip("b12", 3);
    Trigger* unsafe = f.Trip("../saves", 4);
    Trigger* absolute = f.Trip("/sdcard/x", 5);
    ASSERT_EQ(Trigger::TripList.size(), 5u);
    EXPECT_EQ(Trigger::TripList.front(), first);

    Trigger::TripToLevel("A05");
    EXPECT_EQ(Trigger::PendingArrivalId, 1) << "the one loaded first";
    EXPECT_EQ(trips.saves, 1);
    EXPECT_EQ(trips.levels, std::vector<std::string>{"a05"});
    Trigger::TripToLevel("c99");
    Trigger::TripToLevel(nullptr);
    EXPECT_EQ(trips.levels.size(), 1u) << "no match, nothing happens";

    // Refused before the pending id, the save or the state change.
    AndroidLogClearCapture();
    for (Trigger* bad : {unsafe, absolute}) bad->LoadTargetLevel();
    EXPECT_EQ(Trigger::PendingArrivalId, 1);
    EXPECT_EQ(trips.saves, 1);
    EXPECT_EQ(trips.levels.size(), 1u);
    for (const char* name : {"\"../saves\" refused", "\"/sdcard/x\" refused"}) {
        bool logged = false;
        for (const AndroidLogLine& line : AndroidLogCapture())
            logged = logged || line.text.find(name) != std::string::npos;
        EXPECT_TRUE(logged) << name;
    }
}

TEST(Trigger, FireArrivalStartsTheFirstMatchingTripTriggerOrKeepsTheIdPending) {
    TriggerWorld f({"a05"});
    InstallRecordingHooks();
    Trigger::FireArrival();
    EXPECT_EQ(trips.saves, 0) << "nothing pending";

    Trigger::PendingArrivalId = 7;
    Trigger::FireArrival();
    EXPECT_EQ(Trigger::PendingArrivalId, 7) << "an empty list keeps the id";
    Trigger* other = f.Trip("a05", 5);
    Trigger* first = f.Trip("a05", 7);
    Trigger* second = f.Trip("a05", 7);
    size_t seenOther = 0, seenFirst = 0, seenSecond = 0;
    Trigger::FireArrival();
    EXPECT_EQ(TriggerWorld::Events(*first, seenFirst), Events{Trigger::OnStartEvent});
    EXPECT_EQ(TriggerWorld::Events(*second, seenSecond), Events{});
    EXPECT_EQ(TriggerWorld::Events(*other, seenOther), Events{});
    EXPECT_EQ(Trigger::PendingArrivalId, Trigger::NoArrivalId);
    EXPECT_EQ(trips.saves, 1);
    Trigger::FireArrival();
    EXPECT_EQ(TriggerWorld::Events(*first, seenFirst), Events{}) << "once";

    Trigger::PendingArrivalId = 9;
    Trigger::FireArrival();
    EXPECT_EQ(Trigger::PendingArrivalId, 9) << "no match: pending for a later level";
    EXPECT_EQ(trips.saves, 1);
}

TEST(Trigger, TriggersDestroyedMidLevelLeaveOnlyThemselvesOffTheTripList) {
    TriggerWorld f({"a05", "b12"});
    InstallRecordingHooks();
    Trigger* a = f.Trip("a05", 1);
    Trigger* b = f.Trip("b12", 2);
    Trigger* volume = f.Volume({2, 2, 2});
    Trigger* crossing = f.Crossing({2, 2, 2});
    // The World deletes what it destroys: the fixture lets go of them.
    for (auto& owned : f.owned)
        if (owned.get() == a || owned.get() == volume || owned.get() == crossing) owned.release();
    f.Place({0, 0, 0});
    f.Step({0, 0, 0});
    // The World destroys hidden objects of its queue first, one a step.
    for (Trigger* t : {a, volume, crossing}) {
        t->SetHidden(true);
        f.world.QueueDestroy(t);
    }
    while (!f.world.destroyQueue.empty()) f.world.UpdateDestroyQueue();
    EXPECT_EQ(Trigger::TripList, std::vector<Trigger*>{b});

    // The survivors go on; nothing reaches the destroyed ones.
    f.Step({0, -3, 0});
    f.Step({0, 3, 0});
    Trigger::TripToLevel("a05");
    EXPECT_TRUE(trips.levels.empty());
    Trigger::PendingArrivalId = 1;
    Trigger::FireArrival();
    EXPECT_EQ(Trigger::PendingArrivalId, 1);
    Trigger::TripToLevel("b12");
    EXPECT_EQ(trips.levels, std::vector<std::string>{"b12"});
}

} // namespace

namespace {

TEST(Trigger, ThePlayersUpdateMarksWhereItStartsAndMountingMarksTheSaddle) {
    TriggerWorld f;
    f.Place({3, 4, 5});
    Trigger::ReferencePoint = {};
    f.player.Update(TriggerWorld::StepMs);
    EXPECT_EQ(Trigger::ReferencePoint.x, 3.0f);
    EXPECT_EQ(Trigger::ReferencePoint.y, 4.0f);
    EXPECT_EQ(Trigger::ReferencePoint.z, 5.0f);

    // Getting on a vehicle puts the player where the vehicle is.
    Vehicle horse;
    horse.SetTransform({20, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    f.player.Mount(&horse);
    EXPECT_EQ(Trigger::ReferencePoint.x, 20.0f);
    f.player.ridden = nullptr;
}

} // namespace
