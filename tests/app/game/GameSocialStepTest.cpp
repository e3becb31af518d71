// A share on Facebook driven by the game's own frames: while a Facebook request is current the
// game states wait, and the host's completions carry the share through login, name and post.
#include "app/game/Game.h"
#include "app/game/GameStateStack.h"
#include "social/front/ClientSNSInterface.h"
#include "social/sharing/SNSManager.h"
#include "tests/support/GameTestBed.h"
#include "tests/support/SNSHostRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts its updates and does nothing else, so the count tells whether a frame let the game states
// run.
class CountingState : public GameState {
public:
    void Update() override { ++updates; }
    void Render() override {}
    void Enter() override {}
    void Leave() override {}
    int updates = 0;
};

class GameSocialStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = &bed.Start();
        // A front of this test's host: no configuration file, so Facebook alone.
        ClientSNSInterface::DestroyInstance();
        // The host has to be online before the front starts Facebook and the share begins.
        SNSHostRecorder::SetOnline(true);
        ASSERT_NE(ClientSNSInterface::GetInstance()->initSNS(CLIENT_SNS_FACEBOOK), 0);
        // The state is handed to the stack, and TearDown clears it there; the test keeps the plain
        // pointer only to read the count and never deletes it.
        GameStateStack::ChangeState(state = new CountingState());
        Frame();
    }
    void TearDown() override {
        GameStateStack::DestroyAll();
        ClientSNSInterface::DestroyInstance();
    }
    void Frame() {
        // Each tick gets one nominal step of time, which is why three free frames make exactly
        // three updates at the end.
        bed.clock.AdvanceMs(Game::NominalStepMs);
        game->Tick();
    }
    // Frames with the host silent: the game states must not run.
    void HeldFrames(const char* during) {
        const int before = state->updates;
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(state->updates, before) << "the states ran while " << during;
    }
    static void Complete(SNSHostCompletion::Kind kind, std::string data = {}) {
        SNSHostCompletion completion;
        completion.network = CLIENT_SNS_FACEBOOK;
        completion.kind = kind;
        completion.data = std::move(data);
        ClientSNSInterface::PostCompletion(completion);
    }

    GameTestBed bed;
    TempDir folder;
    // Takes its path from folder, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    SNSHostRecorder host{folder.Path()};
    Game* game = nullptr;
    CountingState* state = nullptr;
};

TEST_F(GameSocialStepTest, AFacebookShareHoldsTheStatesUntilThePostIsAnswered) {
    ASSERT_GT(state->updates, 0) << "an idle front lets the states run";
    SNSManager::GetInstance()->StartSharing(CLIENT_SNS_FACEBOOK, "%s rides west", "link", "title",
                                            "body", "picture");
    HeldFrames("the login dialog was open");
    // One call although three frames passed: a waiting request is not sent again.
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("login").size(), 1u);

    // Set before the completion is posted, so the frame that takes it already finds the user
    // logged in.
    SNSHostRecorder::SetLoggedIn(1);
    Complete(SNSHostCompletion::DialogDidComplete);
    HeldFrames("the name was loading");
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("getMyInfo").size(), 1u);

    // The name fills the %s of the message, giving "Ann rides west". The post lists the picture
    // before the body, the reverse of StartSharing's order.
    Complete(SNSHostCompletion::DataLoad, "{\"id\":\"7\",\"name\":\"Ann\"}");
    HeldFrames("the post dialog was open");
    EXPECT_EQ(SNSHostRecorder::CallsStartingWith("postToWall"),
              std::vector<std::string>{"postToWall:Ann rides west|link|title|picture|body"});

    Complete(SNSHostCompletion::DialogDidComplete);
    const int before = state->updates;
    for (int frame = 0; frame < 3; ++frame) Frame();
    // After the login and the name, the next request followed at once and held even the frame that
    // took the answer. Nothing follows the post, so all three frames count.
    EXPECT_EQ(state->updates, before + 3) << "the frame that takes the answer runs the states";
    EXPECT_TRUE(ClientSNSInterface::GetInstance()->isQueueIdle());
    EXPECT_EQ(SNSManager::GetInstance()->GetShareCount(), 0u);
}

} // namespace
