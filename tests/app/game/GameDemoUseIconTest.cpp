// The mount icon over the saddled horse on the demo's first level, driven by Game frames and drawn
// by the engine's renderer on Mesa: after the level's start script has shown its title, its
// greeting dialog, its skippable scene, the strongbox's lock puzzle and the pad prompt, the icon
// shows its picture over the horse and a tap on it mounts the horse.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/LockPuzzleMenu.h"
#include "gui/menus/TutorialMenu.h"
#include "tests/app/game/DemoDrawnTest.h"

#include <cmath>
#include <vector>

namespace {

constexpr float HalfPi = 1.5707964f;
// Touches are in HUD units (480 x 320), half the frame's pixels: the pad's centre in the lower
// left and how far a push reaches for a run.
constexpr float PadX = 150.0f, PadY = 280.0f, RunReach = 40.0f;
constexpr int PadPointer = 0;
// The start script's later taps as the walk run makes them: the lock puzzle's back button and the
// pad prompt's text.
constexpr int LockBackX = 80, LockBackY = 283;
constexpr int PromptX = 240, PromptY = 83;
constexpr float HorseX = 3.0f, HorseY = 4.0f;
constexpr int MaxRunFrames = 600;
// The lock puzzle comes half a minute after the scene.
constexpr int MaxLockFrames = 1200;
// The pad prompt follows the lock by two seconds.
constexpr int PromptFrames = 100;
constexpr int MountIcon = 12;
// Pixels of the icon's cream letter within this many pixels of its centre.
constexpr int IconRadius = 24;

class GameDemoUseIconTest : public DemoDrawnTest {
protected:
    static int TopMenu() { return InterfaceManager::GetInstance()->GetTopMenuId(); }
    // Frames until the menu is on top; false when the frames run out.
    bool FramesUntilMenu(int id, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (TopMenu() == id) return true;
            Frame();
        }
        return false;
    }
    // The pad held toward the point, aimed again as the player goes, until the player is there.
    void RunTo(Player& player, float x, float y) {
        TouchManager* touches = TouchManager::GetInstance();
        touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
        Frame();
        for (int i = 0; i < MaxRunFrames; ++i) {
            const Vec3 at = player.GetNodePosition();
            if (std::hypot(x - at.x, y - at.y) <= 2.0f) break;
            const float yaw = PlayerController::GetInstance()->cameraManager->angleZ;
            const float angle = std::atan2(x - at.x, -(y - at.y)) - yaw + HalfPi;
            touches->PushTouchMove(PadPointer, int(PadX + RunReach * std::cos(angle)),
                                   int(PadY - RunReach * std::sin(angle)));
            Frame();
        }
        touches->PushTouchUp(PadPointer, int(PadX), int(PadY));
        Frame();
    }
    // Pixels of the icon's cream letter about the icon at (x, y) in HUD units.
    static int CreamPixelsAt(const std::vector<uint8_t>& frame, float x, float y) {
        const int cx = int(2.0f * x), cy = Height - 1 - int(2.0f * y);
        int count = 0;
        for (int py = cy - IconRadius; py <= cy + IconRadius; ++py)
            for (int px = cx - IconRadius; px <= cx + IconRadius; ++px) {
                if (px < 0 || py < 0 || px >= Width || py >= Height) continue;
                const uint8_t* p = &frame[(size_t(py) * Width + size_t(px)) * 4];
                count += p[0] > 235 && p[1] > 225 && p[2] > 190 ? 1 : 0;
            }
        return count;
    }
};

TEST_F(GameDemoUseIconTest, AfterTheStartScriptsMenusATapOnTheMountIconMountsTheHorse) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_TRUE(StartDrawnPlay());
    auto* player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
    ASSERT_NE(player, nullptr);

    PassTheStartScene();
    // The lock puzzle given up by its back button, the pad prompt (when the game shows it)
    // tapped away.
    ASSERT_TRUE(FramesUntilMenu(LockPuzzleMenu::Id, MaxLockFrames));
    Tap(LockBackX, LockBackY);
    if (FramesUntilMenu(TutorialMenu::Id, PromptFrames)) Tap(PromptX, PromptY);
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_NE(TopMenu(), TutorialMenu::Id);
    ASSERT_NE(TopMenu(), LockPuzzleMenu::Id);

    RunTo(*player, HorseX, HorseY);
    PlayerController* controller = PlayerController::GetInstance();
    for (int i = 0; i < 60 && controller->interactIcon != MountIcon; ++i) Frame();
    ASSERT_EQ(controller->interactIcon, MountIcon) << "the mount icon over the nearby horse";
    const float x = controller->interactIconPos[0], y = controller->interactIconPos[1];
    EXPECT_GT(CreamPixelsAt(ReadFrame(), x, y), 20) << "the icon's picture is drawn where it is";

    Tap(int(x), int(y));
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(player->IsRiding()) << "the tap on the icon mounts the horse";
}

} // namespace
