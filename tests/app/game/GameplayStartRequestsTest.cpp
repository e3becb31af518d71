// What a level coming into play asks of the online services: the offer wall for the rewards
// earned meanwhile and the store catalogue for its prices, not only after a lost graphics
// context or when a menu opens.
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

} // namespace
