#include "gui/menus/MapMenu.h"
#include "game/objects/Trigger.h"
#include "gui/GuiMapView.h"
#include "tests/gui/menus/MenuTestBed.h"

#include <gtest/gtest.h>

namespace {

TEST(MapMenuTest, TheMenuOwnsItsViewAndStopsItsTouchesWhileAMarkerTextShows) {
    MenuTestBed bed;
    MenuLayout& layout = bed.layouts[MapMenu::LevelIndex];
    layout.Panel(0, 0, 480, 320);
    layout.writer.Add(InterfaceLevel::MapViewRecord, 0, 0);
    bed.Start();
    MapMenu& menu = bed.Get<MapMenu>();
    bed.menus->RequestPush(MapMenu::Id);
    bed.Step();
    GuiMapView* view = menu.GetMapView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->owner, &menu);
    menu.SetRouteActive(true);
    EXPECT_TRUE(view->routeActive);
    EXPECT_TRUE(menu.IsRouteActive());

    // A tapped trigger shows its text; then a second tap reaches the view no more.
    Trigger trigger;
    view->BuildMarkers();
    view->AddMarkerAt(MapMarker::TriggerKind, 100, 100, &trigger);
    bed.touches.PushTouchDown(1, 100, 100);
    bed.Step();
    bed.touches.PushTouchUp(1, 100, 100);
    bed.Step();
    bed.Step();
    ASSERT_TRUE(menu.IsMarkerTextShown());
    EXPECT_EQ(menu.GetMarkerObject(), &trigger);
    bed.touches.PushTouchDown(2, 100, 100);
    bed.Step();
    EXPECT_EQ(view->GetTouchState(), 0);
    GuiMapView::ForgetObject(&trigger);
    EXPECT_EQ(menu.GetMarkerObject(), nullptr);
}

} // namespace
