#include "game/ai/population/ProcQuest.h"
#include "engine/core/Random.h"
#include "scene/collision/CollisionMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ProcQuest, TheZoneIsTheDistanceAroundTheObjectBoundIncluded) {
    ProcQuest area;
    area.SetTransform({10.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    area.distance = 5.0f;
    EXPECT_TRUE(area.IsInside({15.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(area.IsInside({10.0f, 3.0f, 4.0f}));
    EXPECT_FALSE(area.IsInside({10.0f, 3.0f, 4.01f}));
    EXPECT_FALSE(area.IsInside({0.0f, 0.0f, 0.0f}));
}

TEST(ProcQuest, RandomPointsLieBetweenOneAndTheDistanceAtTheObjectsHeight) {
    ProcQuest area;
    area.SetTransform({-4.0f, 7.0f, 2.0f}, Entity::IdentityRotation, Entity::UnitScale);
    area.distance = 12.0f;
    RandomSeed(5);
    for (int i = 0; i < 200; ++i) {
        const Vec3 p = area.RandomPointNear({100.0f, 100.0f, 100.0f});
        const float r = std::sqrt(collision::DistanceSquared(p, {-4.0f, 7.0f, 2.0f}));
        EXPECT_GE(r, 1.0f - 1e-4f);
        EXPECT_LE(r, 12.0f + 1e-4f);
        EXPECT_EQ(p.z, 2.0f);
    }
}

TEST(ProcQuest, AStartCountsForItsKindAndRestartsItsTimers) {
    ProcQuest::typeTimersMs = {};
    ProcQuest::typeStarts = {};
    ProcQuest::totalStarts = 0;
    ProcQuest area;
    area.waitingTimeMs = 900;
    ProcQuest::AdvanceTimers(300);
    area.OnQuestStarted(4);
    area.OnQuestStarted(9); // no kind of its own: counted in the total only
    EXPECT_EQ(area.waitingTimeMs, 0);
    EXPECT_EQ(ProcQuest::typeTimersMs[4], 0u);
    EXPECT_EQ(ProcQuest::typeTimersMs[3], 300u);
    EXPECT_EQ(ProcQuest::typeStarts[4], 1);
    EXPECT_EQ(ProcQuest::totalStarts, 2);
}
