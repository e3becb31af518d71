// Game::Init installs every port and hook the game gives the lower layers; Game::Shutdown takes
// each one out, so a second start finds them empty and installs them afresh.
#include "app/game/GameInventoryServices.h"
#include "app/game/GameMenuScreens.h"
#include "app/game/GameMenuServices.h"
#include "app/game/GamePopupServices.h"
#include "app/game/GameQuestMenuServices.h"
#include "app/game/GameQuestServices.h"
#include "app/game/GameResultScreenServices.h"
#include "app/game/GameScriptGameplay.h"
#include "app/game/GameTutorialServices.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "gui/GuiPageKinds.h"
#include "gui/InterfaceLevel.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/DebugDrawHelpers.h"
#include "tests/support/GameTestBed.h"
#include "world/LevelSectionReaders.h"
#include "world/WorldObjectEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each port and hook set by name, and whether the game's side is in it.
std::vector<std::pair<std::string, bool>> Installed() {
    return {
        {"world objects", WorldObjectEnvironment::Get() != nullptr},
        {"particle templates",
         LevelSectionReaders::Find(LevelSectionReaders::ParticleTemplateTag) != nullptr},
        {"debug text", GetDebugTextHooks().drawText2D != nullptr},
        {"hud page kinds", GuiPageKinds::Find(InterfaceLevel::MapViewRecord) != nullptr},
        {"quests", Quest::gameHooks.timerFor != nullptr},
        {"menus", dynamic_cast<GameMenuServices*>(&MenuServices::Get()) != nullptr},
        {"quest menus", dynamic_cast<GameQuestMenuServices*>(&QuestMenuServices::Get()) != nullptr},
        {"popups", dynamic_cast<GamePopupServices*>(&PopupServices::Get()) != nullptr},
        {"screens", dynamic_cast<GameMenuScreens*>(&GameScreens::Get()) != nullptr},
        {"result screens",
         dynamic_cast<GameResultScreenServices*>(&ResultScreenServices::Get()) != nullptr},
        {"tutorials", dynamic_cast<GameTutorialServices*>(&TutorialServices::Get()) != nullptr},
        {"player", Player::hooks.isCommonPass != nullptr},
        {"controller", PlayerController::hooks.isCinematic != nullptr},
        {"ui tracking", PlayerController::trackUiEvent != nullptr},
        {"quest services", dynamic_cast<GameQuestServices*>(&QuestServices::Get()) != nullptr},
        {"inventory services",
         dynamic_cast<GameInventoryServices*>(&InventoryServices::Get()) != nullptr},
        {"script", dynamic_cast<GameScriptGameplay*>(&ScriptGameplay::Get()) != nullptr},
        {"inventory quests", Inventory::questHooks.itemAdded != nullptr},
    };
}

void ExpectAll(bool installed) {
    for (const auto& [name, in] : Installed()) EXPECT_EQ(in, installed) << name;
}

TEST(GameHooksTest, ShutdownRemovesEveryHookAndASecondStartInstallsThemAgain) {
    ExpectAll(false);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameTestBed bed;
        bed.Start();
        ExpectAll(true);
        bed.Stop();
        ExpectAll(false);
    }
}

// The debug labels' 3D points go through the camera manager's scene camera, while there is one.
TEST(GameHooksTest, DebugLabelsProjectThroughTheCameraManagersSceneCamera) {
    GameTestBed bed;
    bed.Start();
    ASSERT_NE(GetDebugTextHooks().camera, nullptr);
    EXPECT_EQ(GetDebugTextHooks().camera(), nullptr);
    {
        CameraNode camera;
        CameraManager cameras{&camera};
        EXPECT_EQ(GetDebugTextHooks().camera(), &camera);
    }
    EXPECT_EQ(GetDebugTextHooks().camera(), nullptr);
    bed.Stop();
}

} // namespace
