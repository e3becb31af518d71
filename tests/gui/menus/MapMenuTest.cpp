/*
 * Tests the map menu: who owns its view, which touches reach the map, what the marker panel's
 * buttons do and how the menu is left. The first test uses a bare page, while the fixture lays out
 * a full one whose element numbers must match the constants in MapMenu. Most tests open the map,
 * tap a button or show a marker panel, and then read the recorded services, the sounds or the top
 * menu. A tap runs its own steps, but a menu change that it requests may need one more.
 */
#include "gui/menus/MapMenu.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "gui/GuiSettings.h"
#include "gui/InterfaceLevel.h"
#include "gui/LoadingScreen.h"
#include "gui/hud/GuiMapView.h"
#include "gui/menus/DebugToggleMenu.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestLogMenu.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/gui/menus/TravelMenuFixture.h"
#include "tests/world/DayNight.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using travel_test::TravelBed;
using QuestStop = MenuServices::QuestStop;

TEST(MapViewInMenuTest, TheMenuOwnsItsViewAndStopsItsTouchesWhileAMarkerTextShows) {
    MenuTestBed bed;
    MenuLayout& layout = bed.layouts[MapMenu::LevelIndex];
    layout.Panel(0, 0, 480, 320);
    layout.writer.Add(InterfaceLevel::MapViewRecord, 0, 0);
    bed.Start();
    MapMenu& menu = bed.Get<MapMenu>();
    bed.menus->RequestPush(MapMenu::Id);
    bed.Step();
    bed.Step(); // active: the map is refreshed again
    GuiMapView* view = menu.GetMapView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->owner, &menu);
    EXPECT_FALSE(view->IsVisible()) << "the menu draws the view itself";
    // The route flag is set on the menu and has to arrive in the view, so both are read back.
    menu.SetRouteActive(true);
    EXPECT_TRUE(view->routeActive);
    EXPECT_TRUE(menu.IsRouteActive());

    // A tapped trigger shows its text; then a second tap reaches the view no more.
    Trigger trigger;
    view->BuildMarkers();
    // The marker is placed by hand at the very point that the fingers touch below, 100, 100.
    view->AddMarkerAt(MapMarker::TriggerKind, 100, 100, &trigger);
    bed.touches.PushTouchDown(1, 100, 100);
    bed.Step();
    bed.touches.PushTouchUp(1, 100, 100);
    bed.Step();
    bed.Step();
    ASSERT_TRUE(menu.IsMarkerTextShown());
    EXPECT_EQ(menu.GetMarkerObject(), &trigger);
    EXPECT_EQ(view->GetPressedMarker(), &trigger)
        << "the tapped marker stays enlarged under its text";
    // A new pointer number makes this a fresh finger, not a continuation of the first tap. A touch
    // state of 0 means that the view did not take it.
    bed.touches.PushTouchDown(2, 100, 100);
    bed.Step();
    EXPECT_EQ(view->GetTouchState(), 0);

    // Each draw clears the highlighted marker but keeps the pressed one, drawn enlarged.
    bed.touches.ClearTouches();
    bed.services->backRequest = true; // closes the panel only
    bed.Step();
    ASSERT_FALSE(menu.IsMarkerTextShown());
    bed.touches.PushTouchDown(3, 100, 100);
    bed.Step();
    bed.Step();
    ASSERT_EQ(view->GetPressedMarker(), &trigger);
    // Index 0 is the first marker and -1 stands for none, so the draw has a highlight to clear.
    view->highlightedMarker = 0;
    menu.Draw(0, 0);
    EXPECT_EQ(view->highlightedMarker, -1);
    EXPECT_EQ(view->GetPressedMarker(), &trigger);
    bed.touches.ClearTouches();
    // The call is static and names just the object, yet the menu's own pointer to the trigger must
    // be cleared too, or it would outlive the trigger.
    GuiMapView::ForgetObject(&trigger);
    EXPECT_EQ(menu.GetMarkerObject(), nullptr);

    // A World that goes takes its objects off the map.
    menu.ShowMarkerText("", &trigger);
    GuiMapView::ForgetAllObjects();
    EXPECT_EQ(menu.GetMarkerObject(), nullptr);
    EXPECT_TRUE(view->GetMarkers().empty());
}

// The map's page: the view, the buttons in a group, the marker panel's scroll area with its
// text group, and the confirm and cancel buttons in the panel's own element 26.
class MapMenuTest : public ::testing::Test {
protected:
    // Numbers of buttons as the constructor lays them out. The confirm panel is element 26 and its
    // group 27, which makes its two buttons 28 and 29; MapMenu::ConfirmElement is the panel, not
    // the button.
    enum : int32_t { Confirm = 28, Cancel = 29, ChangeLevel = 15, Debug = 16 };
    // A point on the map that is clear of both marker panels: they end at y = 200 + 60 = 260, and
    // this one lies at 280.
    static constexpr float ViewX = 400, ViewY = 280;

    MapMenuTest() {
        MenuLayout& map = t.bed.layouts[MapMenu::LevelIndex];
        map.Panel(0, 0, 480, 320);
        map.writer.Add(InterfaceLevel::MapViewRecord, 0, 0);
        map.Group();
        // The elements must stay in rising order, since SkipTo can fill up to a number but never
        // go back. An entry out of order would get the next free number instead of its own.
        for (auto [element, text] : {std::pair{int32_t(MapMenu::StopQuestElement), 647},
                                     {MapMenu::InventoryElement, 629},
                                     {MapMenu::QuestLogElement, 128},
                                     {MapMenu::CloseElement, 607},
                                     {MapMenu::BackElement, 607},
                                     {int32_t(ChangeLevel), 12},
                                     {int32_t(Debug), 609}}) {
            map.SkipTo(size_t(element));
            map.Button(int16_t(text));
        }
        map.Sprite(1); // 17
        // The sprite above is 17, so fillers 18 to 20 bring the scroll area to 21. In the same way
        // the later skip fills 24 and 25 before panel 26.
        map.SkipTo(MapMenu::MarkerScrollElement);
        map.Panel(0, 200, 200, 60); // 21, its text group 22
        map.Group();
        map.Sprite(2); // 23
        map.SkipTo(MapMenu::ConfirmElement);
        map.Panel(240, 200, 200, 60); // 26
        map.Group();
        map.Button(MapMenu::ConfirmText);
        map.Button(MapMenu::CancelText);
        // Text 644 stays out of the table: a missing text must not pass for a trigger's "".
        t.bed.texts.SetText(0, MapMenu::CampsiteText, "Rest here");
        t.bed.texts.SetText(0, MapMenu::StopQuestionText, "Stop the quest?");
        t.Strings({});
        t.bed.Start();
    }
    // The settings and the trigger hooks are global and outlive the fixture. Resetting them here
    // also covers a test that an ASSERT ended early.
    ~MapMenuTest() override {
        GetGuiSettings().debugMenus = false;
        Trigger::gameHooks = {};
    }

    // The first step carries out the push and the second runs the menu once it is active. The
    // opening sounds are dropped so that later checks start from silence.
    void Open() {
        t.bed.menus->RequestPush(MapMenu::Id);
        t.bed.Step();
        t.bed.Step();
        t.bed.TakeSounds();
    }
    MapMenu& Map() { return t.bed.Get<MapMenu>(); }
    GuiElement* Element(int32_t n) { return t.bed.Element(MapMenu::Id, n); }
    // A missing element counts as hidden, so a false result alone does not prove that the element
    // exists.
    bool Visible(int32_t n) { return Element(n) && Element(n)->IsVisible(); }
    // The panel with its buttons laid out by one update.
    void ShowPanel(const char* text, Entity* marker) {
        Map().ShowMarkerText(text, marker);
        t.bed.Step();
        t.bed.TakeSounds();
    }
    // The interface sounds since the last call, without the menu music.
    std::vector<std::string> Sounds() {
        std::vector<std::string> played = t.bed.TakeSounds();
        std::erase(played, std::string(MapMenu::MenuMusic));
        return played;
    }

    // Declared before the bed, so it is built first and destroyed after it; the menus never
    // outlive the popup they ask.
    Popup popup;
    TravelBed t;
};

TEST_F(MapMenuTest, FromGameplayItShowsTheCloseButtonAndFromThePauseMenuTheBack) {
    Open();
    EXPECT_TRUE(Visible(MapMenu::CloseElement));
    EXPECT_FALSE(Visible(MapMenu::BackElement));
    // Opening the map also sets the pause menu's slide target, although the pause menu is not open
    // here.
    EXPECT_EQ(t.bed.Get<PauseMenu>().slideTarget, MapMenu::PauseSlideTarget);

    // DoCloseAll takes effect at once, unlike RequestCloseAll, so the next request can follow
    // without a step.
    t.bed.menus->DoCloseAll();
    t.bed.menus->RequestPush(PauseMenu::Id);
    t.bed.Step();
    t.bed.Step();
    Open();
    ASSERT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    EXPECT_FALSE(Visible(MapMenu::CloseElement));
    EXPECT_TRUE(Visible(MapMenu::BackElement));
}

TEST_F(MapMenuTest, TheBackKeyClosesAnOpenPanelOnlyAndOtherwiseLeaves) {
    Open();
    Map().ShowMarkerText("A road", nullptr);
    // The recorded service hands out a back request once and clears it, so each key press has to
    // be set again.
    t.game->backRequest = true;
    t.bed.Step();
    EXPECT_FALSE(Map().IsMarkerTextShown());
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    // The two uses of the key differ in sound as well: closing the panel plays the select sound,
    // leaving the map plays the back sound.
    EXPECT_EQ(Sounds(), std::vector<std::string>{Menu::SelectSound});

    t.game->backRequest = true;
    t.bed.Step();
    EXPECT_EQ(Sounds(), std::vector<std::string>{Menu::BackSound});
    // The sound comes in the step that takes the key, and the menu is gone after the next one.
    t.bed.Step();
    EXPECT_FALSE(t.bed.menus->IsMenuOpen());
}

TEST_F(MapMenuTest, TheQuestLogButtonPushesTheLogAndSkipsTheMapTouches) {
    // The pass without the click comes first and proves that this finger does open the marker's
    // text. Only then does the missing text in the second pass show that the button's click kept
    // the tap from the map.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "with the click" : "the map alone");
        t.bed.menus->DoCloseAll();
        Open();
        GuiMapView* view = Map().GetMapView();
        ASSERT_NE(view, nullptr);
        Trigger trigger;
        view->AddMarkerAt(MapMarker::TriggerKind, ViewX, ViewY, &trigger);
        // A finger on the marker, lifted in the step that the quest-log button clicks.
        t.bed.touches.PushTouchDown(99, int32_t(ViewX), int32_t(ViewY));
        t.bed.Step();
        GuiElement* questLog = Element(MapMenu::QuestLogElement);
        if (click) t.bed.Press({questLog});
        t.bed.Step();
        if (click) t.bed.Lift({questLog});
        // Both fingers are lifted before the same step, so the button's click and the map's tap
        // compete in it.
        t.bed.touches.PushTouchUp(99, int32_t(ViewX), int32_t(ViewY));
        t.bed.Step();
        EXPECT_EQ(Map().IsMarkerTextShown(), !click) << "the map's tap";
        Map().HideMarkerText();
    }
    // One entry after two passes: the click sends the event, the tap on the map sends none.
    EXPECT_EQ(t.game->tracked, (std::vector<RecordingServices::Tracked>{{2696, 4267, 0}}));
    t.bed.Step();
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), QuestLogMenu::Id);
}

TEST_F(MapMenuTest, TheInventoryButtonOpensTheBagOutsideTheTutorialOnly) {
    t.game->tutorialMode = true;
    Open();
    t.bed.Tap(Element(MapMenu::InventoryElement));
    t.bed.Step();
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    // The map stays open while the mode changes, so the button has to check the mode when it is
    // clicked and not when the menu opens.
    t.game->tutorialMode = false;
    t.bed.Tap(Element(MapMenu::InventoryElement));
    t.bed.Step();
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), InventoryMenu::Id);
}

TEST_F(MapMenuTest, TheDebugButtonOpensTheDebugMenuOnlyWithTheDebugSetting) {
    Open();
    t.bed.Tap(Element(Debug));
    t.bed.Step();
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    // Again the setting changes under an open map and must count at the next click. The fixture's
    // destructor switches it off.
    GetGuiSettings().debugMenus = true;
    t.bed.Tap(Element(Debug));
    t.bed.Step();
    EXPECT_EQ(t.bed.menus->GetTopMenuId(), DebugToggleMenu::Id);
}

TEST_F(MapMenuTest, TheStopQuestionIsAskedOnceAndAnsweredAfterThePopupCloses) {
    // One answer to the popup and what must follow: result is what the recorded service reports
    // for a stop, stops how many times it is asked to stop.
    struct Case {
        Popup::Answer answer;
        QuestStop result;
        int32_t stops;
        bool buttonAfter; // the game has nothing more to stop: a refresh hides the button
    };
    // Only a yes with ObjectiveCleared refreshes the buttons. The no case carries the same result
    // to show that it is not looked at: with 0 stops the button stays.
    for (const Case& c : {Case{Popup::AnswerNo, QuestStop::ObjectiveCleared, 0, true},
                          Case{Popup::AnswerYes, QuestStop::Nothing, 1, true},
                          Case{Popup::AnswerYes, QuestStop::ObjectiveCleared, 1, false},
                          Case{Popup::AnswerYes, QuestStop::QuestStopped, 1, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.answer) << " " << int(c.result));
        t.game->canStopQuest = true;
        // The passes share one fixture, so the count has to start from zero again.
        t.game->mapStops = 0;
        t.game->stopResult = c.result;
        t.bed.menus->DoCloseAll();
        Open();
        ASSERT_TRUE(Visible(MapMenu::StopQuestElement));
        t.bed.Tap(Element(MapMenu::StopQuestElement));
        EXPECT_TRUE(popup.IsVisible());
        EXPECT_EQ(popup.GetKind(), Popup::Kind(9));
        EXPECT_EQ(popup.GetText(), "Stop the quest?");
        t.bed.Step(); // the popup still asks
        EXPECT_TRUE(Map().IsStopQuestionOpen());
        // From here a refresh would hide the button. One that is still visible at the end
        // therefore proves that no refresh took place.
        t.game->canStopQuest = false;
        popup.Choose(c.answer);
        t.bed.Step();
        // The popup keeps its answer, so a question left open would be answered again in this step
        // and the count would reach 2.
        t.bed.Step(); // the answer stays, the question does not
        EXPECT_EQ(t.game->mapStops, c.stops);
        EXPECT_EQ(Visible(MapMenu::StopQuestElement), c.buttonAfter);
        EXPECT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    }
}

TEST_F(MapMenuTest, ConfirmingTheCampsiteTextRestsByDayOrNightAndClosesAll) {
    DayNight time;
    CampsiteRegistry registry;
    Campsite camp;
    registry.current = &camp;
    for (auto [day, state] :
         {std::pair{true, Campsite::PassingToNight}, std::pair{false, Campsite::PassingToDay}}) {
        time.day = day;
        // Cleared for each pass, so that the state checked below comes from this confirmation and
        // not from the one before.
        camp.SetRestState(Campsite::Idle);
        t.bed.menus->DoCloseAll();
        Open();
        // No marker is given: the campsite is recognised by its text. Another text without a
        // marker just closes the panel, as the next test shows.
        ShowPanel(Menu::Text(MapMenu::CampsiteText), nullptr);
        t.bed.Tap(Element(Confirm));
        EXPECT_FALSE(Map().IsMarkerTextShown());
        EXPECT_EQ(camp.GetRestState(), state) << day;
        EXPECT_EQ(Sounds(), std::vector<std::string>{Menu::ConfirmSound});
        t.bed.Step();
        EXPECT_FALSE(t.bed.menus->IsMenuOpen());
    }
}

TEST_F(MapMenuTest, ConfirmingATriggerMarkerLoadsItsLevelOnce) {
    // The hook is a lambda without captures, so it can reach only a static counter. The counter is
    // set to zero separately because a static keeps its value when the test is repeated in one
    // process.
    static int32_t changes;
    changes = 0;
    Trigger::gameHooks.changeLevel = [](const char*) { ++changes; };
    LoadingScreen loading;
    // The level's first map layer is the loading screen's picture.
    LevelDef level;
    EntityRecordDesc record;
    // Layer value 0 has to give the first minimap sprite; the ASSERT below checks this before the
    // loading screen is compared with it.
    record.properties = {Property(t.level.S("LayerMap"), 2, {IntValue(0)})};
    ASSERT_TRUE(t.level.ReadInto(level, record));
    level.LoadProperties();
    ASSERT_EQ(level.GetMiniMapSprite(), LevelDef::FirstMinimapSprite);
    Trigger trigger;
    Open();
    // Read before the tap, because the loading screen must take over the zoom that the map had
    // when the level change was confirmed.
    const float zoom = Map().GetMapView()->GetZoom();
    ShowPanel("", &trigger);
    t.bed.Tap(Element(Confirm));
    EXPECT_EQ(changes, 1);
    // Loading comes after the confirmation, so the picture, frame and scale preset by the menu
    // have to survive it.
    loading.Load();
    EXPECT_TRUE(loading.IsShowing(LevelDef::FirstMinimapSprite));
    EXPECT_TRUE(LoadingScreen::IsPresetActive());
    EXPECT_EQ(loading.GetFrame(), 0);
    EXPECT_FLOAT_EQ(loading.GetScale(), zoom);
    EXPECT_EQ(Map().GetMarkerObject(), nullptr);
    EXPECT_FALSE(Map().IsMarkerTextShown());

    // Without a marker another text only closes the panel; cancel does too.
    for (int32_t button : {int32_t(Confirm), int32_t(Cancel)}) {
        ShowPanel("A road", nullptr);
        t.bed.Tap(Element(button));
        EXPECT_FALSE(Map().IsMarkerTextShown());
        EXPECT_EQ(Sounds().size(), 1u);
        t.bed.Step();
        EXPECT_EQ(t.bed.menus->GetTopMenuId(), MapMenu::Id);
    }
    // Still 1 after two more presses: the trigger was let go at the first confirmation and cannot
    // load its level again.
    EXPECT_EQ(changes, 1);
}

TEST_F(MapMenuTest, TheChangeLevelButtonStartsTheFirstLevel) {
    Open();
    t.bed.Tap(Element(ChangeLevel));
    // The whole list is compared, so a second start or another name would fail too.
    EXPECT_EQ(t.game->levels, std::vector<std::string>{MapMenu::ChangeLevelName});
}

} // namespace
