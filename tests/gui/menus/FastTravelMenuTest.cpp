/*
 * Checks the fast travel menu: which doors it lists, and what choosing one or leaving does to the
 * doors, the level and the menus. The fixture registers five door ids but builds door objects for
 * two of them, and the player starts at the first. Open sets which doors count as visited before
 * it pushes the menu; the tests then tap and read the door states, the level paths asked for and
 * the pending arrival door.
 */
#include "gui/menus/FastTravelMenu.h"
#include "tests/gui/menus/TravelMenuFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

using travel_test::TravelBed;

// Doors "door_a" (the player came in through it) and "door_b" in this level (0), "door_c" in
// level 6, "door_d" in a level outside the level table and "door_e", never visited.
class FastTravelMenuTest : public ::testing::Test {
protected:
    // The ids run from 800 to 804 without a gap. The constructor counts up from DoorA and Open
    // loops from DoorA to DoorE, so a new door belongs inside that run.
    enum : uint16_t { DoorA = 800, DoorB, DoorC, DoorD, DoorE };
    static constexpr int32_t BackButton = 2;
    static constexpr int32_t FarLevel = 6, UnknownLevel = 9;

    FastTravelMenuTest() {
        MenuLayout& travel = t.bed.layouts[FastTravelMenu::LevelIndex];
        travel.Panel(0, 0, 100, 40);
        travel.Group();
        travel.Button(Menu::BackButtonText);
        travel.SkipTo(FastTravelMenu::DoorPanel);
        travel.Panel(0, 60, 200, 200);
        travel.Group();
        const char* names[] = {"door_a", "door_b", "door_c", "door_d", "door_e"};
        for (uint16_t i = 0; i < 5; ++i) t.Name(uint16_t(DoorA + i), names[i]);
        t.Strings({names[0], names[1], names[2], names[3], names[4]});
        t.bed.Start();
        // In the order of names: door_e is in level 0 like the first two, but gets no door object
        // below, which the last test needs.
        const int32_t levels[] = {0, 0, FarLevel, UnknownLevel, 0};
        std::vector<Entity*> ids;
        for (int i = 0; i < 5; ++i) ids.push_back(t.IdEntity(names[i], levels[i]));
        a = t.MakeDoor(ids[0]);
        b = t.MakeDoor(ids[1]);
        for (Entity* id : ids) registry.Add(id);
        registry.AddDoor(a);
        registry.AddDoor(b);
        // Follows the adding of ids and doors, so that the registry refreshes with all of them in
        // place.
        registry.Refresh();
        registry.current = a;
    }

    // Opens the menu with the doors of these ids visited.
    void Open(const std::vector<int32_t>& visited) {
        // All five are cleared first, because a test may open the menu several times with
        // different doors.
        for (int32_t id = DoorA; id <= DoorE; ++id) registry.SetVisited(id, false);
        for (int32_t id : visited) registry.SetVisited(id, true);
        t.bed.menus->DoCloseAll();
        t.bed.menus->RequestPush(FastTravelMenu::Id);
        t.bed.Step();
        t.Buttons(FastTravelMenu::Id, FastTravelMenu::DoorContainer, true);
        t.bed.Step();
        t.bed.Step();
    }
    std::vector<GuiButton*> Doors() {
        return t.Buttons(FastTravelMenu::Id, FastTravelMenu::DoorContainer);
    }
    // Looks the button up by its door's id, so the test doesn't depend on its place in the list. A
    // door that isn't listed fails the test and gives null.
    GuiButton* Door(int32_t id) {
        for (GuiButton* button : Doors())
            if (Menu::TextIdOf(button) == id) return button;
        ADD_FAILURE() << "no button of door " << id;
        return nullptr;
    }
    bool Closed() {
        t.bed.Step();
        return !t.bed.menus->IsMenuOpen();
    }

    TravelBed t;
    LostRoomRegistry registry;
    LostRoomDoor* a = nullptr;
    LostRoomDoor* b = nullptr;
};

TEST_F(FastTravelMenuTest, TheListHasTheVisitedDoorsOfEveryLevelInRegistryOrder) {
    Open({});
    EXPECT_TRUE(Doors().empty());
    // Visited in the order D, B, C, A but listed as A to D, the order the ids were added in.
    // door_d is listed although its level is outside the table, and door_e is left out as
    // unvisited.
    Open({DoorD, DoorB, DoorC, DoorA});
    EXPECT_EQ(TravelBed::TextIds(Doors()), (std::vector<int32_t>{DoorA, DoorB, DoorC, DoorD}));
}

TEST_F(FastTravelMenuTest, LeavingWithoutAChoiceClosesTheCurrentDoor) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "607");
        // The first pass leaves the door Closing, so it is put back to Inside before the second.
        a->SetDoorState(LostRoomDoor::Inside);
        Open({});
        if (key) {
            t.game->backRequest = true;
            t.bed.Step();
        } else {
            t.bed.Tap(t.bed.Element(FastTravelMenu::Id, BackButton));
        }
        EXPECT_EQ(a->GetDoorState(), LostRoomDoor::Closing);
        EXPECT_TRUE(Closed());
    }
}

TEST_F(FastTravelMenuTest, ADoorOfThisLevelClosesBehindThePlayer) {
    struct Case {
        int32_t chosen;
        int32_t stateA, stateB;
    };
    // The door the player stands at is not reset first; another one is.
    for (const Case& c : {Case{DoorA, LostRoomDoor::Closing, LostRoomDoor::Inside},
                          Case{DoorB, LostRoomDoor::Idle, LostRoomDoor::Closing}}) {
        SCOPED_TRACE(c.chosen);
        a->SetDoorState(LostRoomDoor::Inside);
        b->SetDoorState(LostRoomDoor::Inside);
        Open({DoorA, DoorB});
        t.bed.Tap(Door(c.chosen));
        EXPECT_EQ(a->GetDoorState(), c.stateA);
        EXPECT_EQ(b->GetDoorState(), c.stateB);
        // Both doors are in the current level, so no level may be loaded.
        EXPECT_TRUE(t.game->paths.empty());
        EXPECT_TRUE(Closed());
    }
}

TEST_F(FastTravelMenuTest, ADoorOfAnotherLevelLoadsItsLevelAndOneOutsideTheTableIsIgnored) {
    a->SetDoorState(LostRoomDoor::Inside);
    Open({DoorC, DoorD});
    // The tap on door_d must change nothing and leave the menu open, since door_c is tapped in the
    // same opening.
    t.bed.Tap(Door(DoorD));
    EXPECT_TRUE(t.game->paths.empty());
    EXPECT_FALSE(Closed());
    EXPECT_EQ(LostRoomRegistry::PendingArrivalDoorId, LostRoomRegistry::NoDoorId);
    t.bed.Tap(Door(DoorC));
    EXPECT_EQ(t.game->paths, std::vector<std::string>{"levels/a04_ranchdungeon.bquarn"});
    EXPECT_EQ(LostRoomRegistry::PendingArrivalDoorId, DoorC) << "its door there lets him out";
    // A static that outlives the test, so it is put back once it has been checked.
    LostRoomRegistry::PendingArrivalDoorId = LostRoomRegistry::NoDoorId;
    EXPECT_EQ(t.game->paths.front(), World::LevelPaths[FarLevel]);
    EXPECT_EQ(a->GetDoorState(), LostRoomDoor::Inside) << "the level change takes over";
    EXPECT_FALSE(Closed()) << "the menus are left to the new game state";
}

// An entry of this level whose door the level lacks: choosing it leaves the player in the room,
// at the door he came through, with the menu open.
TEST_F(FastTravelMenuTest, ADoorThisLevelLacksIsIgnored) {
    a->SetDoorState(LostRoomDoor::Inside);
    // door_e is marked visited here, so it does get a button even though the level has no door
    // object for it.
    Open({DoorE});
    t.bed.Tap(Door(DoorE));
    EXPECT_EQ(a->GetDoorState(), LostRoomDoor::Inside);
    EXPECT_TRUE(t.game->paths.empty());
    EXPECT_FALSE(Closed());
}

} // namespace
