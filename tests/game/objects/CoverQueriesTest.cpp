#include "game/objects/Cover.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

namespace {

// Both lean-out values of every corner: each side has a start and an end position.
const std::vector<float> AllCorners{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const std::vector<float> AllCornersLowSide0{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};

// Each side's statuses in position order (start first).
std::vector<std::vector<int>> Statuses(const Cover& cover) {
    std::vector<std::vector<int>> out(Cover::SideCount);
    for (int s = 0; s < Cover::SideCount; ++s)
        for (const CoverSegment& segment : cover.GetSegments(s))
            out[s].push_back(segment.threatStatus);
    return out;
}

} // namespace

TEST(CoverQueries, ClassifySideTestsTheXAxisFirst) {
    CoverFixture level;
    Cover& cover = level.Add(AllCorners, {});
    EXPECT_EQ(cover.ClassifySide({1, 1, 0}, 0.5f), 2);
    EXPECT_EQ(cover.ClassifySide({-1, 0, 0}, 0.5f), 0);
    EXPECT_EQ(cover.ClassifySide({0, 1, 0}, 0.5f), 1);
    EXPECT_EQ(cover.ClassifySide({0, -1, 0}, 0.70710677f), 3);
    EXPECT_EQ(cover.ClassifySide({0, 0, 1}, 0.5f), 0);
}

TEST(CoverQueries, ThreatsRateEveryPosition) {
    struct Case {
        const char* name;
        const std::vector<float>& edges;
        Vec3 threat;
        std::vector<std::vector<int>> statuses;
    } cases[] = {
        // Side 0 faces away with the threat toward its end; side 3 toward its start.
        {"(+10, +2)", AllCorners, {10, 2, 0}, {{2, 3}, {1, 1}, {1, 1}, {3, 2}}},
        {"(+10, +2), side 0 low", AllCornersLowSide0, {10, 2, 0}, {{3, 3}, {1, 1}, {1, 1}, {3, 2}}},
        // A zero tangent product counts as the start side; side 3 is beside the threat.
        {"(+10, 0)", AllCorners, {10, 0, 0}, {{3, 2}, {1, 1}, {1, 1}, {1, 1}}},
        {"centre", AllCorners, {0, 0, 5}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverFixture level;
        Cover& cover = level.Add(c.edges, {}, {}, {4, 4, 1});
        cover.UpdateEdgesForThreat(c.threat);
        EXPECT_EQ(Statuses(cover), c.statuses);
    }
}

TEST(CoverQueries, ActivePositionsAreCountedAndPicked) {
    CoverFixture level;
    Cover& cover = level.Add(AllCorners, {}, {}, {4, 4, 1});
    EXPECT_EQ(cover.CountActiveSegments(1), 2);
    cover.GetSegments(1)[0].active = 0;
    EXPECT_EQ(cover.CountActiveSegments(1), 1);
    EXPECT_EQ(cover.GetActiveSegment(1, 0), &cover.GetSegments(1)[1]);
    EXPECT_EQ(cover.GetActiveSegment(1, 1), nullptr);
}

TEST(CoverQueries, FindNearestTakesEnabledCoversAtTheHeight) {
    CoverFixture level;
    Cover& high = level.Add(AllCorners, {}, {1, 0, 2.5f}, {4, 4, 1});
    Cover& off = level.Add(AllCorners, {}, {2, 0, 0}, {4, 4, 1});
    Cover& far = level.Add(AllCorners, {}, {6, 0, 1}, {4, 4, 1});
    off.SetEnabled(false);
    CoverSegment* segment = nullptr;
    EXPECT_EQ(Cover::FindNearest({0, 0, 0}, 10, &segment), &far);
    ASSERT_NE(segment, nullptr);
    // Side 0's start (x = 4, y = -2, z = 0.5) is the nearest of far's positions.
    EXPECT_EQ(segment, &far.GetSegments(0)[0]);
    EXPECT_EQ(Cover::FindNearest({0, 0, 0}, 5, nullptr), nullptr);
    EXPECT_EQ(Cover::FindNearest({0, 0, 2}, 10, nullptr), &high);
}

TEST(CoverQueries, FindForThreatTakesTheNearestQualifyingPosition) {
    CoverFixture level;
    const Vec3 threat{20, 0, 0};
    Cover& inCover = level.Add(AllCorners, {}, {0, 0, 0}, {4, 4, 1});
    Cover& sameDistance = level.Add(AllCorners, {}, {0, 20, 0}, {4, 4, 1});
    Cover& nearer = level.Add(AllCorners, {}, {8, 0, 0}, {4, 4, 1});
    Cover& nearest = level.Add(AllCorners, {}, {12, 0, 0}, {4, 4, 1});
    (void)sameDistance;
    CoverSegment* segment = nullptr;
    // Closer, from the cover held: never that cover, nor one exactly as far from the threat.
    EXPECT_EQ(Cover::FindForThreat({0, 0, 0}, threat, 50, 2, true, &inCover, &segment), &nearer);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->threatStatus & 2, 2);
    // Firing positions only: side 0's start is rated 3 against a threat straight ahead.
    EXPECT_EQ(Cover::FindForThreat({0, 0, 0}, threat, 50, 3, true, &inCover, &segment), &nearer);
    EXPECT_EQ(segment, &nearer.GetSegments(0)[0]);
    // Mask 0 takes any free position: nearer's side 0 positions are the nearest of all.
    EXPECT_EQ(Cover::FindForThreat({6, 0, 0}, threat, 50, 0, true, nullptr, &segment), &nearer);
    // Out of reach.
    EXPECT_EQ(Cover::FindForThreat({0, 0, 0}, threat, 5, 2, true, &inCover, nullptr), nullptr);
    // Farther from the threat than the searcher: only inCover and sameDistance lie farther.
    EXPECT_EQ(Cover::FindForThreat({12, 0, 0}, threat, 50, 2, false, &nearest, nullptr), &nearer);
}
