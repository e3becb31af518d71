// What a level coming into play asks of the online services: the offer wall for the rewards
// earned meanwhile and the store catalogue for its prices, not only after a lost graphics
// context or when a menu opens; that it starts with nothing pressed; and that the quest board has
// its offers.
#include "app/game/GS_LoadLevel.h"
#include "game/quests/Quest.h"
#include "gui/InputState.h"
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "store/IAPCatalogue.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class GameplayStartRequestsTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        TapjoyOnlineMgr::DestroyInstance();
    }
    void TearDown() override {
        TapjoyOnlineMgr::DestroyInstance();
        DemoGameTest::TearDown();
    }
    // Frames until the gameplay state is current; false when it never came.
    bool FramesToPlay() {
        for (int frames = 0; frames < MaxFrames; ++frames) {
            if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) return true;
            Frame();
        }
        return false;
    }
};

TEST_F(GameplayStartRequestsTest, ALevelComingIntoPlayAsksTheOfferWallAndTheStore) {
    game = &bed.Start();
    GameStateStack::ChangeState(new GS_Continue());
    Frame();
    ASSERT_FALSE(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()));
    const TapjoyOnlineMgr* offerWall = TapjoyOnlineMgr::PeekInstance();
    EXPECT_FALSE(offerWall && offerWall->IsCheckRequested()) << "no check before the level";
    ASSERT_NE(IAPCatalogue::GetInstance(), nullptr);
    EXPECT_FALSE(IAPCatalogue::GetInstance()->AreEntriesFilled()) << "no refresh before";

    ASSERT_TRUE(FramesToPlay());
    // Without a script host the reply never comes, so the check stays requested.
    ASSERT_NE(TapjoyOnlineMgr::PeekInstance(), nullptr);
    EXPECT_TRUE(TapjoyOnlineMgr::PeekInstance()->IsCheckRequested());
    EXPECT_TRUE(IAPCatalogue::GetInstance()->AreEntriesFilled());
    EXPECT_EQ(IAPCatalogue::GetInstance()->GetEntry(0).label, "Placeholder");
}

TEST_F(GameplayStartRequestsTest, ALevelComingIntoPlayForgetsTheKeysPressedBeforeIt) {
    game = &bed.Start();
    GameStateStack::ChangeState(new GS_Continue());
    InputState* input = InputState::GetInstance();
    ASSERT_NE(input, nullptr);
    // A key held from the last level, and one asked for while the loading screen shows.
    constexpr int32_t HeldKey = 7, RequestedKey = 9;
    input->SetKeyDown(HeldKey);
    input->Update();
    int frames = 0;
    while (!dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()) && frames++ < MaxFrames) {
        input->SetKeyDown(RequestedKey);
        Frame();
    }
    ASSERT_NE(GS_GamePlay::GetInstance(), nullptr);
    ASSERT_EQ(GS_GamePlay::GetInstance()->GetHudMode(), GS_GamePlay::HudPlaying);
    // The player's steps in play apply what is asked for.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(input->IsKeyDown(HeldKey));
    EXPECT_FALSE(input->IsKeyDown(RequestedKey));
    EXPECT_FALSE(input->WasReleased(HeldKey)) << "a forgotten key gives no release later";
}

// The quest board has its offers as soon as a level is in play, before any quest ends or the
// player levels up: a job that can be offered is offered by the time the level's first step
// runs.
TEST_F(GameplayStartRequestsTest, ALevelComingIntoPlayDrawsTheQuestBoardsOffers) {
    game = &bed.Start();
    GameStateStack::ChangeState(new GS_Continue());
    // The loader's last step: the level's objects are in, the gameplay state not yet made.
    for (int frames = 0; frames < MaxFrames; ++frames) {
        const auto* loader = dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent());
        if (loader && loader->GetStep() == GS_LoadLevel::LastStep) break;
        Frame();
    }
    const auto* loader = dynamic_cast<GS_LoadLevel*>(GameStateStack::GetCurrent());
    ASSERT_TRUE(loader && loader->GetStep() == GS_LoadLevel::LastStep);
    // A job of the level's board: available, given at a post, with its map icon.
    struct BoardJob : Quest {
        explicit BoardJob(Entity* at) {
            type = TypeOffered;
            state = StateAvailable;
            location = at;
            mapIcon = 0;
        }
    };
    Entity post;
    BoardJob job(&post);
    ASSERT_TRUE(job.IsOfferEligible());
    ASSERT_FALSE(job.offered);

    ASSERT_TRUE(FramesToPlay());
    EXPECT_TRUE(job.offered);
    EXPECT_TRUE(job.unlocked);
}

} // namespace
