// The travel between the demo's two levels, driven by Game frames on the built game data: the trip
// trigger at the town's east end loads the countryside, "a04" saved first, and the road's arrival
// puts the player where it comes in; the countryside's own trip trigger takes him back, clear of
// the town's trigger; the use icon of the lost room's hatch in the countryside opens it, and its
// fast travel leads to the saloon's cellar in town, where the player steps out of its door; the
// world map of the countryside shows its camp, and its travel marker from the player's third
// level. Drawn on the GL bed: the use icon is placed on the drawn view.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/Trigger.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/GuiMapView.h"
#include "gui/menus/FastTravelMenu.h"
#include "gui/menus/MapMenu.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "tests/app/game/DemoTravelTest.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The places of the built levels (data/levels/a03.json and a04.json).
constexpr Vec3 TownArrival{54, 10, 0}, CountryTrip{-123, 0, 0}, CountryArrival{-108, 0, 0},
    CellarDoor{16, -8, 0};
// The index of "LOST_ROOM_CELLAR" in the texts: the id of the lost room's doors.
constexpr int32_t CellarRoomText = 95;
// The player controller's use icon.
constexpr int32_t UseIcon = 10;
// The HUD's map button, in HUD units (480 x 320).
constexpr int MapButtonX = 410, MapButtonY = 250;

class GameDemoTravelTest : public DemoTravelTest {
protected:
    bool HasSave(const char* name) const {
        KeyValueTable table(name);
        return table.Load(bed.saveFolder.Path()) == 1;
    }
    // A tap on the centre of a menu's button, held a frame.
    void TapButton(GuiButton* button) {
        const TouchRect& r = button->GetTouchRect();
        const auto x = static_cast<int32_t>((r.left + r.right) / 2);
        const auto y = static_cast<int32_t>((r.top + r.bottom) / 2);
        TouchManager::GetInstance()->PushTouchDown(TapPointer, x, y);
        Frame();
        TouchManager::GetInstance()->PushTouchUp(TapPointer, x, y);
        Frame();
    }
};

TEST_F(GameDemoTravelTest, TheRoadsTripTriggersLeadOutToTheCountrysideAndBack) {
    EXPECT_FALSE(HasSave("save_a03"));
    // The town's opening quest has started by the saloon, where the player stands.
    auto* linker = dynamic_cast<QuestLinker*>(Named("NewInTownLinker"));
    ASSERT_NE(linker, nullptr);
    for (int i = 0; i < 120 && !linker->IsStarted(); ++i) Frame();
    ASSERT_TRUE(linker->IsStarted());
    RideOut();
    EXPECT_TRUE(HasSave("save_a04")) << "the town is saved before it is left";
    EXPECT_TRUE(HasSave("save_a03")) << "a new level gets its save at once";
    EXPECT_EQ(World::GetInstance()->GetLevelIndex(), 0);
    EXPECT_LT(DistanceTo(CountryArrival), 1.0f) << "the road's arrival places the player";
    const LevelDef* level = LevelDef::GetCurrent();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsPlayable());
    ASSERT_EQ(Trigger::TripList.size(), 1u);
    EXPECT_STREQ(Trigger::TripList.front()->GetLevelToLoad().c_str(), "a04");
    // The camp by the river is this level's and can be rested at.
    const CampsiteRegistry* camps = CampsiteRegistry::GetInstance();
    ASSERT_NE(camps, nullptr);
    ASSERT_EQ(camps->GetCampsites().size(), 1u);
    EXPECT_STREQ(camps->GetCampsites().front()->GetName()->c_str(), "CampRiver");

    // Standing where he arrived, the player stays; walking into the trigger takes him to town,
    // where the arrival puts him clear of the town's trigger, which does not send him back.
    Frames(50);
    EXPECT_EQ(LevelName(), "a03");
    PlaceAt(CountryTrip);
    ASSERT_TRUE(PlayOn("a04"));
    EXPECT_LT(DistanceTo(TownArrival), 1.0f);
    Frames(100);
    EXPECT_EQ(LevelName(), "a04");
    EXPECT_NE(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()), nullptr);
    // The countryside has no quests of its own: its saves kept the town's.
    linker = dynamic_cast<QuestLinker*>(Named("NewInTownLinker"));
    ASSERT_NE(linker, nullptr);
    EXPECT_TRUE(linker->IsStarted());
}

// The inventory is common progress, saved inside the player's common record with one record per
// item of the level: the countryside holds the town's items in the town's order, so the coins,
// the cash, the owned items and the stacks, and the player's health saved behind them, go with the
// player to the countryside and back.
TEST_F(GameDemoTravelTest, TheInventoryGoesWithThePlayerToTheCountrysideAndBack) {
    struct Held {
        int32_t coins, cash, wideHats, tonics;
        size_t stacks;
        float health, maxHealth;
    };
    // The units of an item by its name in the level now loaded; -1 when the level lacks it.
    const auto units = [](const char* name) {
        const auto* item = dynamic_cast<const ItemDef*>(Named(name));
        return item ? Inventory::GetInstance()->GetItemCount(item) : -1;
    };
    const auto held = [&units] {
        const Inventory* inventory = Inventory::GetInstance();
        return Held{inventory->GetCoins(), inventory->GetCash(),          units("WideHatItem"),
                    units("TonicItem"),    inventory->GetStacks().size(), ThePlayer()->health,
                    ThePlayer()->maxHealth};
    };
    const auto expectHeld = [](const Held& got, const Held& want, const char* where) {
        EXPECT_EQ(got.coins, want.coins) << where;
        EXPECT_EQ(got.cash, want.cash) << where;
        EXPECT_EQ(got.wideHats, want.wideHats) << where;
        EXPECT_EQ(got.tonics, want.tonics) << where;
        EXPECT_EQ(got.stacks, want.stacks) << where;
        EXPECT_FLOAT_EQ(got.health, want.health) << where;
        EXPECT_FLOAT_EQ(got.maxHealth, want.maxHealth) << where;
    };
    // The town's second hat, listed between its hat and its coat, and a stack of tonics.
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    auto* hat = dynamic_cast<ItemDef*>(Named("WideHatItem"));
    auto* tonic = dynamic_cast<ItemDef*>(Named("TonicItem"));
    ASSERT_TRUE(hat && tonic);
    ASSERT_TRUE(inventory->AddItem(hat, false, false));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(inventory->AddItem(tonic, false, false));
    ASSERT_TRUE(inventory->AddMoney(137, Inventory::Coins));
    ASSERT_TRUE(inventory->AddMoney(6, Inventory::Cash));
    const Held town = held();
    ASSERT_GT(town.stacks, 0u);
    ASSERT_GT(town.health, 0.0f);

    RideOut();
    expectHeld(held(), town, "in the countryside");
    PlaceAt(CountryTrip);
    ASSERT_TRUE(PlayOn("a04"));
    expectHeld(held(), town, "back in town");
}

TEST_F(GameDemoTravelTest, TheLostRoomsDoorInTheCountrysideLetsThePlayerOutOfTheCellarInTown) {
    RideOut();
    auto* door = dynamic_cast<LostRoomDoor*>(Named("CellarDoor"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetDoorId(), CellarRoomText);
    // Where the road comes in the hatch's use icon is offered; a tap on it opens the door.
    PlayerController* controller = PlayerController::GetInstance();
    for (int i = 0; i < 60 && controller->interactIcon != UseIcon; ++i) Frame();
    ASSERT_EQ(controller->interactIcon, UseIcon);
    ASSERT_EQ(ThePlayer()->currentInteraction, static_cast<InteractionComponent*>(door));
    Tap(int(controller->interactIconPos[0]), int(controller->interactIconPos[1]));
    InterfaceManager* menus = InterfaceManager::GetInstance();
    for (int i = 0; i < TravelFrames && menus->GetTopMenuId() != FastTravelMenu::Id; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), FastTravelMenu::Id) << "the door opens on the lost room";
    Frames(5);
    // The one visited door is listed: the cellar's, whose id names the town.
    const Menu* menu = menus->FindMenu(FastTravelMenu::Id);
    auto* doors =
        dynamic_cast<GuiList*>(menu->GetPage()->GetElement(FastTravelMenu::DoorContainer));
    ASSERT_NE(doors, nullptr);
    ASSERT_EQ(doors->GetDisplay().size(), 1u);
    auto* button = dynamic_cast<GuiButton*>(doors->GetDisplay().front());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Menu::TextIdOf(button), CellarRoomText);

    TapButton(button);
    ASSERT_TRUE(PlayOn("a04"));
    EXPECT_LT(DistanceTo(CellarDoor), 1.0f) << "out of the cellar's door, not where he left";
    const LostRoomRegistry* rooms = LostRoomRegistry::GetInstance();
    ASSERT_NE(rooms, nullptr);
    ASSERT_NE(rooms->current, nullptr);
    EXPECT_STREQ(rooms->current->GetName()->c_str(), "CellarDoor");
    EXPECT_EQ(rooms->current->GetDoorState(), LostRoomDoor::Idle);
    EXPECT_EQ(LostRoomRegistry::PendingArrivalDoorId, LostRoomRegistry::NoDoorId);
    EXPECT_FALSE(GS_GamePlay::GetInstance()->IsCinematicActive());
    // The arrival is saved: a new start continues at the cellar's door.
    Frames(5);
    Restart();
    ASSERT_TRUE(StartDrawnPlay());
    EXPECT_EQ(LevelName(), "a04");
    EXPECT_LT(DistanceTo(CellarDoor), 1.0f);
}

// The world map of the countryside shows its picture's places: the camp, and once the player has
// reached his third level the road's travel marker back to town, the trip trigger.
TEST_F(GameDemoTravelTest, TheCountrysidesMapShowsItsCampAndFromTheThirdLevelItsTravelMarker) {
    RideOut();
    Tap(MapButtonX, MapButtonY);
    Frames(5);
    ASSERT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), MapMenu::Id);
    auto* map = InterfaceManager::GetInstance()->Find<MapMenu>();
    ASSERT_NE(map, nullptr);
    GuiMapView* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LevelDef::GetCurrent()->GetMiniMapSprite(), LevelDef::FirstMinimapSprite + 4);
    auto kinds = [&] {
        view->BuildMarkers();
        std::vector<std::pair<int32_t, std::string>> found;
        for (const MapMarker& marker : view->GetMarkers())
            found.emplace_back(marker.kind, marker.object ? marker.object->GetName()->c_str() : "");
        return found;
    };
    using Found = std::vector<std::pair<int32_t, std::string>>;
    EXPECT_EQ(kinds(), (Found{{MapMarker::CampsiteKind, "CampRiver"}}));
    ThePlayer()->level = GuiMapView::MinTripLevel - 1;
    const Found both = kinds();
    EXPECT_EQ(both.size(), 2u);
    EXPECT_NE(std::find(both.begin(), both.end(),
                        std::pair<int32_t, std::string>{MapMarker::TriggerKind, "TripToTown"}),
              both.end());
}

} // namespace
