/*
 * Exercises a quest zone: its inside test, its random points, its start counters and the
 * conditions that gate it. Without an outline the zone is a radius around the object; with linked
 * points, loading the level turns it into a closed ring or an open path, and both IsInside and
 * RandomPointNear depend on which one it became. The type timers and start counts are static, so
 * they outlive each test, and a test that compares exact values must set them first.
 */
#include "game/ai/population/ProcQuest.h"

#include "engine/core/Random.h"
#include "game/ai/paths/PolyLine.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/quests/Quest.h"
#include "scene/collision/CollisionMath.h"
#include "tests/game/ai/NpcAiFixture.h"
#include "tests/game/ai/population/LinkedRecord.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Condition = ProcQuest::Condition;

// Records refer to their class by these ids, so they must match the ids in the fixture's Install
// table.
constexpr int32_t PointType = 1, QuestAreaType = 2, IntersectionType = 3;

// Chain points, intersections and opportunities placed by id, each linking to the ids given.
struct ZoneLevel : BasicLevelFixture<World> {
    int32_t links, conditions, distance;
    // A condition record's fields in their order.
    std::vector<int32_t> fields;

    ZoneLevel() {
        RegisterBuiltinObjectClasses();
        links = S("Links");
        conditions = S("conditions");
        distance = S("distance");
        for (const char* f : {"operator", "condition", "questType", "time", "count"})
            fields.push_back(S(f));
        Install({{PointType, S("polyLine"), 0},
                 {QuestAreaType, S("procQuest"), 0},
                 {IntersectionType, S("pathRoadIntersection"), 0}});
    }
    // This only reads the record. Links are followed in LoadAndFinish, so a record may name an id
    // that is added later, as opportunity 100 does with point 1.
    Entity* Add(int32_t type, int32_t id, const std::vector<int32_t>& to, float x, float y) {
        return Read(LinkedRecord(links, id, to, x, y), type);
    }
    ProcQuest* Opportunity(int32_t id, const std::vector<int32_t>& to, float x, float y) {
        return static_cast<ProcQuest*>(Add(QuestAreaType, id, to, x, y));
    }
};

} // namespace

TEST(ProcQuest, TheZoneIsTheDistanceAroundTheObjectBoundIncluded) {
    ProcQuest area;
    area.SetTransform({10.0f, 0.0f, 0.0f}, Entity::IdentityRotation, Entity::UnitScale);
    area.distance = 5.0f;
    EXPECT_TRUE(area.IsInside({15.0f, 0.0f, 0.0f}));
    // The distance is measured in all three axes: 3 and 4 give 9 + 16 = 25, exactly 5 squared,
    // while 4.01 gives about 25.08 and falls outside.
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
        // The far reference must have no effect, because without a closed outline the points are
        // drawn around the object. The tolerances below absorb rounding at both bounds.
        const Vec3 p = area.RandomPointNear({100.0f, 100.0f, 100.0f});
        const float r = std::sqrt(collision::DistanceSquared(p, {-4.0f, 7.0f, 2.0f}));
        EXPECT_GE(r, 1.0f - 1e-4f);
        EXPECT_LE(r, 12.0f + 1e-4f);
        EXPECT_EQ(p.z, 2.0f);
    }
}

TEST(ProcQuest, AStartCountsForItsKindAndRestartsItsTimers) {
    // These are shared by every ProcQuest, so values from an earlier test would spoil the exact
    // counts below.
    ProcQuest::typeTimersMs = {};
    ProcQuest::typeStarts = {};
    ProcQuest::totalStarts = 0;
    ProcQuest area;
    area.waitingTimeMs = 900;
    ProcQuest::AdvanceTimers(300);
    // Only the timer of type 4 goes back to 0; type 3 keeps the 300 ms just added. Type 9 lies
    // outside 0 to 5, so the next call must leave the total at 1.
    area.OnQuestStarted(4);
    area.OnQuestStarted(9); // no type of its own: counts nothing
    EXPECT_EQ(area.waitingTimeMs, 0);
    EXPECT_EQ(ProcQuest::typeTimersMs[4], 0u);
    EXPECT_EQ(ProcQuest::typeTimersMs[3], 300u);
    EXPECT_EQ(ProcQuest::typeStarts[4], 1);
    EXPECT_EQ(ProcQuest::totalStarts, 1);
}

TEST(ProcQuest, ConditionGroupsAreOredAndTheirMembersAnded) {
    World world;
    npc_ai::Hero hero{Vec3{}};
    world.SetPlayer(&hero);
    ProcQuest area;
    Quest quest;
    quest.opportunityType = 1;
    area.quest = &quest;
    area.waitingTimeMs = 59999;
    ProcQuest::typeTimersMs[2] = 30000;
    // The area's quest has type 1, with 2 of the 3 starts, so other types account for 3 - 2 = 1. A
    // demand for 1 holds and a demand for 2 fails.
    ProcQuest::typeStarts = {0, 2, 0, 1, 0, 0};
    ProcQuest::totalStarts = 3;
    // The values are op, code, questType, time and count. A condition with op 1 is anded to the
    // one before it, while op 0 opens a new group, and one group that holds is enough. The unknown
    // code serves as a term that is false.
    const Condition rides{0, ProcQuest::PlayerRides}, walks{0, ProcQuest::PlayerWalks},
        waited{1, ProcQuest::WaitedAtLeast, 0, 60000}, noRoute{0, ProcQuest::NoRouteTarget},
        typeTimer{0, ProcQuest::TypeTimerAtLeast, 2, 30000},
        badType{0, ProcQuest::TypeTimerAtLeast, 6, 0},
        others{0, ProcQuest::OtherStartsAtLeast, 0, 0, 1},
        tooFew{0, ProcQuest::OtherStartsAtLeast, 0, 0, 2}, unknown{0, 9};
    // It works on a copy, so the same condition can still open a group elsewhere in the list.
    auto joined = [](Condition c) {
        c.op = 1;
        return c;
    };
    // For the case ending in "D" the player rides, so the list reads false or (true and false) or
    // true, and holds through its last group alone.
    struct Case {
        const char* what;
        std::vector<Condition> list;
        bool riding, waitedLong, holds;
    } cases[] = {
        {"empty", {}, false, false, true},
        {"rides and waited: walking", {rides, waited}, false, true, false},
        {"rides and waited: too soon", {rides, waited}, true, false, false},
        {"rides and waited", {rides, waited}, true, true, true},
        {"walks or no route: riding without a minimap", {walks, noRoute}, true, false, true},
        {"A or (B and C) or D: only B",
         {unknown, rides, joined(unknown), unknown},
         true,
         false,
         false},
        {"A or (B and C) or D: B and C",
         {unknown, rides, joined(walks), walks},
         true,
         false,
         false},
        {"A or (B and C) or D: D", {unknown, rides, joined(unknown), rides}, true, false, true},
        {"A or (B and C) or D: A", {walks, rides, joined(unknown), unknown}, false, false, true},
        {"type timer reached", {typeTimer}, false, false, true},
        {"a type outside 0 to 5", {badType}, false, false, false},
        {"other types started once", {others}, false, false, true},
        {"other types started twice", {tooFew}, false, false, false},
        {"an unknown code", {unknown}, false, false, false},
    };
    Entity horse;
    for (const Case& c : cases) {
        area.conditions = c.list;
        hero.ridden = c.riding ? &horse : nullptr;
        // The two values sit on either side of the 60000 ms bound, which itself counts.
        area.waitingTimeMs = c.waitedLong ? 60000 : 59999;
        EXPECT_EQ(area.EvaluateConditions(), c.holds) << c.what;
    }
    // The horse is declared after the hero and destroyed before it, so the pointer must not stay
    // behind.
    hero.ridden = nullptr;
    // 30 s of World updates after a type-2 start before the type timer holds again.
    area.conditions = {typeTimer};
    // The start sets the type 2 timer back to 0. 29999 ms is then one short of the condition's
    // 30000, and the last millisecond reaches it.
    area.OnQuestStarted(2);
    ProcQuest::AdvanceTimers(29999);
    EXPECT_FALSE(area.EvaluateConditions());
    ProcQuest::AdvanceTimers(1);
    EXPECT_TRUE(area.EvaluateConditions());
    // The hero is destroyed before the world, which must not keep a pointer to it.
    world.SetPlayer(nullptr);
}

TEST(ProcQuest, TheZoneIsAClosedChainAnOpenPathOrARadius) {
    ZoneLevel level;
    // A triangle 1-2-3 closed back to 1; the opportunity hangs off point 1.
    ProcQuest* closed = level.Opportunity(100, {1}, 5, 3);
    level.Add(PointType, 1, {3, 2, 100}, 0, 0);
    level.Add(PointType, 2, {1, 3}, 10, 0);
    level.Add(PointType, 3, {2, 1}, 5, 10);
    // A path 11-12-13 ending at 13 and at the intersection 14 (not part of it).
    ProcQuest* open = level.Opportunity(101, {12}, 50, 0);
    level.Add(PointType, 11, {12}, 40, 0);
    level.Add(PointType, 12, {11, 13, 101}, 50, 0);
    level.Add(PointType, 13, {12, 14}, 60, 0);
    level.Add(IntersectionType, 14, {13}, 70, 0);
    // A chain that loops without coming back to its first point still ends.
    ProcQuest* lasso = level.Opportunity(102, {21}, 0, 50);
    level.Add(PointType, 21, {22, 102}, 0, 50);
    level.Add(PointType, 22, {21, 23}, 10, 50);
    level.Add(PointType, 23, {22, 24}, 20, 50);
    level.Add(PointType, 24, {23, 22}, 30, 50);
    ProcQuest* alone = level.Opportunity(103, {}, -50, 0);
    // The records carry no distance, so it is set directly on the objects.
    for (ProcQuest* q : {closed, open, lasso, alone}) q->distance = 2.0f;
    level.LoadAndFinish();

    EXPECT_FALSE(closed->openPath);
    EXPECT_EQ(closed->outline.size(), 3u);
    EXPECT_TRUE(closed->IsInside({5, 3, 0}));
    // This point is only 1 from the bottom edge, yet outside: the distance of 2 does not widen a
    // closed zone.
    EXPECT_FALSE(closed->IsInside({5, -1, 0}));

    EXPECT_TRUE(open->openPath);
    ASSERT_EQ(open->outline.size(), 3u);
    // From the end the walk reached first, up to the intersection.
    EXPECT_FLOAT_EQ(open->outline.front().x, 40.0f);
    EXPECT_FLOAT_EQ(open->outline.back().x, 60.0f);
    // An open path has no interior, so the distance to its nearest segment decides. This point is
    // exactly 2 from the segment between x = 40 and 50, and the bound counts.
    EXPECT_TRUE(open->IsInside({45, 2, 0}));
    EXPECT_FALSE(open->IsInside({45, 2.1f, 0}));
    EXPECT_FALSE(open->IsInside({65, 0, 0})); // no segment toward the intersection

    // It ends where it would repeat itself (24) and goes back from there.
    EXPECT_TRUE(lasso->openPath);
    ASSERT_EQ(lasso->outline.size(), 4u);
    EXPECT_FLOAT_EQ(lasso->outline.front().x, 30.0f);
    EXPECT_FLOAT_EQ(lasso->outline.back().x, 0.0f);

    EXPECT_TRUE(alone->outline.empty());
    EXPECT_TRUE(alone->IsInside({-50, 2, 0}));
    EXPECT_FALSE(alone->IsInside({-50, 2.1f, 0}));
    // Chain walks of the points pass over the opportunity.
    EXPECT_FALSE(closed->passable);

    // Random points: around the reference in a closed zone, around the object otherwise.
    RandomSeed(9);
    const Vec3 reference{100, 100, 0};
    // The reference lies far outside the triangle, so a point drawn for a closed zone is bound to
    // the reference and not to the outline.
    const Vec3 nearReference = closed->RandomPointNear(reference);
    const Vec3 nearObject = open->RandomPointNear(reference);
    EXPECT_LE(collision::DistanceSquared(nearReference, reference), 4.0f + 1e-4f);
    EXPECT_LE(collision::DistanceSquared(nearObject, {50, 0, 0}), 4.0f + 1e-4f);
}

TEST(ProcQuest, AnOpenPathOfOnePointIsNeverInside) {
    ProcQuest area;
    area.openPath = true;
    area.outline = {{0, 0, 0}};
    area.distance = 5.0f;
    // One point makes no segment to measure against, so even the point itself, well within the
    // distance of 5, is not inside.
    EXPECT_FALSE(area.IsInside({0, 0, 0}));
}

TEST(ProcQuest, ConditionsAreReadInOrderFromTheirRecords) {
    ZoneLevel level;
    // Values go to the field names by position: {1, 2, 0, 60000} fills operator, condition,
    // questType and time, and leaves count out of the record.
    auto condition = [&](std::vector<int32_t> values) {
        PropertyValueDesc value;
        value.typeId = PointType;
        value.object = std::make_shared<EntityRecordDesc>();
        for (size_t i = 0; i < values.size(); ++i)
            value.object->properties.push_back(Property(level.fields[i], 2, {IntValue(values[i])}));
        return value;
    };
    EntityRecordDesc record = LinkedRecord(level.links, 1, {}, 0.0f, 0.0f);
    // Assigning the whole list loses nothing, since a record made without links has no properties
    // yet.
    record.properties = {
        Property(level.distance, 0, {FloatValue(7.5f)}),
        Property(level.conditions, 4,
                 {condition({0, 3}), condition({1, 2, 0, 60000}),
                  // Hostile: a type no table has, a code no one means, fields missing.
                  condition({0, 0, 99, -1, 5}), condition({0, -7}), condition({})})};
    auto* area = static_cast<ProcQuest*>(level.Read(record, QuestAreaType));
    // Distance and conditions come from the properties alone, so no LoadAndFinish is needed here.
    area->LoadProperties();
    EXPECT_FLOAT_EQ(area->distance, 7.5f);
    ASSERT_EQ(area->conditions.size(), 5u);
    EXPECT_EQ(area->conditions[1].op, 1);
    EXPECT_EQ(area->conditions[1].code, ProcQuest::WaitedAtLeast);
    EXPECT_EQ(area->conditions[1].time, 60000);
    EXPECT_EQ(area->conditions[2].questType, 99);
    EXPECT_FALSE(area->Holds(area->conditions[2]));
    EXPECT_FALSE(area->Holds(area->conditions[3]));
    // The last one, all zeros: the type timer of type 0 has reached 0.
    EXPECT_TRUE(area->Holds(area->conditions[4]));
}
