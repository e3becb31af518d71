/*
 * Drives the campsite menu through the test bed's menu stack and checks its list, its two changing
 * buttons and what its buttons do to the game. The fixture builds a layout, starts the bed on it
 * and fills a registry with camp ids; a test then sets the levels, the time or the current camp,
 * calls Open and taps. Results are read back from the registry, the campsites and the game's
 * recorded calls, which the looping tests clear where one pass could hide the next.
 */
#include "gui/menus/CampsiteMenu.h"
#include "tests/gui/menus/TravelMenuFixture.h"
#include "tests/world/DayNight.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using travel_test::TravelBed;

// Camps "camp_a" (where the player sits) and "camp_b" in this level, "camp_c" in another; the
// layout also has a button of camp_a's id, which the menu itself never lists.
class CampsiteMenuTest : public ::testing::Test {
protected:
    enum : uint16_t { CampA = 700, CampB = 701, CampC = 702 };
    static constexpr int32_t CurrentCampButton = 15;

    CampsiteMenuTest() {
        MenuLayout& camp = t.bed.layouts[CampsiteMenu::LevelIndex];
        camp.Panel(0, 0, 100, 20);
        camp.Group();
        for (auto [panel, y] : {std::pair{CampsiteMenu::RestPanel, 40},
                                {CampsiteMenu::AreaPanel, 80},
                                {CampsiteMenu::CampsitePanel, 120}}) {
            // SkipTo brings the next element to the panel's own number, so that the menu finds it
            // there; the group takes the number after it.
            camp.SkipTo(size_t(panel));
            camp.Panel(0, int16_t(y), 200, 40);
            camp.Group();
        }
        camp.Panel(240, 0, 200, 200);
        camp.Group();
        camp.Button(Menu::BackButtonText);
        camp.Button(CampsiteMenu::SaveText);
        // The back button is element 13, the save button 14 and this one 15. The tests tap them by
        // these numbers, so an element added earlier in this panel would shift them.
        EXPECT_EQ(camp.Button(CampA), size_t(CurrentCampButton));
        t.Name(CampA, "camp_a");
        t.Name(CampB, "camp_b");
        t.Name(CampC, "camp_c");
        t.Strings({"camp_a", "camp_b", "camp_c"});
        t.bed.Start();
        Entity* idA = t.IdEntity("camp_a", 0);
        Entity* idB = t.IdEntity("camp_b", 0);
        Entity* idC = t.IdEntity("camp_c", 3);
        // Only the first two camps get a Campsite object; camp_c is known just by its id entity,
        // placed in level 3.
        a = t.MakeCampsite(idA);
        b = t.MakeCampsite(idB);
        for (Entity* id : {idA, idB, idC}) registry.Add(id);
        registry.AddCampsite(a);
        registry.AddCampsite(b);
        // Refresh comes after the ids and campsites are added, and takes 0, the level given to
        // camp_a and camp_b.
        registry.Refresh(0);
        registry.current = a;
    }

    // Can be called again in a loop: whatever the last pass left open is closed first. The sounds
    // of opening are thrown away at the end.
    void Open() {
        t.bed.menus->DoCloseAll();
        t.bed.menus->RequestPush(CampsiteMenu::Id);
        t.bed.Step();
        // The run-time buttons get their size, then a step lays them out.
        for (int32_t group : {CampsiteMenu::AreaContainer, CampsiteMenu::RestContainer,
                              CampsiteMenu::CampsiteContainer})
            t.Buttons(CampsiteMenu::Id, group, true);
        t.bed.Step();
        t.bed.Step();
        t.bed.TakeSounds();
    }
    CampsiteMenu& Menu() { return t.bed.Get<CampsiteMenu>(); }
    std::vector<GuiButton*> Campsites() {
        return t.Buttons(CampsiteMenu::Id, CampsiteMenu::CampsiteContainer);
    }
    GuiElement* Element(int32_t n) { return t.bed.Element(CampsiteMenu::Id, n); }
    // Steps once before it looks, since a closing asked for by a tap is carried out in a later
    // step. The call therefore moves the menus on and is no plain query.
    bool Closed() {
        t.bed.Step();
        return !t.bed.menus->IsMenuOpen();
    }

    DayNight time;
    TravelBed t;
    CampsiteRegistry registry;
    Campsite* a = nullptr;
    Campsite* b = nullptr;
};

TEST_F(CampsiteMenuTest, OnlyOtherCampsitesOfThisLevelGetAButton) {
    Open();
    EXPECT_EQ(TravelBed::TextIds(Campsites()), std::vector<int32_t>{CampB});
    registry.current = b;
    // The menu is not opened again: entering the Returning state is enough to rebuild the list
    // from registry.current, so camp_b drops out and camp_a comes in.
    Menu().SetState(Menu::Returning);
    EXPECT_EQ(TravelBed::TextIds(Campsites()), std::vector<int32_t>{CampA});
}

TEST_F(CampsiteMenuTest, TheAreaAndRestButtonsFollowTheLevelThePlayerAndTheTime) {
    // At world level 1 the area button is hidden for player level 2 and shown for level 3, with
    // the same text; at world level 3 it offers the way to the first area.
    struct Case {
        int32_t worldLevel, playerLevel;
        bool day;
        int32_t areaText;
        bool areaShown;
        int32_t restText;
    };
    for (const Case& c :
         {Case{1, 2, true, CampsiteMenu::ToSecondAreaText, false, CampsiteMenu::RestDayText},
          Case{1, 3, false, CampsiteMenu::ToSecondAreaText, true, CampsiteMenu::RestNightText},
          Case{3, 7, true, CampsiteMenu::ToFirstAreaText, true, CampsiteMenu::RestDayText}}) {
        SCOPED_TRACE(testing::Message() << c.worldLevel << " " << c.playerLevel);
        t.game->worldLevel = c.worldLevel;
        t.game->playerLevel = c.playerLevel;
        time.day = c.day;
        Open();
        ASSERT_NE(Menu().GetAreaButton(), nullptr);
        ASSERT_NE(Menu().GetRestButton(), nullptr);
        EXPECT_EQ(Menu::TextIdOf(Menu().GetAreaButton()), c.areaText);
        EXPECT_EQ(Menu().GetAreaButton()->IsVisible(), c.areaShown);
        EXPECT_EQ(Menu::TextIdOf(Menu().GetRestButton()), c.restText);
    }
}

TEST_F(CampsiteMenuTest, BackRestAndSaveCloseTheMenusAndHandTheCampsiteItsState) {
    // The time matters to the rest rows: a rest by day passes to night, one by night passes to
    // day. The ways out and the save end in GettingUp.
    struct Case {
        const char* what;
        bool day;
        int32_t state;
        bool save;
    };
    for (const Case& c : {Case{"back key", true, Campsite::GettingUp, false},
                          Case{"607", true, Campsite::GettingUp, false},
                          Case{"rest", true, Campsite::PassingToNight, false},
                          Case{"rest", false, Campsite::PassingToDay, false},
                          Case{"625", true, Campsite::GettingUp, true}}) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.day);
        time.day = c.day;
        t.game->restStates.clear();
        t.game->saveFlags.clear();
        Open();
        const std::string what = c.what;
        if (what == "back key") {
            // The back key has no element to tap; it is a flag on the game's side that the next
            // step picks up.
            t.game->backRequest = true;
            t.bed.Step();
        } else if (what == "rest") {
            t.bed.Tap(Menu().GetRestButton());
        } else {
            t.bed.Tap(Element(what == "607" ? 13 : 14));
        }
        EXPECT_EQ(t.game->restStates, std::vector<int32_t>{c.state});
        // Without a save the list has to stay empty, so even a recorded false would fail here.
        EXPECT_EQ(t.game->saveFlags, c.save ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_TRUE(Closed());
        EXPECT_EQ(registry.current, a);
    }
}

TEST_F(CampsiteMenuTest, TheAreaButtonStartsTheOtherAreaAndLeavesTheMenuOpen) {
    for (auto [worldLevel, area] : {std::pair{1, "A06"}, std::pair{0, "A04"}}) {
        t.game->worldLevel = worldLevel;
        t.game->playerLevel = 3;
        t.game->areas.clear();
        Open();
        t.bed.Tap(Menu().GetAreaButton());
        EXPECT_EQ(t.game->areas, std::vector<std::string>{area});
        // Not cleared in this loop, so the check covers both passes: changing the area hands over
        // no rest state.
        EXPECT_TRUE(t.game->restStates.empty());
        EXPECT_FALSE(Closed());
    }
}

TEST_F(CampsiteMenuTest, ACampsiteButtonMovesTheRestThereAndTheCurrentOneStays) {
    // Listed or not, a button of an entry's id travels; the camp left behind plays the rest.
    for (auto [chosen, target] : {std::pair{int32_t(CampB), &b}, std::pair{int32_t(CampA), &a}}) {
        SCOPED_TRACE(chosen);
        registry.current = a;
        // The pass before leaves this camp in PassingToNight, which would let the check below
        // succeed without a tap.
        a->SetRestState(Campsite::Resting);
        Open();
        std::vector<GuiButton*> listed = Campsites();
        // The button of camp_b is made at run time, while camp_a's is the fixed element 15,
        // because the list leaves out the current camp. On an empty list at(0) throws instead of
        // reading past the end.
        GuiElement* button =
            chosen == CampB ? static_cast<GuiElement*>(listed.at(0)) : Element(CurrentCampButton);
        t.bed.Tap(button);
        EXPECT_EQ(registry.current, *target);
        EXPECT_EQ(a->GetRestState(), Campsite::PassingToNight);
        EXPECT_TRUE(t.game->restStates.empty()) << "not the campsite in use";
        EXPECT_TRUE(Closed());
    }
}

} // namespace
