// The gameplay state's screen fade, cinematic mode with its skip button and the death camera,
// over the demo level.
#include "app/game/GS_GamePlay.h"
#include "engine/core/System.h"
#include "game/ai/AICharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Damage.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/TouchManager.h"
#include "gui/menus/Popup.h"
#include "render/driver/Renderer.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <cmath>

namespace {

// The alpha is the top byte of the colour: 0x7F000000 gives 127.
constexpr uint32_t AlphaOf(uint32_t argb) {
    return argb >> 24;
}

class GameplayCinematicTest : public DemoGameplayTest {
protected:
    void TearDown() override {
        // The switch is static and SetCinematic turns it off, so a test that ends in the middle of
        // a scene would otherwise leave the AI held for the tests after it.
        AICharacter::globalAiEnabled = true;
        DemoGameplayTest::TearDown();
    }
    // A tap (down, then up in the next step) at x, y; the step after the release sees it.
    void Tap(int32_t x, int32_t y) {
        // Each push gets an Update of its own, so the press and the release fall in different
        // steps. The caller then runs UpdateCinematic, which finds the release.
        TouchManager* touches = TouchManager::GetInstance();
        touches->PushTouchDown(0, x, y);
        touches->Update();
        touches->PushTouchUp(0, x, y);
        touches->Update();
    }
    // The revive offer that the death camera's first step opens, answered no.
    void CloseReviveOffer() {
        // A failed assertion in here leaves only this helper, and the calling test goes on.
        Popup* popup = Popup::GetInstance();
        ASSERT_TRUE(popup && popup->IsVisible());
        EXPECT_EQ(popup->GetKind(), Popup::KindList);
        popup->Close();
    }
    // Steps of the death camera alone, ms at a time.
    void RunDeathCamera(int32_t ms, int32_t stepMs = Game::NominalStepMs) {
        // Only the camera and the fade move here, not the World. The time is rounded up to whole
        // steps, and since the camera goes before the fade, a fade that ends in one step is seen
        // by the camera in the next at the earliest.
        for (int32_t t = 0; t < ms; t += stepMs) {
            gameplay->UpdateDeathCamera(stepMs);
            gameplay->UpdateFade(stepMs);
        }
    }
};

TEST_F(GameplayCinematicTest, FadeAlphasRunFromTheirStartToTheirEndPicture) {
    struct Case {
        int32_t kind;
        float strength;
        uint32_t startAlpha, endAlpha;
    };
    // Strength scales the alpha, cut to a whole number: 255 * 0.5 = 127.5 gives 127.
    // FadeInFromBlack starts at full black whatever its strength and stops at the strength's
    // alpha, here from 255 to 127. A kind with no case of its own, such as 7, stays at 255.
    const Case cases[] = {
        {GS_GamePlay::FadeIn, 1.0f, 255, 0},
        {GS_GamePlay::FadeOut, 1.0f, 0, 255},
        {GS_GamePlay::FadeIn, 0.5f, 127, 0},
        {GS_GamePlay::FadeOut, 0.5f, 0, 127},
        {GS_GamePlay::FadeInFromBlack, 0.5f, 255, 127},
        {7, 1.0f, 255, 255},
    };
    gameplay->SetHudMode(GS_GamePlay::HudMenu); // holds the end picture
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " strength " << c.strength);
        gameplay->StartFade(c.kind, 1000, c.strength);
        EXPECT_EQ(AlphaOf(gameplay->FadeColour()), c.startAlpha);
        // 999 of the 1000 ms leave the fade one millisecond short; the 5 ms after that overshoot
        // the end, which must not carry the alpha past its end value.
        gameplay->UpdateFade(999);
        EXPECT_FALSE(gameplay->IsFadeFinished());
        gameplay->UpdateFade(5);
        EXPECT_TRUE(gameplay->IsFadeFinished());
        // The other kinds keep their end picture and can be measured there. A finished fade in
        // drops to FadeNone instead, so it has no end picture to check.
        if (c.kind != GS_GamePlay::FadeIn) {
            EXPECT_EQ(AlphaOf(gameplay->FadeColour()), c.endAlpha);
            // The end picture is drawn before IsFadeAtEnd is asked, as the skip of a scene waits
            // for black that has been drawn and not merely reached.
            gameplay->DrawFade();
            EXPECT_TRUE(gameplay->IsFadeAtEnd());
        } else {
            EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeNone) << "a fade in ends";
        }
    }
}

TEST_F(GameplayCinematicTest, AFadeOfNoTimeLastsOneMillisecond) {
    gameplay->StartFade(GS_GamePlay::FadeOut, 0, 1.0f);
    // A length of 0 is raised to 1 ms, so the fade still takes one step and is not finished at its
    // start.
    EXPECT_FALSE(gameplay->IsFadeFinished());
    EXPECT_EQ(gameplay->GetFadeMs(), 1);
    // Without the menu mode the finished fade out would turn into a fade in during play, and the
    // alpha below could not be read at its end.
    gameplay->SetHudMode(GS_GamePlay::HudMenu);
    gameplay->UpdateFade(1);
    EXPECT_TRUE(gameplay->IsFadeFinished());
    EXPECT_EQ(AlphaOf(gameplay->FadeColour()), 255u);
}

TEST_F(GameplayCinematicTest, AFadeOutHoldsBlackUnderAMenuAndTurnsIntoAFadeInDuringPlay) {
    gameplay->SetHudMode(GS_GamePlay::HudMenu);
    gameplay->StartFade(GS_GamePlay::FadeOut, 100, 1.0f);
    // This makes 500 ms, five times the length of the fade, so the hold is tested well past its
    // end.
    for (int i = 0; i < 10; ++i) gameplay->UpdateFade(50);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeOut) << "black while the menu is up";
    // The scene takes over the hold from the menu: the flag is up before the mode changes to play,
    // so no step runs with neither of them.
    gameplay->cinematic = true;
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    gameplay->UpdateFade(50);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeOut) << "and while a scene runs";
    gameplay->cinematic = false;
    gameplay->UpdateFade(50);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeIn);
    // The fade in gets 1500 ms of its own and does not inherit the 100 ms of the fade out. The
    // time is still whole because the step that turned the fade round takes nothing off the new
    // one.
    EXPECT_EQ(gameplay->GetFadeMs(), 1500);
    EXPECT_EQ(AlphaOf(gameplay->FadeColour()), 255u) << "the fade in starts from black";
}

TEST_F(GameplayCinematicTest, CinematicModeHoldsTheAiAndTheSkipButtonFollowsItsFlags) {
    gameplay->SetCinematic(true, true, false);
    EXPECT_TRUE(gameplay->cinematic);
    EXPECT_FALSE(AICharacter::globalAiEnabled);
    EXPECT_TRUE(gameplay->IsCinematicActive());
    EXPECT_TRUE(gameplay->resetCameraAfterCinematic);
    // The scripts may let the AI run during a scene: then the scene does not hold anyone.
    AICharacter::globalAiEnabled = true;
    EXPECT_FALSE(gameplay->IsCinematicActive());
    gameplay->SetCinematic(false, false, false);
    EXPECT_FALSE(gameplay->cinematic);
    // Ending the scene turns the AI back on.
    EXPECT_TRUE(AICharacter::globalAiEnabled);
    EXPECT_FALSE(gameplay->resetCameraAfterCinematic) << "the player camera was reset";
}

TEST_F(GameplayCinematicTest, ATapShowsTheSkipButtonWhoseReleaseFadesOutAndSkipsAtBlack) {
    GuiLevel* layout = GuiLevelManager::GetInstance()->GetLevel(GS_GamePlay::CinematicLayout);
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetRecordCount(), 4);
    gameplay->SetCinematic(true, false, true);
    EXPECT_FALSE(layout->GetVisible(0));
    EXPECT_TRUE(layout->GetVisible(1));
    // Half of words 2 and 3 of record 2, plus 1, gives a point that lies on the button: a word of
    // 200 would give 101.
    const int32_t x = layout->GetWord(2, 2) / 2 + 1;
    const int32_t y = layout->GetWord(2, 3) / 2 + 1;
    // The first tap brings the button up and the second lands on it, which would ask for the skip
    // if the scene allowed one.
    Tap(x, y);
    gameplay->UpdateCinematic(Game::NominalStepMs);
    Tap(x, y);
    gameplay->UpdateCinematic(Game::NominalStepMs);
    EXPECT_FALSE(gameplay->cinematicSkipRequested) << "an unskippable scene shows the button only";

    // The second argument decides whether the scene can be skipped, and records 0 and 1 of the
    // layout swap their visibility with it.
    gameplay->SetCinematic(true, true, true);
    EXPECT_TRUE(layout->GetVisible(0));
    EXPECT_FALSE(layout->GetVisible(1));
    // A tap anywhere shows the button and gives it its full showing time, so this one need not hit
    // it.
    Tap(1, 1);
    gameplay->UpdateCinematic(Game::NominalStepMs);
    EXPECT_EQ(gameplay->skipButtonMs, GS_GamePlay::SkipButtonShowMs);
    // Outside the button, then on it: the release counts, the press alone does not.
    Tap(100, 200);
    gameplay->UpdateCinematic(Game::NominalStepMs);
    EXPECT_FALSE(gameplay->cinematicSkipRequested);
    Tap(x, y);
    gameplay->UpdateCinematic(Game::NominalStepMs);
    ASSERT_TRUE(gameplay->cinematicSkipRequested);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeOut);
    EXPECT_EQ(gameplay->GetFadeMs(), 500);
    // No UpdateFade has run since the request, so the fade out still has its 500 ms and the
    // request must survive this step.
    gameplay->UpdateCinematic(Game::NominalStepMs);
    EXPECT_TRUE(gameplay->cinematicSkipRequested) << "the skip waits for black";
    // The order matters: the fade reaches its end, the black is drawn, and only then does the next
    // cinematic step carry out the skip and start the fade in.
    gameplay->UpdateFade(500);
    gameplay->DrawFade();
    gameplay->UpdateCinematic(Game::NominalStepMs);
    EXPECT_FALSE(gameplay->cinematicSkipRequested);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeIn);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
}

// The player's model holds its second (material) animation through a scene and lets it go on
// after; a player whose state is of the scripted kind is left as it is.
TEST_F(GameplayCinematicTest, CinematicModeHoldsTheModelsSecondPlayerUnlessTheStateIsScripted) {
    // The demo's player, in its own model and machine, on its idle state.
    AnimatedModelInstance* model = player->GetModel();
    ASSERT_NE(model, nullptr);
    // The idle state is not of the scripted kind, which the first half of this test needs for the
    // player to be held.
    ASSERT_EQ(player->SetStateByLabel(PooledString("Idle")), 1);

    // With no second player on the model yet, the one found after SetCinematic must have been made
    // by it.
    ASSERT_EQ(model->GetMaterialPlayer(), nullptr);
    gameplay->SetCinematic(true, false, false);
    AnimationPlayer* second = model->GetMaterialPlayer();
    ASSERT_NE(second, nullptr) << "made when the model had none";
    EXPECT_TRUE(second->held);
    gameplay->SetCinematic(false, false, false);
    EXPECT_FALSE(second->held);

    // The model's steps leave the held player where it is, and move it again after.
    gameplay->SetCinematic(true, false, false);
    // The time is compared across one step while held and one after the release: it first stays at
    // heldAt, then moves by exactly one step.
    const int32_t heldAt = second->elapsedTime;
    model->AdvanceTime(Game::NominalStepMs);
    EXPECT_EQ(second->elapsedTime, heldAt);
    gameplay->SetCinematic(false, false, false);
    model->AdvanceTime(Game::NominalStepMs);
    EXPECT_EQ(second->elapsedTime, heldAt + Game::NominalStepMs);

    ActorStateDef* state = player->currentState;
    ASSERT_NE(state, nullptr);
    const int16_t type = state->stateType;
    // The definition is changed in place, not in a copy, so its old type is kept and put back at
    // the end.
    state->stateType = ActorStateDef::Scripted;
    gameplay->SetCinematic(true, false, false);
    // The second player was released by the scene before, and for a scripted state this scene
    // leaves it so.
    EXPECT_FALSE(second->held);
    EXPECT_EQ(player->currentState, state);
    gameplay->SetCinematic(false, false, false);
    state->stateType = type;
}

// A scene that ends while the player rides gives the camera back to the vehicle's own, which
// follows the vehicle.
TEST_F(GameplayCinematicTest, TheEndOfASceneInTheSaddleBringsBackTheVehiclesCamera) {
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_NE(cameras, nullptr);
    Camera saddle;
    saddle.settings.cameraOffset = Vec3{0.0f, -6.0f, 3.0f};
    Vehicle horse;
    horse.camera = &saddle;
    const Vec3 at = *player->GetPosition();
    horse.SetTransform(Vec3{at.x + 1.0f, at.y, at.z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    player->Mount(&horse);
    ASSERT_TRUE(player->IsRiding());
    gameplay->SetCinematic(true, false, false);
    // The scene must first have taken the view away from the saddle camera; otherwise finding it
    // active afterwards would prove nothing.
    ASSERT_NE(cameras->GetActiveCamera(), &saddle.settings);
    gameplay->SetCinematic(false, false, false);
    EXPECT_EQ(cameras->GetActiveCamera(), &saddle.settings);
    EXPECT_EQ(saddle.settings.target1, &horse);
    // The horse and its camera are local objects. The player has to dismount and the camera stack
    // has to be emptied before they go out of scope.
    player->Dismount();
    cameras->ClearStack();
}

// A player who dies while aiming leaves aim mode and its low-health sound stops: by a blow of
// the character aimed at (already the focus, outlined), or of nothing, with nothing aimed at.
TEST_F(GameplayCinematicTest, APlayerWhoDiesWhileAimingStopsAimingAndTheWarningSound) {
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    Player stranger;
    const Vec3 at = *player->GetPosition();
    stranger.SetTransform(Vec3{at.x + 6.0f, at.y, at.z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    // The casts give both entries the one type that the list in the loop needs, since a bare
    // nullptr and a Player pointer have none in common.
    for (Entity* killer : {static_cast<Entity*>(&stranger), static_cast<Entity*>(nullptr)}) {
        SCOPED_TRACE(killer ? "the target aimed at" : "nothing");
        Frame();
        // Aiming and the warning sound are set by hand, so the frame after the blow has something
        // to end.
        controller->aiming = true;
        controller->warningSound = 3;
        gameplay->SetFocus(killer, PlayerController::AimingHighlight);
        // 5 points of health against a blow of 50 are meant to kill; the assertion on dying below
        // makes sure that they did.
        player->health = 5.0f;
        Damage blow;
        blow.Kinetic = 50.0f;
        blow.hitId = -1;
        player->OnDamage(killer, blow, nullptr);
        ASSERT_TRUE(player->dying);
        Frame();
        EXPECT_FALSE(controller->IsAiming());
        EXPECT_EQ(controller->warningSound, PlayerController::NoSound);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudDeathCamera);
        EXPECT_EQ(gameplay->killer, killer);
        // The second round needs a living player in play mode, so everything the death set up is
        // undone here: the dying state, the HUD mode, the cinematic flags and the revive offer.
        player->Revive();
        gameplay->SetHudMode(GS_GamePlay::HudPlaying);
        gameplay->SetCinematicFlags(false, false);
        if (Popup* popup = Popup::GetInstance(); popup && popup->IsVisible()) popup->Close();
    }
}

TEST_F(GameplayCinematicTest, WithoutAKillerTheDeathCameraFadesAfterItsWaitAndReloads) {
    // The player itself and nothing at all make no killer.
    for (Entity* cause : {static_cast<Entity*>(nullptr), static_cast<Entity*>(player)}) {
        // SetFocusTarget is what starts the death camera: it sets the killer, the HUD mode, the
        // cinematic flag and the death text.
        gameplay->SetFocusTarget(cause);
        EXPECT_EQ(gameplay->killer, nullptr);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudDeathCamera);
        EXPECT_TRUE(gameplay->cinematic);
        EXPECT_GE(gameplay->deathTextId, GS_GamePlay::DeathMessageFirstText);
        EXPECT_LE(gameplay->deathTextId, GS_GamePlay::DeathMessageLastText);
        // No blow was struck in this test, so the player is marked as dying by hand.
        player->dying = true;
        RunDeathCamera(Game::NominalStepMs);
        EXPECT_EQ(gameplay->deathPhase, 1);
        CloseReviveOffer();
        // The offer had to be closed first, as an open one keeps the camera in phase 1 however
        // long it waits. The first step and these 2900 ms stay below the wait of 3000 ms, and the
        // next 200 ms go past it.
        RunDeathCamera(2900);
        EXPECT_EQ(gameplay->deathPhase, 1) << "the wait is 3000 ms";
        RunDeathCamera(200);
        EXPECT_EQ(gameplay->deathPhase, 3) << "no killer to turn to";
        EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeOut);
        // Without a killer phase 2 is left out: the phases run 1, 3, 4, and phase 4 comes once the
        // fade out is over.
        RunDeathCamera(1500);
        EXPECT_EQ(gameplay->deathPhase, 4);
        // Phase 4 needs one more step to end the scene and give the game back to play.
        gameplay->UpdateDeathCamera(Game::NominalStepMs);
        EXPECT_FALSE(gameplay->cinematic);
        EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
        player->dying = false;
    }
}

// The quest running when the fade ends decides: its failure replaces the reload. A linked
// quest that never started changes nothing.
TEST_F(GameplayCinematicTest, ADeathDuringAQuestStopsTheQuestInsteadOfReloading) {
    QuestLinker linker;
    Quest quest;
    quest.linker = &linker;
    // Jumps straight to the fade of the death scene. The fade lasts 1 ms and is finished by hand,
    // so the single camera step after it already finds it ended and picks up the running quest in
    // questAtDeath. What follows from that comes with the next camera step, which each half of the
    // test runs itself.
    auto throughTheFade = [&] {
        gameplay->SetFocusTarget(nullptr);
        gameplay->deathPhase = 3;
        gameplay->StartFade(GS_GamePlay::FadeOut, 1, 1.0f);
        gameplay->UpdateFade(1);
        gameplay->UpdateDeathCamera(Game::NominalStepMs);
    };

    Quest::runningMainQuest = &quest;
    throughTheFade();
    EXPECT_EQ(gameplay->questAtDeath, &quest);
    gameplay->UpdateDeathCamera(Game::NominalStepMs);
    EXPECT_EQ(gameplay->questPanelLinker, &linker) << "the quest is stopped";
    EXPECT_TRUE(gameplay->worldFrozen);
    EXPECT_EQ(gameplay->questAtDeath, nullptr);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudDeathCamera) << "no reload";
    // The static pointer leads to a local quest and must not outlive it. The panel and the frozen
    // world are put back as well, so the second half can show that it leaves them untouched.
    Quest::runningMainQuest = nullptr;
    gameplay->questPanelLinker = nullptr;
    gameplay->worldFrozen = false;

    // Only a link, and no quest running: the save is reloaded and play goes on.
    gameplay->linkedQuestLinker = &linker;
    throughTheFade();
    EXPECT_EQ(gameplay->questAtDeath, nullptr);
    gameplay->UpdateDeathCamera(Game::NominalStepMs);
    EXPECT_EQ(gameplay->questPanelLinker, nullptr);
    EXPECT_FALSE(gameplay->worldFrozen);
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying) << "the save is reloaded";
    gameplay->linkedQuestLinker = nullptr;
}

TEST_F(GameplayCinematicTest, SkippingTheDeathCameraEndsTheCinematicButNotALateFade) {
    gameplay->SetFocusTarget(nullptr);
    // Skipping moves the camera to phase 1 and ends the scene at once, but it still brings up the
    // revive offer, which has to be closed.
    gameplay->SkipDeathCamera();
    EXPECT_EQ(gameplay->deathPhase, 1);
    EXPECT_FALSE(gameplay->cinematic);
    CloseReviveOffer();
    // The phase and the flags are set by hand to put the camera in its fade, where a skip must
    // leave the scene alone.
    gameplay->deathPhase = 3;
    gameplay->SetCinematicFlags(true, true);
    gameplay->SkipDeathCamera();
    EXPECT_TRUE(gameplay->cinematic) << "past the turn there is nothing to skip";
}

TEST_F(GameplayCinematicTest, WithAKillerTheDeathCameraTurnsToItBeforeTheFade) {
    Player stranger;
    const Vec3 at = *player->GetPosition();
    stranger.SetTransform(Vec3{at.x + 6.0f, at.y, at.z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    gameplay->SetFocusTarget(&stranger);
    ASSERT_EQ(gameplay->killer, &stranger);
    EXPECT_EQ(gameplay->GetFocusTarget(), &stranger);
    player->dying = true;
    RunDeathCamera(Game::NominalStepMs);
    CloseReviveOffer();
    // 3100 ms cover the wait of 3000 ms on the body. With a killer the next phase is the turn, 2,
    // and not the fade.
    RunDeathCamera(3100);
    ASSERT_EQ(gameplay->deathPhase, 2);
    // At most one turn of the orbit to reach the killer, then 3000 ms on it.
    RunDeathCamera(8000 + 3000);
    EXPECT_EQ(gameplay->deathPhase, 3);
    EXPECT_EQ(gameplay->GetFadeKind(), GS_GamePlay::FadeOut);
    // 1500 ms are enough for the fade out, after which the killer pointer is dropped.
    RunDeathCamera(1500);
    EXPECT_EQ(gameplay->deathPhase, 4);
    EXPECT_EQ(gameplay->killer, nullptr) << "the killer is let go";
    player->dying = false;
}

TEST_F(GameplayCinematicTest, AKillerOnThePlayersSpotGivesNoDirectionAndTheCameraStillEnds) {
    Player stranger;
    // At the same position the vector from the body to the killer has no length, so there is no
    // angle for the camera to turn to.
    stranger.SetTransform(*player->GetPosition(), Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    gameplay->SetFocusTarget(&stranger);
    player->dying = true;
    RunDeathCamera(Game::NominalStepMs);
    CloseReviveOffer();
    // The sum is the longest way through all phases: 3100 ms of wait, 8000 of turning, 3000 on the
    // killer and 1500 of fade, 15600 ms together. A camera still searching for its angle would not
    // be in phase 4 by then.
    RunDeathCamera(3100 + 8000 + 3000 + 1500);
    EXPECT_EQ(gameplay->deathPhase, 4);
    player->dying = false;
}

TEST_F(GameplayCinematicTest, TheReviveOfferHoldsTheDeathCameraOnTheBodyUntilItCloses) {
    gameplay->SetFocusTarget(nullptr);
    player->dying = true;
    RunDeathCamera(Game::NominalStepMs);
    Popup* popup = Popup::GetInstance();
    ASSERT_TRUE(popup && popup->IsVisible());
    EXPECT_EQ(popup->GetKind(), Popup::KindList);
    // 6000 ms is twice the wait, so it is the open offer and not the timer that holds phase 1.
    RunDeathCamera(6000);
    EXPECT_EQ(gameplay->deathPhase, 1) << "the offer is still open";
    popup->Close();
    // The wait is long over when the offer closes, so a single step is enough to go on to the
    // fade.
    RunDeathCamera(Game::NominalStepMs);
    EXPECT_EQ(gameplay->deathPhase, 3);
    player->dying = false;
}

// While the revive offer holds the game, its steps keep the death scene going: the camera
// turns round the body and the wait runs down to the death pose.
TEST_F(GameplayCinematicTest, TheDeathSceneGoesOnBehindTheReviveOffer) {
    gameplay->SetFocusTarget(nullptr);
    player->dying = true;
    // Whole frames are run here instead of RunDeathCamera, because the point is that the game
    // itself keeps stepping the death scene while the popup is up.
    Frame();
    Popup* popup = Popup::GetInstance();
    ASSERT_TRUE(popup && popup->IsVisible());
    ASSERT_EQ(popup->GetKind(), Popup::KindList);
    const float angle = gameplay->orbitAngle;
    // The angle and the timer are read after the frame that opened the offer, so the ten frames
    // that follow must take exactly ten nominal steps off the timer.
    const int32_t wait = gameplay->deathTimerMs;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(gameplay->orbitAngle, angle);
    EXPECT_EQ(gameplay->deathTimerMs, wait - 10 * Game::NominalStepMs);
    EXPECT_EQ(gameplay->deathPhase, 1) << "the offer is still open";
    EXPECT_TRUE(popup->IsVisible());
    popup->Close();
    player->dying = false;
}

TEST_F(GameplayCinematicTest, ADepartingObjectLeavesTheMarksTheFocusAndTheKiller) {
    // The object is made on the heap because DestroyNow disposes of it; the test does not use the
    // pointer after that call.
    auto* stranger = new Player();
    gameplay->SetFocusTarget(stranger);
    // The object is now held in three places, as killer, as focus target and in a marker, and its
    // departure has to clear each of them.
    gameplay->GetMarkers()[2] = {stranger, 139};
    ASSERT_EQ(gameplay->killer, stranger);
    World::GetInstance()->DestroyNow(stranger);
    EXPECT_EQ(gameplay->killer, nullptr);
    EXPECT_EQ(gameplay->GetFocusTarget(), nullptr);
    EXPECT_EQ(gameplay->GetMarkers()[2].entity, nullptr);
    gameplay->SetHudMode(GS_GamePlay::HudPlaying);
    Frame(); // nothing reaches the departed object
}

TEST_F(GameplayCinematicTest, AWallBetweenTheBodyAndTheEyeBringsTheEyeInButNotOntoTheBody) {
    // A death camera four units behind and two above the body, looking at a point one up; a
    // wall stands just behind the look point.
    Camera dying;
    dying.settings.cameraOffset = Vec3{0.0f, -4.0f, 2.0f};
    dying.settings.focusOffset = Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 at = *player->GetPosition();
    const Vec3 look{at.x, at.y, at.z + 1.0f};
    // Seen from the look point the eye is 4 units back and 2 - 1 = 1 up, so its line is sqrt(17) =
    // 4.123 long, or 1.031 for each unit back. A wall 1.5 back is hit at 1.546, and less 0.3 the
    // eye stands at 1.246. A wall 0.05 back is hit at 0.052; less 0.3 that would be negative, so
    // the minimum of 0.1 holds.
    struct Case {
        float wallGap;     // from the look point toward the eye
        float eyeDistance; // the hit less 0.3, at least 0.1
    } cases[] = {{1.5f, 1.5f * std::sqrt(17.0f) / 4.0f - 0.3f}, {0.05f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallGap);
        // The wall is 0.1 thick and its centre lies 0.05 beyond the gap, so its near face stands
        // exactly at the gap. It is 20 wide and high, so the line to the eye cannot pass beside
        // it.
        CollisionBody wall(CollisionBody::KindBox, 0x1, Vec3{at.x, at.y - c.wallGap - 0.05f, at.z},
                           Quat{}, Vec3{20.0f, 0.1f, 20.0f});
        wall.owner = nullptr;
        CollisionWorld::GetInstance()->AddObject(&wall);
        // The wall has to be in the tree before the camera's step looks for obstacles.
        CollisionWorld::GetInstance()->RebuildTree();
        gameplay->SetFocusTarget(nullptr);
        // The death camera is replaced after SetFocusTarget has started the scene and before the
        // first step that places the eye.
        gameplay->dyingCamera = &dying;
        gameplay->UpdateDeathCamera(Game::NominalStepMs);
        const Vec3 eye = gameplay->deathCameraController.GetTargetPosition();
        const float dx = eye.x - look.x, dy = eye.y - look.y, dz = eye.z - look.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.eyeDistance, 0.02f);
        // Wall and camera are local objects, so the collision world and the gameplay state let go
        // of them here. This also keeps the first wall out of the second case.
        CollisionWorld::GetInstance()->RemoveObject(&wall);
        gameplay->dyingCamera = nullptr;
    }
}

} // namespace
