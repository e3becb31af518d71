// The offer wall asks for waiting rewards whenever a level comes into play, not only after a
// lost graphics context.
#include "online/offerwall/TapjoyOnlineMgr.h"
#include "tests/app/game/DemoGameTest.h"

namespace {

class GameOfferWallCheckTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        TapjoyOnlineMgr::DestroyInstance();
    }
    void TearDown() override {
        TapjoyOnlineMgr::DestroyInstance();
        DemoGameTest::TearDown();
    }
};

TEST_F(GameOfferWallCheckTest, ALevelComingIntoPlayAsksTheOfferWallForRewards) {
    game = &bed.Start();
    GameStateStack::ChangeState(new GS_Continue());
    Frame();
    ASSERT_FALSE(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()));
    const TapjoyOnlineMgr* offerWall = TapjoyOnlineMgr::PeekInstance();
    EXPECT_FALSE(offerWall && offerWall->IsCheckRequested()) << "no check before the level";

    for (int frames = 0; frames < MaxFrames; ++frames) {
        if (dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) break;
        Frame();
    }
    ASSERT_TRUE(dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent()));
    // Without a script host the reply never comes, so the check stays requested.
    ASSERT_NE(TapjoyOnlineMgr::PeekInstance(), nullptr);
    EXPECT_TRUE(TapjoyOnlineMgr::PeekInstance()->IsCheckRequested());
}

} // namespace
