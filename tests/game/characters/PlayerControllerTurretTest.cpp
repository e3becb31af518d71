// Turret mode's HUD: the on-foot layout holds the stick's zone (key 8), the turret layout (the
// fifth) the fire zone (key 5); entering and leaving swap them and drop every touch.
#include "game/characters/PlayerController.h"
#include "game/objects/Turret.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each layout holds one zone, so finding a key's zone tells which layout is active.
constexpr int16_t PadKey = 8;
constexpr int16_t FireKey = 5;

// Builds a layout with a single 100 by 100 zone for the given key. Touch presses at (10, 10),
// inside it.
std::vector<uint8_t> ZoneLayout(int16_t key) {
    LayoutWriter writer;
    const size_t r = writer.Add(GuiLevel::TouchZoneRecord, 0, 0);
    writer.SetWord(r, GuiLevel::WidthWord, 100);
    writer.SetWord(r, GuiLevel::HeightWord, 100);
    writer.SetWord(r, GuiLevel::ZoneKeyWord, key);
    return writer.Build();
}

// Saves five small layouts to a temporary pack and loads them through the real layout manager.
// Tests then look in the touch manager to see which zones a switch left behind and whether any
// touch survived it.
class PlayerControllerTurretTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataPackWriter pack;
        pack.Add("gui_level1.level", ZoneLayout(PadKey));
        // The layouts in between only fill the numbering, so the turret's is the fifth; their key
        // of -1 matches neither key looked up here.
        for (const char* name : {"gui_level2.level", "gui_level3.level", "gui_level4.level"})
            pack.Add(name, ZoneLayout(-1));
        pack.Add("gui_level5.level", ZoneLayout(FireKey));
        ASSERT_TRUE(pack.Save(dir.File("gui")));
        ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
        // Made after the layouts are loaded, because the controller takes its HUD layout from
        // them. With HUD mode 0 the stick's zone is in place before a test starts.
        controller = std::make_unique<PlayerController>(&player);
        controller->SetHudMode(0);
    }
    void TearDown() override {
        controller.reset();
        // Frees a minimap that may have been created on the way. If there is none, deleting null
        // does nothing.
        delete Minimap::GetInstance();
    }
    // Looks for a touch in any state within 50 units of the spot Touch presses, so even one just
    // released would count.
    bool Touched() {
        return touches.FindTouchInCircle(10.0f, 10.0f, 50.0f, TouchManager::AnyState);
    }
    void Touch() {
        touches.PushTouchDown(1, 10, 10);
        touches.Update();
        ASSERT_TRUE(Touched());
    }

    TempDir dir;
    GuiLevelManager layouts;
    TouchManager touches;
    Entity player;
    std::unique_ptr<PlayerController> controller;
};

TEST_F(PlayerControllerTurretTest, EnteringSwapsToTheTurretZonesAndLeavingGivesTheOnFootOnesBack) {
    ASSERT_NE(touches.FindKeyZoneByKey(PadKey), nullptr);
    Turret gun;
    // A finger is down before each switch; without it, the check that touches are dropped would
    // pass on an empty list.
    Touch();
    controller->EnterTurret(&gun);
    EXPECT_EQ(controller->turret, &gun);
    EXPECT_EQ(controller->hudLayout, layouts.GetLevel(PlayerController::TurretLayout));
    EXPECT_EQ(touches.FindKeyZoneByKey(PadKey), nullptr);
    EXPECT_NE(touches.FindKeyZoneByKey(FireKey), nullptr);
    EXPECT_FALSE(Touched());

    Touch();
    // Set by hand so that leaving has something to clear.
    controller->aiming = true;
    controller->LeaveTurret();
    EXPECT_EQ(controller->turret, nullptr);
    EXPECT_EQ(controller->hudLayout, layouts.GetLevel(PlayerController::OnFootLayout));
    EXPECT_NE(touches.FindKeyZoneByKey(PadKey), nullptr);
    EXPECT_EQ(touches.FindKeyZoneByKey(FireKey), nullptr);
    EXPECT_FALSE(Touched());
    EXPECT_FALSE(controller->aiming);
}

} // namespace
