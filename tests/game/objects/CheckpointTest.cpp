// Checkpoints on a scripted walk: one "OnEnter" per entry, current on every step of an overlap.
#include "tests/game/objects/TriggerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Events = std::vector<int32_t>;

bool InCinematic() {
    return true;
}

TEST(Checkpoint, EachEntryFiresEnterOnceAndTheOverlapIsCurrentOnEveryStep) {
    TriggerWorld f;
    f.Place({0, 0, 0});
    // The common state keys are not read: "DefaultEnabled" 0 leaves it enabled.
    Checkpoint* point = f.Load<Checkpoint>({f.Int(f.enabledName, 0)}, {10, 0, 0}, {}, {2, 2, 2});
    Checkpoint* other = f.Load<Checkpoint>({}, {-50, 0, 0});
    ASSERT_TRUE(point->IsEnabled());
    size_t seen = 0;

    f.Step({5, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*point, seen), Events{});
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), nullptr);
    f.Step({10, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*point, seen), Events{Checkpoint::OnEnterEvent});
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), point);

    // Another checkpoint (or a campsite) became current meanwhile: the overlap takes it back
    // without a second entry, also in a cinematic.
    Trigger::gameHooks.isCinematicActive = InCinematic;
    for (float x : {10.5f, 9.5f, 10.0f}) {
        f.world.SetCurrentCheckpoint(other);
        f.Step({x, 0, 0});
        EXPECT_EQ(f.world.GetCurrentCheckpoint(), point) << x;
    }
    EXPECT_EQ(TriggerWorld::Events(*point, seen), Events{});

    // The inside flag survives disabling: enabled again inside, no new entry.
    point->SetEnabled(false);
    f.world.SetCurrentCheckpoint(other);
    f.Step({10, 0, 0});
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), other);
    point->SetEnabled(true);
    f.Step({10, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*point, seen), Events{});
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), point);

    // Leaving keeps it current; coming back is a new entry.
    f.Step({20, 0, 0});
    EXPECT_FALSE(point->IsInside());
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), point);
    f.Step({11, 0, 0});
    EXPECT_EQ(TriggerWorld::Events(*point, seen), Events{Checkpoint::OnEnterEvent});
}

TEST(Checkpoint, APlayerWithoutABodyOrNoPlayerSkipsTheTest) {
    TriggerWorld f;
    Checkpoint* point = f.Load<Checkpoint>({}, {0, 0, 0}, {}, {2, 2, 2});
    f.Step({0, 0, 0});
    ASSERT_TRUE(point->IsInside());
    f.world.SetCurrentCheckpoint(nullptr);
    f.player.capsuleBody.reset();
    f.world.Update(true);
    EXPECT_FALSE(point->IsInside());
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), nullptr);
    f.world.SetPlayer(nullptr);
    f.world.Update(true);
    EXPECT_EQ(f.world.GetCurrentCheckpoint(), nullptr);
}

} // namespace
