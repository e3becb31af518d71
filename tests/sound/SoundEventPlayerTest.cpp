/*
 * Drives a SoundEventPlayer through Play, Update and the stop calls and watches its three slots,
 * which hold a play id and a mark that the slot was played. Play takes a free slot or, when there
 * is none, slot 0; Update starts and stops sounds by the camera's distance and moves them along.
 * GetPlayId shows what the player still tracks and IsPlaying what the manager still plays, and
 * several tests depend on the two differing.
 */
#include "sound/SoundEventPlayer.h"

#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/sound/SoundPackFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// The fixture's pack under a render scene whose camera the tests move: "click" is a one-shot at
// the listener (no earshot limit), "loop" a looping 3D sound with distances 10 and 40.
class SoundEventPlayerTest : public SoundPackFixture {
protected:
    void SetUp() override {
        SoundPackFixture::SetUp();
        scene.SetCamera(&camera);
    }
    // The camera is brought up to date right after it is moved, so the next player update measures
    // from the new place.
    void CameraAt(float x) {
        camera.SetPosition(Vec3{x, 0, 0});
        camera.UpdateTransform();
        camera.Update();
    }
    bool Playing(int32_t id) { return sounds->IsPlaying(id); }

    RenderScene scene;
    CameraNode camera;
};

TEST_F(SoundEventPlayerTest, ThreeOneShotsFillTheSlotsAndAFourthTakesOverSlotZero) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("click"));
    // Play ids count up from 0 in each test, so the loop index is also the expected id.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(player.Play(Vec3{}, 0), i);
    Step();
    // Slots 0, 1 and 2 now hold 3, 1 and 2: the fourth play replaced id 0 and left the others
    // alone.
    EXPECT_EQ(player.GetPlayId(0), 3);
    EXPECT_EQ(player.GetPlayId(1), 1);
    EXPECT_EQ(player.GetPlayId(2), 2);
    EXPECT_TRUE(Playing(0)); // the first one-shot plays on, untracked
    EXPECT_FALSE(player.HasLoopingSlot());
}

TEST_F(SoundEventPlayerTest, AFourthPlayStopsTheLoopInSlotZeroBeforeTakingItOver) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("loop"));
    for (int32_t i = 0; i < 3; ++i) player.Play(Vec3{}, 0);
    Step();
    ASSERT_TRUE(Playing(0));
    EXPECT_EQ(player.Play(Vec3{}, 0), 3);
    Step();
    // Unlike a one-shot, a loop would never end by itself, and without a slot the player could no
    // longer stop it.
    EXPECT_FALSE(Playing(0));
    EXPECT_TRUE(Playing(1));
    EXPECT_TRUE(player.HasLoopingSlot());
}

TEST_F(SoundEventPlayerTest, ALoopStopsBeyondItsEarshotAndStartsAgainWithin) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("loop"));
    // The earshot is the sum of both distances, 10 + 40 = 50.
    ASSERT_EQ(player.GetRefDistance() + player.GetMaxDistance(), 50.0f);
    ASSERT_TRUE(player.IsLooping());
    // The rows run in order on one player, each starting from the state the last one left. Going
    // out of range frees the slot, and coming back gives a new id, 1, instead of resuming 0.
    const struct {
        float camera;
        bool playing;
        int32_t playId; // of slot 0 after the update
    } steps[] = {
        {60, false, -1},                   // out of earshot: nothing starts
        {50, true, 0},                     // exactly at the earshot counts as in range
        {30, true, 0},                     // plays on
        {50.5f, false, -1}, {49, true, 1}, // back in range: from the beginning
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.camera);
        CameraAt(s.camera);
        player.Update(Vec3{});
        Step();
        EXPECT_EQ(player.GetPlayId(0), s.playId);
        EXPECT_EQ(!player.AreAllSlotsFree(), s.playing);
    }
}

TEST_F(SoundEventPlayerTest, AOneShotThatEndedInRangeIsNotPlayedAgain) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("click"));
    // Update alone starts the sound, without a call to Play.
    player.Update(Vec3{});
    ASSERT_EQ(played->Labels().size(), 1u);
    sounds->StopSounds(true);
    Step();
    // The slot has lost its id but keeps its played mark, and that mark is what stops these
    // updates from starting the sound again.
    for (int i = 0; i < 3; ++i) player.Update(Vec3{});
    EXPECT_EQ(played->Labels().size(), 1u);
    EXPECT_TRUE(player.WasPlayed(0));
    EXPECT_EQ(player.GetPlayId(0), -1);
}

TEST_F(SoundEventPlayerTest, AnUnknownLabelHearsEverywhereButLeavesItsSlotSpent) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("nothing"));
    EXPECT_EQ(player.GetRefDistance(), 1.0f);
    // With no entry to read from, the distances fall back to 1 and FLT_MAX, so even a camera a
    // million units away is in range.
    EXPECT_EQ(player.GetMaxDistance(), FLT_MAX);
    EXPECT_FALSE(player.IsLooping());
    CameraAt(1e6f);
    player.Update(Vec3{});
    player.Update(Vec3{});
    // The two updates make a single attempt: the failed play still marks the slot as played.
    EXPECT_EQ(played->Labels().size(), 1u);
    EXPECT_TRUE(player.WasPlayed(0));
    EXPECT_EQ(player.GetPlayId(0), -1);
    EXPECT_TRUE(player.AreAllSlotsFree());
}

TEST_F(SoundEventPlayerTest, APlayingSoundFollowsThePositionAndIsMadeAbsolute) {
    SoundEventPlayer player;
    player.SetLabel(PooledString("click"));
    const int32_t id = player.Play(Vec3{}, 0);
    Step();
    int32_t relative = -1;
    sounds->GetEngine().Get3DEmitterParameteri(sounds->GetEmitter(id), 0, &relative);
    // While this flag is 1 the position counts from the listener; Update has to clear it, or 3, 4,
    // 5 would not be a place in the world.
    ASSERT_EQ(relative, 1); // the group plays at the listener
    player.Update(Vec3{3, 4, 5});
    float x = 0, y = 0, z = 0;
    sounds->GetEngine().Get3DEmitterPosition(sounds->GetEmitter(id), &x, &y, &z);
    sounds->GetEngine().Get3DEmitterParameteri(sounds->GetEmitter(id), 0, &relative);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_EQ(z, 5.0f);
    EXPECT_EQ(relative, 0);
    EXPECT_EQ(played->Labels().size(), 1u); // the matching slot is played
}

TEST_F(SoundEventPlayerTest, StoppingByLabelAndGoingWithTheOwnerSpareTheOneShots) {
    // Kept outside the block so that the sounds can be checked after the player is destroyed.
    int32_t loopId = -1, clickId = -1;
    {
        auto player = std::make_unique<SoundEventPlayer>();
        player->SetLabel(PooledString("click"));
        clickId = player->Play(Vec3{}, 0);
        player->SetLabel(PooledString("loop"));
        // The slots now hold the click, this loop and the second loop. Changing the label leaves
        // the sounds already started alone.
        const int32_t stopped = player->Play(Vec3{}, 0);
        loopId = player->Play(Vec3{}, 0);
        player->StopSlot(1, -1);
        EXPECT_EQ(player->GetPlayId(1), -1);
        // Stopping a slot also clears its played mark, unlike a sound that ends by itself.
        EXPECT_FALSE(player->WasPlayed(1));
        Step();
        EXPECT_FALSE(Playing(stopped));
        player->StopLabel(PooledString("nothing"), 0); // no slot of that label
        EXPECT_EQ(player->GetPlayId(2), loopId);
    }
    Step();
    // Destroying the player stops the loop it still tracked, while the one-shot is left to run
    // out.
    EXPECT_FALSE(Playing(loopId));
    EXPECT_TRUE(Playing(clickId));
}

} // namespace
