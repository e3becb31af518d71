#include "gui/hud/GuiMapView.h"
#include "engine/core/TextTable.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Interactible.h"
#include "game/objects/LevelDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/SpritePaintLog.h"
#include "gui/TouchManager.h"
#include "gui/menus/MapMenu.h"
#include "sound/SoundManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/TextPackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// A view of 400 x 300 units at (40, 10) without a level: markers are placed on screen directly.
class GuiMapViewTest : public ::testing::Test {
protected:
    static constexpr int32_t StepMs = 40;

    GuiMapViewTest() {
        view.SetGeometry(40, 10, 400, 300);
        view.Init();
        view.owner = &menu;
    }
    // One step of the map menu: the touches, the view's update, then its touch handling.
    void Step() {
        touches.Update();
        view.Update(StepMs, 0, 0);
        view.HandleTouch();
    }
    void TapAt(int32_t x, int32_t y) {
        touches.PushTouchDown(1, x, y);
        Step();
        touches.PushTouchUp(1, x, y);
        Step();
        Step();
    }
    int32_t Selects() const {
        const std::vector<std::string>& labels = played.Labels();
        return int32_t(std::count(labels.begin(), labels.end(), std::string("sfx_ui_select")));
    }
    float X(size_t i) const { return view.GetMarkers()[i].x; }
    float Y(size_t i) const { return view.GetMarkers()[i].y; }

    TouchManager touches;
    SoundManager sounds;
    PlayedSounds played{sounds};
    MapMenu menu;
    GuiMapView view;
    Trigger a, b;
};

TEST_F(GuiMapViewTest, CloseMarkersArePushedApartToTheSpacing) {
    struct Case {
        float dx, dy;
        float ax, ay, bx, by;
    };
    const Case cases[] = {
        // 10 apart across: each moves 17.5 away from the other.
        {10, 0, 182.5f, 200, 227.5f, 200},
        // 10 apart down and 4 across: the larger gap is vertical, so they part vertically.
        {4, 10, 200, 182.5f, 204, 227.5f},
        // 35 apart on one axis: not neighbours.
        {35, 0, 200, 200, 235, 200},
        {0, -35, 200, 200, 200, 165},
        // Just inside on both axes.
        {34.5f, 20, 194.75f, 200, 239.75f, 220},
    };
    for (const Case& c : cases) {
        view.BuildMarkers();
        view.AddMarkerAt(MapMarker::StepKind, 200, 200, &a);
        view.AddMarkerAt(MapMarker::StepKind, 200 + c.dx, 200 + c.dy, &b);
        ASSERT_EQ(view.GetMarkers().size(), 2u);
        EXPECT_FLOAT_EQ(X(0), c.ax) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(Y(0), c.ay) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(X(1), c.bx) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(Y(1), c.by) << c.dx << ", " << c.dy;
    }
}

TEST_F(GuiMapViewTest, MapIconsPushOthersButAreNotPushed) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::MapIconKind, 200, 200, &a);
    view.AddMarkerAt(MapMarker::StepKind, 210, 200, &b);
    EXPECT_FLOAT_EQ(X(0), 200);
    EXPECT_FLOAT_EQ(X(1), 210);
    // A trigger is separated twice: the first pass already reaches the spacing.
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::StepKind, 200, 200, &a);
    view.AddMarkerAt(MapMarker::TriggerKind, 210, 200, &b);
    EXPECT_FLOAT_EQ(X(0), 182.5f);
    EXPECT_FLOAT_EQ(X(1), 227.5f);
}

TEST_F(GuiMapViewTest, ATapHitsTheMarkerBoxWithItsLeftEdgeButNotItsRight) {
    struct Case {
        int32_t x;
        bool hit;
    };
    for (const Case& c : {Case{120, false}, Case{80, true}, Case{119, true}}) {
        view.BuildMarkers();
        view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
        menu.HideMarkerText();
        const int32_t before = Selects();
        TapAt(c.x, 100);
        EXPECT_EQ(menu.IsMarkerTextShown(), c.hit) << c.x;
        EXPECT_EQ(menu.GetMarkerObject(), c.hit ? &a : nullptr) << c.x;
        EXPECT_EQ(Selects() - before, c.hit ? 1 : 0) << c.x;
    }
}

// The tapped marker stays pressed, and so drawn enlarged, until the next update; touch handling
// that runs again before it taps nothing more.
TEST_F(GuiMapViewTest, ATapActsOnceAndItsMarkerStaysPressedUntilTheNextUpdate) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
    touches.PushTouchDown(1, 100, 100);
    Step();
    touches.PushTouchUp(1, 100, 100);
    Step();
    ASSERT_TRUE(menu.IsMarkerTextShown());
    EXPECT_EQ(Selects(), 1);
    EXPECT_EQ(view.GetPressedMarker(), &a);
    menu.ShowMarkerText("", nullptr);
    view.HandleTouch();
    touches.Update();
    view.HandleTouch();
    EXPECT_EQ(Selects(), 1);
    EXPECT_EQ(menu.GetMarkerObject(), nullptr);
    view.Update(StepMs, 0, 0);
    EXPECT_EQ(view.GetPressedMarker(), nullptr);
}

// A trip trigger's marker shows the trigger's message; one without a message shows an empty
// panel that still travels.
TEST_F(GuiMapViewTest, ATripMarkerShowsItsTriggersMessage) {
    constexpr uint16_t MessageText = 12;
    TempDir dir;
    TextPackWriter pack;
    pack.SetText(0, MessageText, "Ride to the ranch?");
    ASSERT_TRUE(pack.Save(dir.File("texts")));
    TextTable texts;
    texts.SetPackName(PooledString(dir.File("texts").c_str()));
    ASSERT_TRUE(texts.Load(0));
    a.SetMessageTextId(MessageText);
    struct Case {
        Trigger* trigger;
        const char* text;
    };
    for (const Case& c : {Case{&a, "Ride to the ranch?"}, Case{&b, ""}}) {
        view.BuildMarkers();
        view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, c.trigger);
        menu.HideMarkerText();
        TapAt(100, 100);
        ASSERT_TRUE(menu.IsMarkerTextShown()) << c.text;
        EXPECT_EQ(menu.GetMarkerText(), c.text);
        EXPECT_EQ(menu.GetMarkerObject(), c.trigger);
    }
}

TEST_F(GuiMapViewTest, OfTwoOverlappingMarkersTheLaterIsTapped) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
    view.AddMarkerAt(MapMarker::TriggerKind, 300, 100, &b);
    // Placed by hand over each other, as separation would never leave them.
    std::vector<MapMarker>& markers = const_cast<std::vector<MapMarker>&>(view.GetMarkers());
    markers[1].x = 110;
    TapAt(105, 100);
    EXPECT_EQ(menu.GetMarkerObject(), &b);
}

// A second finger inside the view stops the marker test while it is held: the first finger's
// release over a marker taps nothing, and the map neither pans nor zooms.
TEST_F(GuiMapViewTest, ASecondTouchHeldInTheViewStopsTheMarkerTest) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
    // A first touch fits the pan (the view has no map picture: its empty map is centred).
    TapAt(400, 250);
    ASSERT_EQ(Selects(), 0);
    const float panX = view.GetPanX(), panY = view.GetPanY(), zoom = view.GetZoom();
    touches.PushTouchDown(1, 100, 100);
    Step();
    ASSERT_EQ(view.GetPressedMarker(), &a);
    touches.PushTouchDown(2, 300, 200);
    Step();
    EXPECT_EQ(view.GetPressedMarker(), nullptr);
    touches.PushTouchUp(1, 100, 100);
    Step();
    Step();
    EXPECT_EQ(Selects(), 0);
    EXPECT_FALSE(menu.IsMarkerTextShown());
    EXPECT_FLOAT_EQ(view.GetPanX(), panX);
    EXPECT_FLOAT_EQ(view.GetPanY(), panY);
    EXPECT_FLOAT_EQ(view.GetZoom(), zoom);
    // Once the second finger is gone, a tap works again.
    touches.PushTouchUp(2, 300, 200);
    Step();
    Step();
    TapAt(100, 100);
    EXPECT_EQ(Selects(), 1);
    EXPECT_EQ(menu.GetMarkerObject(), &a);
}

TEST_F(GuiMapViewTest, OnlyATouchThatBeganInsideTheViewTaps) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
    touches.PushTouchDown(1, 20, 100); // left of the view
    Step();
    touches.PushTouchMove(1, 100, 100);
    Step();
    touches.PushTouchUp(1, 100, 100);
    Step();
    Step();
    EXPECT_FALSE(menu.IsMarkerTextShown());
    EXPECT_EQ(Selects(), 0);
    EXPECT_EQ(view.GetTouchState(), 0);
}

TEST_F(GuiMapViewTest, WithoutMarkersATapDoesNothing) {
    view.BuildMarkers();
    EXPECT_TRUE(view.GetMarkers().empty());
    TapAt(100, 100);
    EXPECT_EQ(Selects(), 0);
    EXPECT_FALSE(menu.IsMarkerTextShown());
}

TEST_F(GuiMapViewTest, MarkersComeFromOfferedQuestsAndTheStepsAndCharactersOfRunningOnes) {
    // Steps outlive their quest, which lets go of them when it goes.
    Entity giver, rider;
    QuestStep active, done;
    Quest offered, hiddenIcon, running;
    for (Quest* quest : {&offered, &hiddenIcon}) {
        quest->location = &giver;
        quest->state = Quest::StateAvailable;
        quest->offered = true;
    }
    hiddenIcon.mapIcon = -1;
    active.state = QuestStep::StateActive;
    active.location = &giver;
    done.location = &giver;
    running.state = Quest::StateRunning;
    running.steps = {&active, &done};
    running.spawned = {&rider};
    view.BuildMarkers();
    std::vector<int32_t> kinds;
    for (const MapMarker& m : view.GetMarkers()) kinds.push_back(m.kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int32_t>{MapMarker::QuestKind, MapMarker::QuestKind,
                                           MapMarker::StepKind}));
    // All three stood at one place: separated, and sorted down the screen.
    const std::vector<MapMarker>& markers = view.GetMarkers();
    for (size_t i = 1; i < markers.size(); ++i) EXPECT_LE(markers[i - 1].y, markers[i].y);

    // A quest giver that is no interactible: the tap only sounds.
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::QuestKind, 100, 100, &offered);
    TapAt(100, 100);
    EXPECT_EQ(Selects(), 1);
    EXPECT_FALSE(view.routeActive);
    EXPECT_FALSE(menu.IsMarkerTextShown());
}

// The level's campsites are markers while no main quest runs; a tap offers the rest there and
// makes that campsite current.
TEST_F(GuiMapViewTest, CampsitesAreMarkersThatOfferTheRest) {
    CampsiteRegistry registry;
    Campsite camp, closed;
    closed.SetEnabled(false);
    registry.AddCampsite(&camp);
    registry.AddCampsite(&closed);
    view.BuildMarkers();
    ASSERT_EQ(view.GetMarkers().size(), 1u) << "the disabled campsite has none";
    EXPECT_EQ(view.GetMarkers()[0].kind, MapMarker::CampsiteKind);
    EXPECT_EQ(view.GetMarkers()[0].object, &camp);

    // Placed by hand where the tap finds it (without a level map it stands at the corner).
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::CampsiteKind, 100, 100, &camp);
    TapAt(100, 100);
    EXPECT_TRUE(menu.IsMarkerTextShown());
    EXPECT_EQ(menu.GetMarkerObject(), nullptr) << "resting needs no object";
    EXPECT_EQ(registry.current, &camp);

    Quest running;
    Quest::runningMainQuest = &running;
    view.BuildMarkers();
    EXPECT_TRUE(view.GetMarkers().empty()) << "a main quest holds the player";
    Quest::runningMainQuest = nullptr;
}

TEST_F(GuiMapViewTest, ADepartingObjectLeavesTheMarkersAndThePressAndTheMenuText) {
    view.BuildMarkers();
    view.AddMarkerAt(MapMarker::TriggerKind, 100, 100, &a);
    view.AddMarkerAt(MapMarker::TriggerKind, 300, 100, &b);
    menu.ShowMarkerText("camp", &a);
    touches.PushTouchDown(1, 100, 100);
    Step();
    ASSERT_EQ(view.GetPressedMarker(), &a);
    GuiMapView::ForgetObject(&a);
    EXPECT_EQ(view.GetPressedMarker(), nullptr);
    ASSERT_EQ(view.GetMarkers().size(), 1u);
    EXPECT_EQ(view.GetMarkers()[0].object, &b);
    EXPECT_EQ(menu.GetMarkerObject(), nullptr);
    touches.PushTouchUp(1, 100, 100);
    Step();
    EXPECT_EQ(Selects(), 0);
}

// A quest's marker under the finger is drawn enlarged only while its giver can be used: not one
// whose giver asks for a higher level than the player's.
class GuiMapViewMarkerTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(QuestMarkerEntry, PlainFrames(220, 4, 4));
        LoadBank(QuestMarkerEntry);
        view.SetGeometry(40, 10, 400, 300);
        view.Init();
        registered = std::exchange(Interactible::typeIndex, GiverType);
    }
    void TearDown() override {
        Interactible::typeIndex = registered;
        SpriteBankBed::TearDown();
    }
    // The scale of the marker's backing frame as the view draws it.
    float DrawnScale() {
        std::vector<SpritePaint> log;
        SetSpritePaintLog(&log);
        view.DrawMarkers(0, 0);
        SetSpritePaintLog(nullptr);
        return log.empty() ? 0 : log[0].scaleX;
    }
    static constexpr int32_t QuestMarkerEntry = 1;
    // The interactible type as a level registers it.
    static constexpr int32_t GiverType = 7;
    int32_t registered = 0;
    TouchManager touches;
    GuiMapView view;
};

TEST_F(GuiMapViewMarkerTest, APressedQuestMarkerGrowsOnlyWhileItsGiverIsUsable) {
    struct Case {
        int32_t giverLevel;
        bool pressed;
        float scale;
    };
    for (const Case& c : {Case{0, true, 0.75f}, Case{0, false, 0.5f}, Case{2, true, 0.5f}}) {
        Interactible giver;
        giver.level = c.giverLevel;
        Quest quest;
        quest.type = Quest::TypeOffered;
        quest.state = Quest::StateAvailable;
        quest.unlocked = true;
        quest.location = &giver;
        giver.LinkQuest(&quest);
        view.BuildMarkers();
        view.AddMarkerAt(MapMarker::QuestKind, 100, 100, &quest);
        if (c.pressed) {
            touches.PushTouchDown(1, 100, 100);
            touches.Update();
            view.HandleTouch();
            ASSERT_EQ(view.GetPressedMarker(), &quest);
        }
        EXPECT_FLOAT_EQ(DrawnScale(), c.scale) << c.giverLevel << (c.pressed ? " pressed" : "");
        touches.Reset();
        view.Update(40, 0, 0);
        view.ForgetAllObjects();
    }
}

// The level's map picture: bank entry 17 (the level's first map layer) whose frame 0 has the map
// rectangle, and a level 2048 units wide.
class GuiMapViewZoomTest : public SpriteBankBed {
protected:
    void Load(uint16_t mapWidth, uint16_t mapHeight) {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        SpriteDescription map = PlainFrames(1, 16, 16);
        map.withRects = true;
        map.rects.push_back({0, 0, mapWidth, mapHeight});
        map.frames[0].rectCount = 1;
        Install(LevelDef::FirstMinimapSprite, map);
        LoadBank(LevelDef::FirstMinimapSprite);
        EntityRecordDesc record;
        record.properties = {Property(width, 0, {FloatValue(2048.0f)}),
                             Property(layerMap, 2, {IntValue(0)})};
        ASSERT_TRUE(fixture.ReadInto(level, record));
        level.LoadProperties();
        ASSERT_EQ(LevelDef::GetCurrent(), &level);
        view.SetGeometry(40, 10, 400, 320);
        view.Init();
    }

    LevelFixture fixture;
    int32_t width = fixture.S("LevelWidth"), layerMap = fixture.S("LayerMap");
    bool installed = (fixture.Install(), true);
    LevelDef level;
    GuiMapView view;
};

TEST_F(GuiMapViewZoomTest, FittingAMapTwiceTheViewsHeightHalvesItAndCentresIt) {
    Load(400, 640);
    view.ZoomToFit();
    EXPECT_FLOAT_EQ(view.GetZoom(), 0.5f);
    EXPECT_FLOAT_EQ(view.GetMapWidth(), 200);
    EXPECT_FLOAT_EQ(view.GetMapHeight(), 320);
    // Narrower than the view: centred across it.
    EXPECT_FLOAT_EQ(view.GetPanX(), 40 + 100);
    EXPECT_FLOAT_EQ(view.GetPanY(), 10);
    // World x grows right and world y up the screen, from the map frame's anchor.
    EXPECT_FLOAT_EQ(view.ScreenX(Vec3{1024, 0, 0}), 140 + 100);
    EXPECT_FLOAT_EQ(view.ScreenY(Vec3{0, -1024, 0}, 5), 10 + 100 + 5);
}

TEST_F(GuiMapViewZoomTest, AZoomKeepsAWideMapCoveringTheView) {
    Load(1600, 640);
    view.SetZoom(1.0f);
    EXPECT_FLOAT_EQ(view.GetMapWidth(), 1600);
    // The map's left edge may not come inside the view, nor its right edge.
    EXPECT_LE(view.GetPanX(), 40);
    EXPECT_GE(view.GetPanX() + view.GetMapWidth(), 440);
    view.CenterHalfZoom();
    EXPECT_FLOAT_EQ(view.GetZoom(), 0.5f);
    EXPECT_FLOAT_EQ(view.GetPanX(), 40 + 200 - 400);
    EXPECT_FLOAT_EQ(view.GetPanY(), 10 + 160 - 160);
}

TEST_F(GuiMapViewZoomTest, TheMapIsPaintedAtItsPanWithTheZoomAndTint) {
    Load(400, 640);
    view.ZoomToFit();
    view.tint = 0x80FFFFFFu;
    std::vector<SpritePaint> log;
    SetSpritePaintLog(&log);
    view.Draw(3, 4);
    SetSpritePaintLog(nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].frame, 0);
    EXPECT_FLOAT_EQ(log[0].x, 140 + 3);
    EXPECT_FLOAT_EQ(log[0].y, 10 + 4);
    EXPECT_FLOAT_EQ(log[0].scaleX, 0.5f);
    EXPECT_EQ(log[0].colour, 0x80FFFFFFu);
    // The scale is put back after the map.
    const GlesSprite* map = bank.GetSprite(LevelDef::FirstMinimapSprite);
    EXPECT_FLOAT_EQ(map->scale[0], 1.0f);
}

} // namespace
