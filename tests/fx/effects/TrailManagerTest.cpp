/*
 * Checks how a fixed set of trail slots is handed out and given back. A first release only marks a
 * trail, which then keeps its slot while updates shorten and darken it; the slot is freed once
 * nothing is left to see, or at once on a second release. The tests take a trail, give it a
 * definition, feed it pairs and step the manager by 40 ms.
 */
#include "fx/effects/TrailManager.h"

#include "fx/effects/TrailDef.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// At 10 units a second, a 40 ms update takes 0.4 off the length. Three pairs from Feed start at
// about 2, so the middle pair, 1 from the head, goes dark at the third update (1.6, 1.2, 0.8).
void MakeFading(TrailDef& def) {
    def.color1 = def.color2 = 0xFFFFFF;
    def.lengthReductionSpeed = 10.0f;
}

void Feed(Trail& trail, int pairs) {
    for (int pair = 0; pair < pairs; ++pair) {
        trail.AddPointPair(TrailPoint(float(pair), 0, 0), TrailPoint(float(pair), 1, 0));
    }
}

} // namespace

TEST(TrailManagerTest, TheThirtyThirdAcquisitionFailsAndTheLowestFreedSlotComesNext) {
    TrailManager trails;
    EXPECT_EQ(TrailManager::GetInstance(), &trails);
    std::vector<Trail*> taken;
    for (int i = 0; i < TrailManager::SlotCount; ++i) taken.push_back(trails.AcquireTrail());
    EXPECT_EQ(taken[0], &trails.GetSlot(0));
    EXPECT_EQ(trails.AcquireTrail(), nullptr);
    // Slot 20 is freed before slot 5, yet 5 is handed out first, so the choice goes by slot number
    // and not by order of release.
    for (int slot : {20, 5}) {
        trails.ReleaseTrail(taken[slot]);
        trails.ReleaseTrail(taken[slot]); // the second release frees at once
    }
    EXPECT_EQ(trails.AcquireTrail(), taken[5]);
    EXPECT_EQ(trails.AcquireTrail(), taken[20]);
}

TEST(TrailManagerTest, AReleasedTrailFadesOutBeforeItsSlotIsFreed) {
    TrailDef def;
    MakeFading(def);
    TrailManager trails;
    Trail* trail = trails.AcquireTrail();
    trail->Init(&def);
    Feed(*trail, 3);
    trails.ReleaseTrail(trail);
    trails.Update(40);
    EXPECT_TRUE(trail->inUse) << "still visible";
    int steps = 1;
    for (; steps < 20 && trail->inUse; ++steps) trails.Update(40);
    EXPECT_FALSE(trail->inUse);
    EXPECT_EQ(trail->GetPointCount(), 0);
    // With no other trail taken, the lowest free slot is the first one again, hence the same
    // pointer.
    EXPECT_EQ(trails.AcquireTrail(), trail);
    EXPECT_FALSE(trail->releasePending) << "reset when handed out";
}

TEST(TrailManagerTest, ATrailReleasedBeforeAnyPairIsFreedAtTheNextUpdate) {
    TrailDef def;
    MakeFading(def);
    TrailManager trails;
    Trail* trail = trails.AcquireTrail();
    trail->Init(&def);
    trails.ReleaseTrail(trail);
    trails.Update(40);
    EXPECT_EQ(trails.GetTakenCount(), 0);
}

TEST(TrailManagerTest, ATrailThatNeverFadesKeepsItsSlotUntilASecondRelease) {
    TrailDef still;
    still.color1 = still.color2 = 0xFFFFFF;
    TrailManager trails;
    Trail* trail = trails.AcquireTrail();
    trail->Init(&still);
    Feed(*trail, 3);
    trails.ReleaseTrail(trail);
    // Without a length reduction the ribbon stays lit, so even 4 seconds of updates do not finish
    // it.
    for (int step = 0; step < 100; ++step) trails.Update(40);
    EXPECT_TRUE(trail->inUse);
    trails.ReleaseTrail(trail);
    EXPECT_FALSE(trail->inUse);
}

TEST(TrailManagerTest, PointersThatAreNoSlotAreIgnored) {
    TrailManager trails;
    Trail* trail = trails.AcquireTrail();
    Trail stranger;
    TrailManager other;
    trails.ReleaseTrail(&stranger);
    trails.ReleaseTrail(nullptr);
    // This trail is a real slot, but of the other manager, so belonging is decided per manager.
    trails.ReleaseTrail(other.AcquireTrail());
    EXPECT_FALSE(trail->releasePending);
    EXPECT_EQ(trails.GetTakenCount(), 1);
}
