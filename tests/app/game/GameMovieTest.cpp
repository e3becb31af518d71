// A level movie played from a script in the demo level, driven by Game frames: the World's steps
// advance the sign's clip through its keys, the movie ends by itself after the clip's length and
// lets the sign go, and skipping a cinematic steps a playing movie to its end.
#include "game/script/LuaManager.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/EntityClipBinding.h"
#include "world/LevelClip.h"
#include "world/LevelMovie.h"

#include <cmath>

namespace {

// The street movie swings the saloon's sign: 60 frames at 30 a second.
constexpr uint32_t SwingMs = 2000;
// The sign's turn at frame 15 of the swing, its first curve key.
constexpr float SwingTurnX = 0.1305262f;

class GameMovieTest : public DemoGameTest {
protected:
    // Play, with the street movie idle and the sign it swings.
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_GT(RunToPlay(), 0);
        host = World::GetInstance()->GetLuaHost();
        ASSERT_NE(host, nullptr);
        movie = World::GetInstance()->movies.FindByName(PooledString("StreetLife"));
        ASSERT_NE(movie, nullptr);
        sign = Named("SaloonSign");
        ASSERT_NE(sign, nullptr);
        ASSERT_FALSE(movie->IsPlaying());
    }

    LuaManager* host = nullptr;
    LevelMovie* movie = nullptr;
    Entity* sign = nullptr;
};

} // namespace

TEST_F(GameMovieTest, AMoviePlayedByAScriptRunsOnTheWorldsStepsAndEndsByItself) {
    // The script is told the movie's length: its longest clip's.
    ASSERT_TRUE(host->RunChunk("assert(PlayMovie('StreetLife', false) == 2000)", "test"));
    EXPECT_TRUE(movie->IsPlaying());
    ASSERT_NE(sign->GetClipBinding(), nullptr);
    EXPECT_EQ(sign->GetClipBinding()->clip, movie->GetClip(0));

    // Each frame is one 40 ms step: the sign turns as the keys say while the movie plays.
    float widest = 0.0f;
    int frames = 0;
    while (movie->IsPlaying() && frames < 100) {
        Frame();
        ++frames;
        widest = std::max(widest, std::fabs(sign->GetRotation()->x));
    }
    EXPECT_FALSE(movie->IsPlaying());
    // The clip reaches its end after 50 steps; the step after it finds the pair done.
    EXPECT_GE(frames, int(SwingMs / Game::NominalStepMs));
    EXPECT_LE(frames, int(SwingMs / Game::NominalStepMs) + 2);
    EXPECT_NEAR(widest, SwingTurnX, 0.01f);
    // Ended, the movie lets its object go at its last key.
    EXPECT_EQ(sign->GetClipBinding(), nullptr);
    EXPECT_NEAR(sign->GetRotation()->x, 0.0f, 1e-4f);
    EXPECT_NEAR(sign->GetRotation()->w, 1.0f, 1e-4f);
}

TEST_F(GameMovieTest, SkippingACinematicStepsAPlayingMovieToItsEnd) {
    // A scene's script starts the movie and waits a little longer than it lasts.
    ASSERT_TRUE(host->RunChunk("function scene() PlayMovie('StreetLife', false) "
                               "for i = 1, 60 do Wait(0) end end",
                               "test"));
    host->StartThread(host->GetFunctionRef("scene"));
    Frame();
    ASSERT_TRUE(movie->IsPlaying());
    ASSERT_NE(sign->GetClipBinding(), nullptr);

    // The skip steps the movie with the scripts until they are done: the pair reaches its end
    // and lets go of the sign, without a frame drawn in between.
    bool skip = true;
    World::GetInstance()->FastForwardCutscene(skip);
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(sign->GetClipBinding(), nullptr);
    EXPECT_NEAR(sign->GetRotation()->w, 1.0f, 1e-4f);
}
