/*
 * Checks how an outline is built from linked points and how a position is tested against it. The
 * fixture reads each point from a level record and loads its properties at once, and the tests
 * call BuildAreaOutline after the whole chain is placed. That call walks the links into a vector
 * owned by the test, which may pass it to PointInOutline or reuse it for the next area.
 */
#include "game/ai/population/AreaOutline.h"

#include "engine/core/PooledString.h"
#include "game/ai/paths/PolyLine.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr int32_t PointType = 1;

// Poly-line points placed by id, each linking to the ids given.
struct ChainLevel : BasicLevelFixture<World> {
    int32_t links;
    std::map<int32_t, PolyLine*> byId;

    ChainLevel() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        Install({{PointType, S("polyLine"), 0}});
    }

    PolyLine* Add(int32_t id, std::vector<int32_t> linkIds, Vec3 at) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = at.x;
        record.position[1] = at.y;
        record.position[2] = at.z;
        std::vector<PropertyValueDesc> values;
        for (int32_t link : linkIds) values.push_back(IntValue(link));
        if (!values.empty()) record.properties = {Property(links, 2, values)};
        auto* point = static_cast<PolyLine*>(Read(record, PointType));
        // Point 1 names points 2 and 3 before either has been read, so this load must not need the
        // linked points to exist yet.
        point->LoadProperties();
        return byId[id] = point;
    }
};

} // namespace

TEST(AreaOutline, PointInOutlineFollowsTheEvenOddRule) {
    const std::vector<Vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // At (5, 5) the bottom edge lies below at y = 0 and the left edge above at y = 10, so one
    // crossing on either side means inside. At (1, 9) the same edges pass at y = 0 and y = 2, both
    // below, which makes an even count.
    const std::vector<Vec3> triangle{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}};
    // A sliver: one edge 1e-7 wide in x, which has no usable slope.
    const std::vector<Vec3> sliver{{0, 0, 0}, {0.0000001f, 10, 0}, {-5, 5, 0}};
    struct Case {
        const std::vector<Vec3>* ring;
        float x, y;
        bool inside;
    } cases[] = {
        {&square, 5, 5, true},
        {&square, 15, 5, false},
        {&square, 5, -1, false},
        {&square, 5, 11, false},
        // The lower x bound is exclusive: the vertical edges at x = 0 and 10 never count, and
        // the top and bottom edges count for x = 10 but not x = 0.
        {&square, 0, 5, false},
        {&square, 10, 5, true},
        {&triangle, 5, 5, true},
        {&triangle, 1, 9, false},
        {&sliver, 0.00000005f, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInOutline(*c.ring, c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_FALSE(PointInOutline({}, 0, 0));
}

TEST(AreaOutline, AChainOfThreePointsClosesBackToTheArea) {
    ChainLevel level;
    PolyLine* area = level.Add(1, {2, 3}, {0, 0, 5});
    level.Add(2, {1, 3}, {10, 0, 5});
    level.Add(3, {2, 1}, {5, 10, 5});
    // The leftover point shows that the call replaces the vector's content: with it kept, the size
    // would be 4 and the indexes below would shift by one.
    std::vector<Vec3> outline{{99, 99, 99}};
    EXPECT_EQ(BuildAreaOutline(*area, PooledString("no_such_mesh"), outline), OutlineSource::Chain);
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_FLOAT_EQ(outline[1].x, 10);
    EXPECT_FLOAT_EQ(outline[2].y, 10);
    EXPECT_TRUE(PointInOutline(outline, 5, 3));
}

TEST(AreaOutline, AChainThatNeverReturnsEndsAtItsDeadEndOrLoop) {
    ChainLevel level;
    // 1 -> 2 -> 3, a dead end.
    PolyLine* open = level.Add(1, {2}, {0, 0, 0});
    level.Add(2, {1, 3}, {1, 0, 0});
    level.Add(3, {2}, {2, 0, 0});
    // 4 -> 5 -> 6 -> 7 -> 5: a loop that leaves 4 behind.
    PolyLine* lasso = level.Add(4, {5}, {0, 5, 0});
    level.Add(5, {4, 6}, {1, 5, 0});
    level.Add(6, {5, 7}, {2, 5, 0});
    // From 7 the walk can go only to 6, where it came from, or to 5, already in the outline, so it
    // stops with 4, 5, 6 and 7.
    level.Add(7, {6, 5}, {3, 5, 0});
    std::vector<Vec3> outline;
    BuildAreaOutline(*open, PooledString(), outline);
    EXPECT_EQ(outline.size(), 3u);
    BuildAreaOutline(*lasso, PooledString(), outline);
    EXPECT_EQ(outline.size(), 4u);
}
