// The demo's walk over the built first level, driven by Game frames: touches on the on-foot HUD's
// look zone turn the view and keep it turned, and the pad's zone runs the player to the sheriff's
// doorstep, where "Meet the sheriff" is done; a second start finds the step done in the saves.
// With a keyboard reported the action key mounts the horse, taps on the stick raise its gait and
// the held stick rides it away; the dismount key gets the rider off and its end puts the rider's
// shadow back; a rider whose level is loaded again, in place or by a new start, is on foot. After
// the start script's scene, the wall before the office's front offers cover and its prompt holds
// play with its button on show; a tap on the action button takes cover: the player glides onto
// the cover pose with the entry's animation under the cover camera, stays there in cover, and a
// second tap leaves it again, with its sound, under the play camera. A tap on the prompt's own
// button lets play go on without the cover.
#include "app/android/GlueState.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/QuestStep.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/TutorialMenu.h"
#include "scene/models/ModelInstance.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float HalfPi = 1.5707964f;
// Points of the on-foot layout's zones, in HUD units (480 x 320): the pad's centre in the lower
// left, a point of the look zone in the right half.
constexpr float PadX = 150.0f, PadY = 280.0f;
constexpr float LookX = 360.0f, LookY = 100.0f;
// Beyond the pad's walk radius: the player runs.
constexpr float RunReach = 40.0f;
// The action button's point, right of the pad.
constexpr float ActionX = 280.0f, ActionY = 285.0f;
constexpr int PadPointer = 0, LookPointer = 1;
// The start script's skipped scene ends within these frames.
constexpr int SceneFrames = 200;
// The office's doorstep.
constexpr float DoorX = -29.0f, DoorY = 23.0f;
constexpr int MaxRunFrames = 600;
// The saddled horse, and the host's action and dismount keys.
constexpr float HorseX = 3.0f, HorseY = 4.0f;
constexpr int ActionKey = 304, DismountKey = 305;
// The riding HUD's dismount button (its zone gives key 7), in HUD units.
constexpr int DismountButtonX = 450, DismountButtonY = 140;
// Under two units before the office's front wall (its face at y 24.9), west of its door, before the
// cover along it.
constexpr float BeforeWallX = -31.0f, BeforeWallY = 23.2f;
// South of the cover, from where a run north meets the wall; a run ends this near its point. The
// player facing the wall has this share of its facing toward it.
constexpr float SouthOfCoverY = 19.0f;
constexpr float Arrived = 0.6f;
constexpr float FacingTheWall = 0.97f;
// The cover's prompt and its button's record, whose box is 115 to 365 by 60 to 105 in HUD units.
constexpr int32_t CoverPrompt = 20, CoverPromptButtonRecord = 150;
constexpr int CoverPromptButtonX = 240, CoverPromptButtonY = 82;
constexpr const char* CoverPromptText = "Tap COVER to take cover";
constexpr const char* StandingCoverExitSound = "sfx_foley_stand_cover_exit";

float CameraYaw() {
    return PlayerController::GetInstance()->cameraManager->angleZ;
}

// The pad's deflection that runs the player toward the point, for the camera's yaw now (the pad
// steers relative to the view), as a thumb gives it: from where the touch's centre is now, which
// follows a pull beyond the pad's drag radius.
void AimPadAt(const Vec3& from, float x, float y) {
    TouchManager* touches = TouchManager::GetInstance();
    // A screen that came up (a tutorial's) took the thumb off the pad: it goes down again.
    const TouchManager::Slot* touch = touches->FindOrAllocSlot(PadPointer, false);
    if (!touch) {
        touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
        return;
    }
    const float heading = std::atan2(x - from.x, -(y - from.y));
    const float angle = heading - CameraYaw() + HalfPi;
    touches->PushTouchMove(PadPointer, int(std::lround(touch->downX + RunReach * std::cos(angle))),
                           int(std::lround(touch->downY - RunReach * std::sin(angle))));
}

float DistanceTo(const Vec3& from, float x, float y) {
    return std::hypot(x - from.x, y - from.y);
}

class GameDemoWalkTest : public DemoGameplayTest {
protected:
    // A touch on the pad, held toward the point (aimed again as the player goes) until the
    // player is there, and lifted.
    void RunPadTo(float x, float y) {
        TouchManager* touches = TouchManager::GetInstance();
        touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
        Frame();
        for (int frames = 0;
             frames < MaxRunFrames && DistanceTo(player->GetNodePosition(), x, y) > Arrived;
             ++frames) {
            AimPadAt(player->GetNodePosition(), x, y);
            Frame();
        }
        touches->PushTouchUp(PadPointer, int(PadX), int(PadY));
    }
    // A tap on the on-foot HUD's action button (its zone gives key 7).
    void TapActionButton() { Tap(int(ActionX), int(ActionY)); }
    // The pad runs the player to the saddled horse and the action key, with a keyboard
    // reported, mounts it.
    void MountTheHorse() {
        TouchManager* touches = TouchManager::GetInstance();
        ASSERT_NE(touches, nullptr);
        for (int i = 0; i < 30; ++i) Frame();
        touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
        Frame();
        for (int frames = 0;
             frames < MaxRunFrames && DistanceTo(player->GetNodePosition(), HorseX, HorseY) > 2.0f;
             ++frames) {
            AimPadAt(player->GetNodePosition(), HorseX, HorseY);
            Frame();
        }
        touches->PushTouchUp(PadPointer, int(PadX), int(PadY));
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_LE(DistanceTo(player->GetNodePosition(), HorseX, HorseY), 2.5f);

        glueKeyboardEnabled.store(1);
        game->OnKeyDown(ActionKey);
        Frame();
        game->OnKeyUp(ActionKey);
        for (int i = 0; i < 60; ++i) Frame();
        ASSERT_TRUE(player->IsRiding()) << "the action key mounts the nearby horse";
    }
    // After the start script's scene, the pad runs the player south of the cover and then
    // north to the office's front wall, which he then faces and which offers the cover.
    void WalkToTheCover() {
        // The start script's scene would end a cover it found: it is passed first, as the walk
        // run does.
        PassTheStartScene();
        for (int i = 0; i < SceneFrames && gameplay->cinematic; ++i) Frame();
        ASSERT_FALSE(gameplay->cinematic);
        // A touch keeps the heading it set out on: one run to a point south of the cover, then
        // a fresh touch north to the wall.
        for (const auto& [x, y] :
             {std::pair{BeforeWallX, SouthOfCoverY}, {BeforeWallX, BeforeWallY}}) {
            RunPadTo(x, y);
            for (int i = 0; i < 15; ++i) Frame();
        }
        ASSERT_LE(DistanceTo(player->GetNodePosition(), BeforeWallX, BeforeWallY), 1.0f);
        EXPECT_GT(player->facingDir.y, FacingTheWall) << "the player faces the wall";
        ASSERT_NE(player->coverHint, nullptr) << "the wall ahead is offered as cover";
    }
    static const GuiButton* CoverPromptButton() {
        const TutorialMenu* prompt = InterfaceManager::GetInstance()->Find<TutorialMenu>();
        if (!prompt) return nullptr;
        return dynamic_cast<const GuiButton*>(
            prompt->GetPage()->GetElement(CoverPromptButtonRecord));
    }
    static CameraSettings* ActiveCamera() {
        return PlayerController::GetInstance()->cameraManager->GetActiveCamera();
    }
};

QuestStep* MeetTheSheriff() {
    return dynamic_cast<QuestStep*>(
        World::GetInstance()->entities.FindByName(PooledString("MeetTheSheriff")));
}

TEST_F(GameDemoWalkTest, TheLookTurnsTheViewAndThePadRunsThePlayerToTheSheriffsDoor) {
    TouchManager* touches = TouchManager::GetInstance();
    ASSERT_NE(touches, nullptr);
    ASSERT_NE(PlayerController::GetInstance(), nullptr);
    ASSERT_NE(PlayerController::GetInstance()->cameraManager, nullptr);
    QuestStep* step = MeetTheSheriff();
    ASSERT_NE(step, nullptr);
    const auto experience = player->experience;

    // A drag to the left on the look zone turns the view left from where it looked, by the
    // turns of its steps, and the view stays turned once the thumb is lifted.
    for (int i = 0; i < 30; ++i) Frame();
    const float yaw = CameraYaw();
    touches->PushTouchDown(LookPointer, int(LookX), int(LookY));
    Frame();
    for (int i = 1; i <= 12; ++i) {
        touches->PushTouchMove(LookPointer, int(LookX) - 5 * i, int(LookY));
        Frame();
    }
    for (int i = 0; i < 10; ++i) Frame();
    touches->PushTouchUp(LookPointer, int(LookX) - 60, int(LookY));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(CameraYaw() - yaw, 0.15f) << "a drag of 60 units turns the view by more than a step";
    EXPECT_LT(CameraYaw() - yaw, 0.5f) << "the turn starts from the view's own rotation";

    // The pad held toward the doorstep, aimed again as the player goes.
    const Vec3 start = player->GetNodePosition();
    touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
    Frame();
    int frames = 0;
    for (; frames < MaxRunFrames && step->state != QuestStep::StateDone; ++frames) {
        if (frames % 5 == 0) AimPadAt(player->GetNodePosition(), DoorX, DoorY);
        Frame();
    }
    touches->PushTouchUp(PadPointer, int(PadX), int(PadY));
    Frame();
    const Vec3 end = player->GetNodePosition();
    EXPECT_GT(std::hypot(end.x - start.x, end.y - start.y), 30.0f) << "the pad moves the player";
    ASSERT_EQ(step->state, QuestStep::StateDone)
        << "after " << frames << " frames the player is at (" << end.x << ", " << end.y << ")";
    EXPECT_GT(player->experience, experience) << "the report pays the step's experience";
    for (int i = 0; i < 10; ++i) Frame();

    // A second start on the saves finds the step done.
    Restart();
    ASSERT_GT(RunToPlay(), 0);
    step = MeetTheSheriff();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->state, QuestStep::StateDone);
}

TEST_F(GameDemoWalkTest, TheActionKeyMountsTheHorseThatTheStickRidesAndTheDismountKeyEnds) {
    TouchManager* touches = TouchManager::GetInstance();
    MountTheHorse();
    if (HasFatalFailure()) return;
    const Vec3 mounted = *player->ridden->GetPosition();

    // Two taps raise the gait, then the held stick rides on.
    for (int tap = 0; tap < 2; ++tap) {
        touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
        Frame();
        touches->PushTouchUp(PadPointer, int(PadX), int(PadY));
        Frame();
    }
    touches->PushTouchDown(PadPointer, int(PadX), int(PadY));
    Frame();
    touches->PushTouchMove(PadPointer, int(PadX), int(PadY - RunReach));
    for (int i = 0; i < 100; ++i) Frame();
    touches->PushTouchUp(PadPointer, int(PadX), int(PadY - RunReach));
    for (int i = 0; i < 50; ++i) Frame();
    const Vec3 rode = *player->ridden->GetPosition();
    EXPECT_GT(std::hypot(rode.x - mounted.x, rode.y - mounted.y), 5.0f)
        << "the horse's gaits move it under the rider";

    game->OnKeyDown(DismountKey);
    Frame();
    game->OnKeyUp(DismountKey);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(player->IsRiding()) << "the dismount key gets the rider off";
    // The get-off's end completes it: the rider's shadow is back on the ground.
    ASSERT_NE(player->shadowModel, nullptr);
    EXPECT_TRUE(player->shadowModel->visible) << "the shadow shows again on foot";
    EXPECT_EQ(player->mountDummy, nullptr);
    glueKeyboardEnabled.store(0);
}

TEST_F(GameDemoWalkTest, ATapOnTheRidingHudsDismountButtonGetsTheRiderOff) {
    MountTheHorse();
    if (HasFatalFailure()) return;
    glueKeyboardEnabled.store(0);
    // The look zone lies under the button: a tap beside it turns the view and leaves him seated.
    Tap(DismountButtonX - 100, DismountButtonY + 100);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(player->IsRiding()) << "a tap on the look zone beside the button";
    Tap(DismountButtonX, DismountButtonY);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(player->IsRiding()) << "the dismount button's tap gets the rider off";
    EXPECT_EQ(player->mountDummy, nullptr);
}

TEST_F(GameDemoWalkTest, TheCoverEntryGlidesThePlayerOntoThePoseWhereItStaysUntilItLeaves) {
    WalkToTheCover();
    if (HasFatalFailure()) return;
    // The offer brings up the cover's prompt, which holds play with its button and text on show.
    ASSERT_TRUE(gameplay->IsTutorialHoldingPlay());
    EXPECT_EQ(gameplay->tutorialPage, CoverPrompt);
    const GuiButton* button = CoverPromptButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(DrawnInNextFrame(CoverPromptText)) << "the prompt's button shows its text";
    CameraSettings* playCamera = ActiveCamera();
    CameraSettings* coverCamera = Camera::SettingsOf(Named("CoverCamera"));
    ASSERT_NE(coverCamera, nullptr);
    ASSERT_NE(playCamera, coverCamera);

    // A tap on the action button, which offers the cover, takes it, under the cover camera.
    TapActionButton();
    ASSERT_EQ(player->GetMoveMode(), Actor::ModeCover);
    ASSERT_TRUE(player->enteringCover);
    EXPECT_FALSE(gameplay->IsTutorialHoldingPlay()) << "the action button answers the prompt";
    EXPECT_EQ(ActiveCamera(), coverCamera) << "the wall is a high cover";
    EXPECT_EQ(coverCamera->target1, dynamic_cast<CameraTarget*>(player));
    const Vec3 from = player->preCoverPosition, to = player->coverPosition;
    const float way = std::hypot(to.x - from.x, to.y - from.y);
    ASSERT_GT(way, 0.8f) << "the cover pose is at the wall, away from the player";

    // The entry's frames carry the player from where it stood onto the pose, never back.
    float last = way;
    int between = 0, frames = 0;
    for (; frames < 60 && player->enteringCover; ++frames) {
        Frame();
        const float left = DistanceTo(player->GetNodePosition(), to.x, to.y);
        EXPECT_LE(left, last + 1e-3f) << "frame " << frames;
        if (left > 0.1f * way && left < 0.9f * way) ++between;
        last = left;
    }
    EXPECT_FALSE(player->enteringCover) << "the entry ends with its animation";
    EXPECT_GE(between, 3) << "the player glides over several frames";
    EXPECT_LT(DistanceTo(player->GetNodePosition(), to.x, to.y), 0.05f);

    // In cover the player stays on the pose.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(player->GetMoveMode(), Actor::ModeCover);
    EXPECT_LT(DistanceTo(player->GetNodePosition(), to.x, to.y), 0.05f) << "idle in cover";

    EXPECT_EQ(ActiveCamera(), coverCamera);

    // A second tap, which now offers to leave, leaves, with the standing exit's sound, which
    // the sound pack holds, and under the play camera again.
    PlayedSounds played(*SoundManager::GetInstance());
    TapActionButton();
    for (int i = 0; i < 60 && player->GetMoveMode() == Actor::ModeCover; ++i) Frame();
    EXPECT_NE(player->GetMoveMode(), Actor::ModeCover) << "the exit leaves cover";
    EXPECT_EQ(ActiveCamera(), playCamera);
    const auto& labels = played.Labels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), StandingCoverExitSound), labels.end());
    EXPECT_FALSE(SoundManager::GetInstance()
                     ->GetSoundData(PooledString(StandingCoverExitSound))
                     .IsInvalid());
}

TEST_F(GameDemoWalkTest, ATapOnTheCoverPromptsButtonLetsPlayGoOnWithoutTheCover) {
    WalkToTheCover();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(gameplay->IsTutorialHoldingPlay());
    ASSERT_EQ(gameplay->tutorialPage, CoverPrompt);
    CameraSettings* playCamera = ActiveCamera();

    Tap(CoverPromptButtonX, CoverPromptButtonY);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(gameplay->IsTutorialHoldingPlay());
    EXPECT_NE(player->GetMoveMode(), Actor::ModeCover);
    EXPECT_EQ(ActiveCamera(), playCamera);
    EXPECT_TRUE(WorldRunsInAStep());
    // The prompt was shown once: the cover still offered, it does not hold play again.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(gameplay->IsTutorialHoldingPlay());
}

// A load of the level's saves while the player rides: in place (as the death's continue reloads
// them) or by a new start of the game.
struct RiderLoad {
    const char* name;
    bool restart;
};
constexpr RiderLoad RiderLoads[] = {{"InPlace", false}, {"AfterARestart", true}};

class GameDemoRiderLoadTest : public GameDemoWalkTest,
                              public ::testing::WithParamInterface<RiderLoad> {};

TEST_P(GameDemoRiderLoadTest, ALevelLoadSetsARiderBackOnFoot) {
    MountTheHorse();
    if (HasFatalFailure()) return;
    const Vec3 saved = player->GetNodePosition();
    game->SaveProgress(false);
    glueKeyboardEnabled.store(0);

    if (GetParam().restart) {
        Restart();
        ASSERT_GT(RunToPlay(), 0);
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
    } else {
        game->ReloadProgress();
    }
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(player->IsRiding());
    EXPECT_EQ(player->ridden, nullptr);
    EXPECT_FALSE(PlayerController::GetInstance()->IsRiding()) << "the on-foot controls";
    EXPECT_LT(DistanceTo(player->GetNodePosition(), saved.x, saved.y), 2.5f)
        << "on foot where the save left the rider";
    EXPECT_TRUE(WorldRunsInAStep());
}

INSTANTIATE_TEST_SUITE_P(Loads, GameDemoRiderLoadTest, ::testing::ValuesIn(RiderLoads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
