// The AI character's combat moves: burst sizes, dodging the nearest projectile, choosing and
// leaving cover, the side of cover to shoot from, leaving the aiming pose, flight steering and
// the teleport's length.
#include "engine/core/Random.h"
#include "game/ai/AICharacterSteering.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Cover.h"
#include "game/objects/CoverSegment.h"
#include "scene/graph/SceneNode.h"
#include "tests/game/ai/AICharacterMoveFixture.h"
#include "tests/game/objects/CoverFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace move_fixture;
using ground_fixture::FlatGround;
using ground_fixture::GroundLevel;

namespace {

const Vec3 South{0.0f, -1.0f, 0.0f}; // the identity rotation's facing; its right is -x

// The action numbers tie each state to a kind of dodge. With rolls the strafes are still present,
// so a test that ends in a roll also shows that rolls are preferred to strafes.
std::vector<W::State> DodgeStates(bool rolls) {
    std::vector<W::State> states{MoveState("Strafe_Right", {{"navigationActionList", 8}}),
                                 MoveState("Strafe_Left", {{"navigationActionList", 9}})};
    if (rolls) {
        states.push_back(MoveState("Roll_Right", {{"navigationActionList", 10}}));
        states.push_back(MoveState("Roll_Left", {{"navigationActionList", 11}}));
        states.push_back(MoveState("Roll_Back", {{"navigationActionList", 12}}));
    }
    return states;
}

class AICharacterCombatTest : public ::testing::Test {
protected:
    AICharacterCombatTest() {
        // A fixed seed starts each test from the same point of the random sequence, which keeps
        // the statistical checks below repeatable.
        RandomSeed(11);
        EXPECT_TRUE(machine.loaded);
        npc.Place({0.0f, 0.0f, 0.0f}, South);
        npc.currentWeapon = &weapon;
    }
    // Runs before the members are destroyed, so records that name npc as their shooter are cleared
    // while npc still exists.
    ~AICharacterCombatTest() override { pool.ClearAll(); }

    // A live projectile of nobody's at offset from the character.
    Projectile& Incoming(const Vec3& offset, int32_t record = 0) {
        // The record number picks the projectile. Calling twice with the same number moves one
        // projectile, so tests that want several in flight pass different numbers.
        Projectile& p = pool.GetRecord(record);
        p.state = Projectile::Launched;
        p.position = collision::Add(npc.Position(), offset);
        return p;
    }

    GroundLevel level{FlatGround()};
    // Members are built in the order they are declared and npc is made from machine, so machine
    // has to stay above it.
    MoveMachine machine{true, true, DodgeStates(true)};
    MoveNpc npc{machine};
    WeaponDef weapon;
    ProjectilePool pool;
};

TEST_F(AICharacterCombatTest, BurstSizesStayWithinTheWeaponsBoundsPlusTheRandomShare) {
    struct Case {
        int32_t lo, hi;
        float random;
        std::set<int32_t> sizes;
    } cases[] = {
        // An integer 2, 3 or 4 plus a value below 1.5, truncated.
        {2, 5, 1.5f, {2, 3, 4, 5}},
        {3, 3, 0.0f, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo * 10 + c.hi);
        for (bool aimed : {false, true}) {
            // The conditional on the left picks which member is written, so the same bounds are
            // tried once in the aimed fields and once in the free ones.
            npc.aimedShot = aimed;
            (aimed ? weapon.aimShootBurstMin : weapon.freeShootBurstMin) = c.lo;
            (aimed ? weapon.aimShootBurstMax : weapon.freeShootBurstMax) = c.hi;
            (aimed ? npc.own.aimShootBurstRandom : npc.own.freeShootBurstRandom) = c.random;
            std::set<int32_t> seen;
            // Comparing whole sets checks two things: no size falls outside the expected ones, and
            // each expected size does turn up. The 2000 draws make it very unlikely that a size is
            // left out by chance. The largest comes from 4 plus almost 1.5, cut to 5.
            for (int i = 0; i < 2000; ++i) seen.insert(npc.DrawBurstSize());
            EXPECT_EQ(seen, c.sizes);
        }
    }
}

TEST_F(AICharacterCombatTest, BurstDelayTakesTheSmallerBoundFirst) {
    // The bounds are given the wrong way round on purpose: the draw must still lie from 300 up to,
    // but not including, 900.
    npc.own.freeShootDelayMin = 900;
    npc.own.freeShootDelayMax = 300;
    for (int i = 0; i < 200; ++i) {
        const int32_t d = npc.DrawBurstDelay();
        ASSERT_GE(d, 300);
        ASSERT_LT(d, 900);
    }
}

TEST_F(AICharacterCombatTest, AProjectileCountsWhenItsSquaredDistanceIsBelowTheVitalRadius) {
    // The radius is compared with the square of the distance, so 3 reaches only about 1.73 units:
    // 1.5 away gives 2.25 and counts, 2 away gives 4 and does not.
    npc.own.vitalRadius = 3.0f;
    struct Case {
        Vec3 offset;
        bool found;
        float side;
    } cases[] = {
        {{-2.0f, 0.0f, 0.0f}, false, 0.0f}, // 4 is not below 3
        {{-1.5f, 0.0f, 0.0f}, true, 1.0f},  // to the right
        {{1.5f, 0.0f, 0.0f}, true, -1.0f},  // to the left
        {{0.0f, -1.5f, 0.0f}, true, 0.0f},  // straight ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x + c.offset.y);
        pool.ClearAll();
        Incoming(c.offset);
        // Filled in by the search: 1 for right, -1 for left and 0 for straight ahead. It also
        // stays 0 here when nothing is found.
        float side = 0.0f;
        EXPECT_EQ(npc.FindIncomingProjectile(side), c.found);
        EXPECT_FLOAT_EQ(side, c.side);
    }
    // Only the nearest counts, and the character's own shots never do.
    pool.ClearAll();
    // The squared distances are 1.44, 1.96 and 2.56, all below 3. If the character's own shot
    // counted it would win and give -1; the nearest foreign one is on the right and gives 1.
    Incoming({1.2f, 0.0f, 0.0f}, 0).shooter = &npc;
    Incoming({-1.4f, 0.0f, 0.0f}, 1);
    Incoming({1.6f, 0.0f, 0.0f}, 2);
    float side = 0.0f;
    EXPECT_TRUE(npc.FindIncomingProjectile(side));
    EXPECT_FLOAT_EQ(side, 1.0f);
}

TEST_F(AICharacterCombatTest, ShouldDodgeNeedsATargetNoPauseNoCoverAndTheChance) {
    Npc enemy;
    npc.own.vitalRadius = 3.0f;
    // This projectile stays within reach for the whole test, so each change in the answer below
    // comes from the one condition just altered.
    Incoming({-1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(npc.ShouldDodge()); // no target
    npc.target = &enemy;
    npc.dodgeChance = 100.0f;
    EXPECT_TRUE(npc.ShouldDodge());
    npc.pauseMs = 10;
    EXPECT_FALSE(npc.ShouldDodge());
    npc.pauseMs = 0;
    npc.dodgeChance = 0.0f;
    int dodges = 0;
    for (int i = 0; i < 100; ++i) dodges += npc.ShouldDodge();
    EXPECT_LE(dodges, 2); // only a draw of exactly 0 passes a chance of 0
    // The enemy is local and goes before the fixture's character does, so the pointer is cleared
    // first. The tests below do the same for their own local targets.
    npc.target = nullptr;
}

TEST_F(AICharacterCombatTest, DodgeRollsAwayByTheProjectilesSideAndEndsWithTheState) {
    npc.own.vitalRadius = 3.0f;
    struct Case {
        Vec3 offset;
        const char* state;
    } cases[] = {{{-1.0f, 0.0f, 0.0f}, "Roll_Right"},
                 {{1.0f, 0.0f, 0.0f}, "Roll_Left"},
                 {{0.0f, -1.0f, 0.0f}, "Roll_Back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        pool.ClearAll();
        // Each case starts from Idle, so the roll of the case before cannot be mistaken for the
        // new one.
        npc.Enter("Idle");
        Incoming(c.offset);
        npc.SetMoveAction(AICharacter::MoveDodge);
        npc.UpdateMoveAction();
        EXPECT_STREQ(npc.StateName(), c.state);
        npc.UpdateMoveAction();
        EXPECT_FALSE(npc.moveActionDone);
        // The dodge lasts as long as its state's animation. Clearing this flag stands for the
        // animation having ended, and it is set again afterwards for the next case.
        npc.player.playing = false;
        npc.UpdateMoveAction();
        EXPECT_TRUE(npc.moveActionDone);
        npc.player.playing = true;
    }
    // Nothing incoming: the character stands.
    pool.ClearAll();
    npc.SetMoveAction(AICharacter::MoveDodge);
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.moveAction, AICharacter::MoveStand);
}

TEST(AICharacterCombat, DodgeFallsBackToStrafingAndStandsWithoutAnyDodgeState) {
    GroundLevel level{FlatGround()};
    ProjectilePool pool;
    struct Case {
        bool rolls, strafes;
        // An empty name marks the case where the machine has no dodge state at all; the action
        // must then turn into standing instead of waiting for a dodge that cannot start.
        const char* state;
    } cases[] = {{false, true, "Strafe_Right"}, {false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MoveMachine machine(true, true, c.strafes ? DodgeStates(c.rolls) : std::vector<W::State>{});
        MoveNpc npc(machine);
        npc.Place({0.0f, 0.0f, 0.0f}, South);
        npc.own.vitalRadius = 3.0f;
        Projectile& p = pool.GetRecord(0);
        p.state = Projectile::Launched;
        p.position = collision::Add(npc.Position(), {-1.0f, 0.0f, 0.0f});
        npc.SetMoveAction(AICharacter::MoveDodge);
        npc.UpdateMoveAction();
        if (*c.state) {
            EXPECT_STREQ(npc.StateName(), c.state);
            EXPECT_EQ(npc.moveAction, AICharacter::MoveDodge);
        } else {
            EXPECT_EQ(npc.moveAction, AICharacter::MoveStand);
        }
        pool.ClearAll();
    }
}

// Covers read from level records beside a written ground and a written mesh of the cover
// category that is no cover object.
class AICharacterCoverTest : public AICharacterCombatTest {
protected:
    AICharacterCoverTest() {
        level.Add(ground_fixture::Block(3.0f, 1.0f, 1.0f, Actor::CoverProbeFilter, 1.0f));
        level.Build();
        npc.own.detectionRange = 20.0f;
        // The target stands to the south, so the side of a cover that hides the character is the
        // one facing north (+y).
        npc.targetPosition = {0.0f, -10.0f, 0.0f};
    }
    // Both lean-out values of every corner: each side has a start and an end position.
    // A 4 x 4 cover standing on the ground at (x, y).
    Cover& AddCover(const Vec3& at) {
        Cover& cover =
            covers.Add({1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {}, {at.x, at.y, 0.5f}, {4, 4, 1});
        // The cover is added after the level was built, so the tree is rebuilt to let the searches
        // that follow find it.
        level.world.RebuildTree();
        return cover;
    }
    // Compares addresses and not contents, because coverPoint has to point into the cover's own
    // list; a segment with equal values elsewhere does not count. A null pointer belongs to no
    // cover.
    static bool Owns(Cover& cover, const CoverSegment* s) {
        for (int side = 0; side < Cover::SideCount; ++side)
            for (const CoverSegment& own : cover.GetSegments(side))
                if (&own == s) return true;
        return false;
    }

    CoverFixture covers;
};

TEST_F(AICharacterCoverTest, APointWithinFiveUnitsOfTheTargetIsNeverTaken) {
    // The near cover's hidden side lies about 4 units from the target.
    Cover& near = AddCover({0.0f, -8.0f, 0.0f});
    EXPECT_FALSE(npc.FindCover());
    EXPECT_EQ(npc.coverPoint, nullptr);
    Cover& far = AddCover({8.0f, -4.0f, 0.0f});
    ASSERT_TRUE(npc.FindCover());
    EXPECT_TRUE(Owns(far, npc.coverPoint));
    EXPECT_FALSE(Owns(near, npc.coverPoint));
    EXPECT_EQ(npc.coverSource, &far);
    // Taking a point reserves it by setting active to 0, which keeps later searches away from it
    // until it is left.
    EXPECT_EQ(npc.coverPoint->active, 0);
    // The side toward the target is closed: the kept bits lean out the other way.
    EXPECT_EQ(npc.coverFlags & 1, 0);
    EXPECT_NE(npc.coverFlags, 0);
    // The goal keeps the character's own height and lies 0.4 out from the point along its normal,
    // so the character stands in front of the cover and not inside it.
    EXPECT_FLOAT_EQ(npc.coverGoal.z, npc.Position().z);
    const Vec3 out = collision::Sub(npc.coverGoal, npc.coverPoint->position);
    EXPECT_NEAR(collision::Dot(out, *npc.coverPoint->normal), 0.4f, 1e-4f);
}

TEST_F(AICharacterCoverTest, TheNearestOpenPointWinsAndLeavingFreesIt) {
    Cover& a = AddCover({-5.0f, 5.0f, 0.0f});
    Cover& b = AddCover({5.0f, 5.0f, 0.0f});
    ASSERT_TRUE(npc.FindCover());
    CoverSegment* first = npc.coverPoint;
    ASSERT_NE(first, nullptr);
    // A second search skips the reserved point and leaves the first cover.
    ASSERT_TRUE(npc.FindCover());
    // The old point is still reserved while the second search runs, so it cannot be chosen again;
    // by the end it has been freed and only the new one is held.
    EXPECT_NE(npc.coverPoint, first);
    EXPECT_EQ(first->active, 1);
    EXPECT_TRUE(Owns(a, npc.coverPoint) || Owns(b, npc.coverPoint));
    CoverSegment* held = npc.coverPoint;
    // The search reserves a point but does not change how the character moves, so the mode is set
    // by hand to give LeaveCover something to end.
    npc.SetMoveMode(Actor::ModeCover);
    npc.LeaveCover();
    EXPECT_EQ(held->active, 1);
    EXPECT_EQ(npc.coverPoint, nullptr);
    EXPECT_EQ(npc.coverSource, nullptr);
    EXPECT_EQ(npc.GetMoveMode(), Actor::ModeGround);
    // It stepped out along the point's normal by the body's horizontal half diagonal.
    const Vec3& e = npc.capsuleBody->halfExtents;
    EXPECT_NEAR(HorizontalDistance(npc.Position(), held->position), std::hypot(e.x, e.y), 1e-4f);
    // Without a cover nothing changes, not even the flight mode.
    npc.SetMoveMode(Actor::ModeFlight);
    npc.LeaveCover();
    EXPECT_EQ(npc.GetMoveMode(), Actor::ModeFlight);
}

TEST_F(AICharacterCoverTest, MovingIntoCoverEndsInTheCoverModeOrAtOnceWithoutCover) {
    npc.SetMoveAction(AICharacter::MoveToCover);
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone); // nothing to hide behind

    // The cover stands between the character and the target, a little to the target's right.
    AddCover({0.0f, -6.0f, 0.0f});
    npc.targetPosition = {3.0f, -20.0f, 0.0f};
    npc.SetMoveAction(AICharacter::MoveToCover);
    bool arrived = false;
    // The limit of 60 rounds turns a character that never arrives into a failed assertion instead
    // of an endless loop. UpdateMoveAction decides where to go and Move carries it out, so both
    // are needed in each round.
    for (int frame = 0; frame < 60 && !arrived; ++frame) {
        npc.UpdateMoveAction();
        arrived = npc.moveActionDone;
        npc.Move(0.2f);
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(npc.GetMoveMode(), Actor::ModeCover);
    EXPECT_NE(npc.coverPoint, nullptr);
}

TEST_F(AICharacterCombatTest, CoverSideByThePointsBitsTheAimAndTheTargetsSide) {
    const Vec3 normal{0.0f, 1.0f, 0.0f};
    CoverSegment point;
    point.normal = &normal;
    // Without a cover point there is no side to choose, and the answer is 0.
    EXPECT_EQ(npc.GetCoverSide(), 0);
    npc.coverPoint = &point;
    // The answer is a single bit out of the point's flags: 4 for over the top, 1 and 2 for the two
    // sides, 0 when the point offers nothing. Where the top and both sides are open, an aimed shot
    // goes over the top only if the target lies along the normal, as at (0, -5); at (5, 0) it is
    // square to the normal and a side is taken.
    struct Case {
        uint8_t bits;
        bool aimed;
        Vec3 target;
        int32_t side;
    } cases[] = {
        {4, false, {3.0f, 1.0f, 0.0f}, 4},     // over the top without aiming
        {4 | 3, true, {0.0f, -5.0f, 0.0f}, 4}, // facing the normal
        {4 | 3, true, {5.0f, 0.0f, 0.0f}, 1},  // beside, to the left: away from it is right
        {3, true, {-5.0f, 0.0f, 0.0f}, 2},     // to the right (-x)
        {2, false, {-5.0f, 0.0f, 0.0f}, 2},    // only one side
        {0, false, {-5.0f, 0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bits));
        point.flags = c.bits;
        npc.aimedShot = c.aimed;
        npc.targetPosition = c.target;
        EXPECT_EQ(npc.GetCoverSide(), c.side);
    }
    // The point is local while npc belongs to the fixture and outlives it, so the pointer must not
    // be left behind.
    npc.coverPoint = nullptr;
}

TEST_F(AICharacterCombatTest, EndingTheAimedShotGoesBackToTheCoverPose) {
    // With no aimed shot under way there is nothing to end, and the call says so by returning
    // false.
    EXPECT_FALSE(npc.EndAimedShot());
    npc.aimedShot = true;
    npc.SetMoveMode(Actor::ModeCover);
    // The stored cover pose differs from the current one in both place and facing (the origin,
    // looking south), so the checks below show that each of them is restored.
    npc.coverPosition = {1.0f, 2.0f, npc.Position().z};
    npc.coverRotation = ai_steering::LookAlong({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(npc.EndAimedShot());
    EXPECT_FALSE(npc.aimedShot);
    EXPECT_FLOAT_EQ(npc.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(npc.Position().y, 2.0f);
    EXPECT_NEAR(npc.Forward().x, 1.0f, 1e-5f);
    npc.SetMoveMode(Actor::ModeGround);
}

TEST_F(AICharacterCombatTest, FlightSteersBackToTheRingAndAlongIt) {
    // The centre is 10 units away along +y. A ring from 5 to 15 therefore contains the character,
    // while one from 2 to 4 lies well inside its position.
    npc.circleCentre = {0.0f, 10.0f, 0.0f};
    // On the ring the heading is the tangent; far outside it bends toward the centre.
    struct Case {
        float minRadius, maxRadius;
        bool inward;
    } cases[] = {{5.0f, 15.0f, false}, {2.0f, 4.0f, true}};
    for (const Case& c : cases) {
        npc.Place({0.0f, 0.0f, 0.0f}, South);
        // The steering is repeated so that the heading can settle before it is measured. As the
        // centre lies along +y, the y part of the facing tells how far it points inward: 0 is the
        // tangent, 1 straight at the centre.
        for (int i = 0; i < 30; ++i) npc.SteerAroundPivot(c.minRadius, c.maxRadius);
        const float towardCentre = npc.Forward().y;
        if (c.inward)
            EXPECT_GT(towardCentre, 0.3f);
        else
            EXPECT_NEAR(towardCentre, 0.0f, 1e-3f);
    }
    // At the centre there is no ring to follow.
    npc.Place(npc.circleCentre, South);
    npc.SteerAroundPivot(1.0f, 2.0f);
    EXPECT_NEAR(npc.Forward().y, -1.0f, 1e-6f);
}

TEST_F(AICharacterCombatTest, TakeOffAndLandingFinishWithTheFlightStage) {
    npc.own.flyPivotSpread = 8.0f;
    // Take-off moves the stage from 1 to 2 and is done once it reads 3; landing sets 4 and is done
    // once it reads 1. The test writes 3 and 1 itself, since UpdateMoveAction only waits for them.
    npc.flightStage = 1;
    npc.SetMoveAction(AICharacter::MoveTakeOff);
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.GetMoveMode(), Actor::ModeFlight);
    EXPECT_EQ(npc.flightStage, 2);
    EXPECT_FALSE(npc.moveActionDone);
    npc.flightStage = 3;
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);

    npc.SetMoveAction(AICharacter::MoveLand);
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.flightStage, 4);
    EXPECT_FALSE(npc.moveActionDone);
    npc.flightStage = 1;
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);
}

TEST_F(AICharacterCombatTest, TheTeleportEndsOnTheFirstFrameAtAThousandMilliseconds) {
    npc.SetMoveAction(AICharacter::MoveTeleport);
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone); // no reserved point

    const Vec3 normal{0.0f, 1.0f, 0.0f};
    CoverSegment point;
    point.position = {4.0f, 4.0f, 0.0f};
    point.normal = &normal;
    // The teleport takes its destination from the point held in ai, not from the coverPoint member
    // that the cover tests above use.
    npc.ai.coverPoint = &point;
    npc.SetEnabled(false);
    npc.SetMoveAction(AICharacter::MoveTeleport);
    npc.UpdateMoveAction();
    // The character arrives one unit out from the point along its normal: y is 4 + 1 = 5.
    EXPECT_FLOAT_EQ(npc.teleportTo.y, 5.0f);
    EXPECT_TRUE(npc.GetFlags() & Entity::FlagHidden);
    // The update that starts the teleport is already counted. Ten steps of 100 ms then reach 1000,
    // and the limit of 20 keeps the loop from running on if the teleport never ends.
    int frames = 1;
    while (!npc.moveActionDone && frames < 20) {
        npc.teleportElapsedMs += 100; // the NPC's teleport movement
        npc.UpdateMoveAction();
        ++frames;
    }
    EXPECT_EQ(npc.teleportElapsedMs, 1000);
    EXPECT_EQ(npc.moveAction, AICharacter::MoveStand);
    EXPECT_TRUE(npc.GetFlags() & Entity::FlagHidden) << "an inactive character stays hidden";
    // An active one shows again when it arrives.
    npc.SetEnabled(true);
    npc.SetMoveAction(AICharacter::MoveTeleport);
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.GetFlags() & Entity::FlagHidden);
    npc.teleportElapsedMs = 1000;
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);
    EXPECT_FALSE(npc.GetFlags() & Entity::FlagHidden);
    npc.ai.coverPoint = nullptr;
}

TEST(AICharacterCombat, TheTeleportEndsStandingThoughItsStateHoldsOn) {
    GroundLevel level{FlatGround()};
    // The teleport's state (action 89) holds on (0x800) until something forces it out.
    MoveMachine machine(
        true, true, {MoveState("Teleport", {{"StateLabel", 89}, {"navigationActionList", 12}})});
    MoveNpc npc(machine);
    npc.Place({0.0f, 0.0f, 0.0f}, South);
    const Vec3 normal{0.0f, 1.0f, 0.0f};
    CoverSegment point;
    point.position = {4.0f, 4.0f, 0.0f};
    point.normal = &normal;
    npc.ai.coverPoint = &point;
    npc.SetMoveAction(AICharacter::MoveTeleport);
    npc.UpdateMoveAction();
    ASSERT_STREQ(npc.StateName(), "Teleport");
    ASSERT_TRUE(npc.currentState->Has(ActorStateDef::NotInterruptible));
    npc.teleportElapsedMs = 1000; // the NPC's teleport movement
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);
    // Being done is not enough: the state cannot be interrupted, so the character would stay in
    // its teleport pose if arriving did not force the change to Idle.
    EXPECT_STREQ(npc.StateName(), "Idle");
    // The force must not outlast that one change, or later changes would also break into states
    // that are meant to hold.
    EXPECT_FALSE(npc.forceStateChange);
    npc.ai.coverPoint = nullptr;
}

} // namespace

namespace {

// Indices are used because the collection's attack states are stored as indices. An unknown name
// gives -1, which matches no state.
int32_t StateIndex(MoveNpc& npc, const char* name) {
    const ActorStateDef* s = npc.stateCollection->FindStateByName(PooledString(name));
    return s ? s->index : -1;
}

TEST_F(AICharacterCombatTest, AMeleeBandAttacksWhenItsTimerRunsOutWithEitherStateAboutHalfTheTime) {
    Npc enemy;
    EXPECT_EQ(npc.PrepareAttack(), 0); // no target
    npc.target = &enemy;
    weapon.weaponType = 0;
    AttackRangeEntry band;
    band.minRange = 1.0f;
    band.maxRange = 5.0f;
    // Each call adds the frame's 50 ms to the band's timer, so the first call (50) returns 0 and
    // the second (100) attacks with -1 and sets the timer back to 0.
    band.timer = 100;
    band.randStates = {{0, PooledString("Walk")}, {1, PooledString("Run")}};
    weapon.rangeSelectors.push_back(std::move(band));
    weapon.rangeSelectors.push_back(AttackRangeEntry{}); // no states: never attacks
    weapon.rangeSelectors.back().maxRange = 5.0f;
    // One running timer for each entry of rangeSelectors, in the same order, so the two lists must
    // be equally long.
    npc.meleeBandTimers.assign(2, 0);
    npc.frameMs = 50.0f;
    npc.targetPosition = {0.0f, -3.0f, 0.0f};
    EXPECT_EQ(npc.PrepareAttack(), 0);
    EXPECT_EQ(npc.PrepareAttack(), -1);
    EXPECT_EQ(npc.meleeBandTimers[0], 0);
    int walks = 0;
    for (int i = 0; i < 400; ++i) {
        // The choice is cleared before each round so that the next attack has to draw one of the
        // two states again.
        npc.attackState = nullptr;
        npc.PrepareAttack();
        ASSERT_EQ(npc.PrepareAttack(), -1);
        walks += npc.attackState->index == StateIndex(npc, "Walk");
    }
    // With even chances 400 rounds give about 200 walks with a standard deviation of 10, so these
    // bounds leave four deviations on either side.
    EXPECT_GT(walks, 160);
    EXPECT_LT(walks, 240);
    // Outside every band nothing attacks.
    npc.attackState = nullptr;
    // At 8 units the target is beyond the 5 of both bands. Four calls add up to 200 ms, twice the
    // band's timer, so a timer that still ran out here would show.
    npc.targetPosition = {0.0f, -8.0f, 0.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(npc.PrepareAttack(), 0);
    npc.target = nullptr;
}

TEST_F(AICharacterCombatTest, AFirearmPicksTheAimedOrFreeAttackStateOnceThenReportsItReady) {
    Npc enemy;
    npc.target = &enemy;
    weapon.weaponType = 1;
    ActorStateCollection* states = npc.stateCollection;
    EXPECT_EQ(npc.PrepareAttack(), 0); // the machine has no attack states
    // The first call above found no attack state and returned 0; from here on there is one for
    // aimed and one for free shots, with different names so they can be told apart.
    states->aimedAttackState = StateIndex(npc, "Run");
    states->freeAttackState = StateIndex(npc, "Sprint");
    struct Case {
        bool forceAim;
        const char* state;
    } cases[] = {{true, "Run"}, {false, "Sprint"}};
    // A chance of -1 rules out a random aimed shot, which leaves forceAimShoot as the one thing
    // that decides between the two states.
    npc.own.aimingChance = -1.0f; // no draw reaches it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        weapon.forceAimShoot = c.forceAim;
        // A return of 1 means that a state was just chosen, and -1 that the chosen state is ready
        // to use. The test does not clear attackState between the cases, yet the second gives 1
        // again because the wanted state has changed from Run to Sprint.
        EXPECT_EQ(npc.PrepareAttack(), 1);
        EXPECT_EQ(npc.aimedShot, c.forceAim);
        EXPECT_EQ(npc.attackState->index, StateIndex(npc, c.state));
        EXPECT_EQ(npc.PrepareAttack(), -1);
    }
    npc.target = nullptr;
}

} // namespace

namespace {

// A cover state of action, with a timed transition on event to target when one is given.
W::State CoverState(const char* name, int32_t action, int32_t event = -1,
                    const char* target = nullptr) {
    W::State s = MoveState(name, {{"StateType", 1}, {"coverActionList", action}});
    if (target) {
        // The event comes in two parts that belong together: the transition goes to the state
        // itself and the track that times it to the state's first group.
        auto [transition, track] = ground_fixture::TimedOn(event, target, 0);
        s.transitions.push_back(transition);
        s.groups[0].tracks.push_back(track);
    }
    return s;
}

TEST(AICharacterCombat, InCoverTheAttackStateIsFoundAndTheCoverStateKeptThoughItHoldsOn) {
    GroundLevel level{FlatGround()};
    // The aiming and firing states of cover hold on (0x800) until something forces them out.
    MoveMachine machine(true, true,
                        {CoverState("Cover_Idle", 0, 8, "Cover_Aim"), CoverState("Cover_Aim", 21),
                         CoverState("Cover_Fire_Idle", 0, 26, "Cover_Fire"),
                         CoverState("Cover_Fire", 20)});
    struct Case {
        bool aimed;
        const char* inCover;
        const char* attack;
    } cases[] = {{true, "Cover_Idle", "Cover_Aim"}, {false, "Cover_Fire_Idle", "Cover_Fire"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        // A new character for each case, so the state and attack found in the first cannot carry
        // over into the second.
        MoveNpc npc(machine);
        ground_fixture::RecordingController recorder(&npc);
        npc.Place({0.0f, 0.0f, 0.0f}, South);
        WeaponDef weapon;
        weapon.weaponType = 1;
        weapon.forceAimShoot = c.aimed;
        npc.currentWeapon = &weapon;
        npc.own.aimingChance = -1.0f;
        Npc enemy;
        npc.target = &enemy;
        // The enemy merely fills the role of the cover object here; the test needs some entity
        // there, not a real cover.
        npc.coverSource = &enemy;
        npc.SetMoveMode(Actor::ModeCover);
        npc.Enter(c.inCover);
        ASSERT_STREQ(npc.StateName(), c.inCover);
        // The attack state is the one that the cover state leads to by its timed event, 8 for
        // aiming and 26 for firing. It is found without the character ending up in it: attackState
        // names Cover_Aim while the character is back in Cover_Idle.
        EXPECT_EQ(npc.PrepareAttack(), -1);
        ASSERT_NE(npc.attackState, nullptr);
        EXPECT_TRUE(npc.attackState->Has(ActorStateDef::NotInterruptible));
        EXPECT_STREQ(npc.attackState->GetData()->name->c_str(), c.attack);
        EXPECT_STREQ(npc.StateName(), c.inCover) << "back in the state it was in";
        // The enemy and the weapon are declared after npc and are destroyed before it, so npc must
        // let go of them first.
        npc.coverSource = nullptr;
        npc.target = nullptr;
        npc.currentWeapon = nullptr;
    }
}

TEST_F(AICharacterCombatTest, AShotOnFootWaitsItsDelayThenEntersTheAttackStateAndFinishes) {
    Npc enemy;
    npc.target = &enemy;
    weapon.weaponType = 1;
    // Equal bounds take chance out of the burst size and the delay. At 50 ms a frame the 100 ms
    // delay needs two updates after the one that draws the burst.
    weapon.freeShootBurstMin = weapon.freeShootBurstMax = 2;
    npc.own.freeShootDelayMin = npc.own.freeShootDelayMax = 100;
    npc.frameMs = 50.0f;
    npc.attackState = npc.GetStateDef(StateIndex(npc, "Run"));
    npc.SetMoveAction(AICharacter::MoveShoot);
    npc.UpdateMoveAction();
    EXPECT_EQ(npc.burstShotsLeft, 2);
    npc.UpdateMoveAction();
    EXPECT_FALSE(npc.moveActionDone);
    EXPECT_STRNE(npc.StateName(), "Run");
    npc.UpdateMoveAction(); // the delay ran out
    EXPECT_STREQ(npc.StateName(), "Run");
    // Entering the state uses up attackState and keeps it as the previous one. The action is done
    // at that moment, not when the burst's shots have been fired.
    EXPECT_EQ(npc.previousAttackState, npc.GetStateDef(StateIndex(npc, "Run")));
    EXPECT_EQ(npc.attackState, nullptr);
    EXPECT_TRUE(npc.moveActionDone);
    // A target that goes before the shot ends the action.
    npc.attackState = npc.GetStateDef(StateIndex(npc, "Run"));
    npc.SetMoveAction(AICharacter::MoveShoot);
    npc.UpdateMoveAction();
    npc.target = nullptr;
    npc.UpdateMoveAction();
    EXPECT_TRUE(npc.moveActionDone);
    // The action ended before the state was entered, so the chosen attack is still there unused.
    EXPECT_NE(npc.attackState, nullptr);
}

TEST_F(AICharacterCombatTest, TheAimSectorFollowsTheTargetAroundTheFacingWhileAiming) {
    Npc enemy;
    npc.target = &enemy;
    // The character faces south (-y); a target to its east lies on its right.
    struct Case {
        Vec3 at;
        int32_t sector;
    } cases[] = {
        {{0.0f, -10.0f, 0.0f}, 2}, {{0.0f, 10.0f, 0.0f}, 6}, {{10.0f, 0.0f, 0.0f}, 4},
        {{-10.0f, 0.0f, 0.0f}, 0}, {{6.0f, -5.0f, 0.0f}, 3}, {{-6.0f, 5.0f, 0.0f}, 7},
    };
    // The circle is cut into eight sectors of 45 degrees, counted from -x by way of -y, so
    // straight ahead is 2. A target at (6, -5) lies about 140 degrees round, and 140 / 45 = 3.1
    // puts it in sector 3; (-6, 5) lies at about 320 degrees, in sector 7.
    for (const Case& c : cases) {
        enemy.SetTransform(c.at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        npc.UpdateAimSector(true);
        EXPECT_EQ(npc.coverPose, c.sector) << c.at.x << ", " << c.at.y;
    }
    npc.UpdateAimSector(false);
    EXPECT_EQ(npc.coverPose, -1) << "not aiming";
    // A sector is set again first, so the -1 that follows comes from losing the target and is not
    // left over from the call before.
    npc.UpdateAimSector(true);
    npc.target = nullptr;
    npc.UpdateAimSector(true);
    EXPECT_EQ(npc.coverPose, -1) << "no target";
}

TEST_F(AICharacterCombatTest, PathBurstsRunTheirStagesAndPauseAfterTheShots) {
    Npc enemy;
    npc.target = &enemy;
    weapon.weaponType = 1;
    weapon.freeShootBurstMin = weapon.freeShootBurstMax = 3;
    npc.own.aimingChance = -1.0f;
    npc.own.freeShootDelayMin = npc.own.freeShootDelayMax = 100;
    npc.stateCollection->freeAttackState = StateIndex(npc, "Sprint");
    // A frame as long as the shot delay, so each wait between the early stages takes one update
    // and the stages can be checked one by one.
    npc.frameMs = 100.0f;
    npc.UpdateBurstFire(); // a new attack state is chosen
    EXPECT_EQ(npc.burstStage, 0);
    npc.UpdateBurstFire(); // ready: the burst starts
    EXPECT_EQ(npc.burstStage, 1);
    EXPECT_EQ(npc.burstShotsLeft, 3);
    EXPECT_STREQ(npc.StateName(), "Sprint");
    npc.UpdateBurstFire();
    EXPECT_EQ(npc.burstStage, 2);
    npc.UpdateBurstFire();
    EXPECT_EQ(npc.burstStage, 3);
    ASSERT_TRUE(npc.currentState->Has(ActorStateDef::Attack));
    npc.UpdateBurstFire(); // the firing state waits for the shots
    EXPECT_EQ(npc.burstStage, 3);
    // OnShotFired counts the burst down. Until all three shots are reported, stage 3 does not move
    // on, however many updates pass.
    for (int shot = 0; shot < 3; ++shot) npc.OnShotFired();
    npc.UpdateBurstFire();
    EXPECT_EQ(npc.burstStage, 4);
    EXPECT_GE(npc.burstTimerMs, 500);
    EXPECT_LT(npc.burstTimerMs, 1000);
    // The pause is at most 999 ms and each update takes off 100, so ten updates are enough to get
    // back to stage 0.
    for (int i = 0; i < 10 && npc.burstStage == 4; ++i) npc.UpdateBurstFire();
    EXPECT_EQ(npc.burstStage, 0);
    npc.target = nullptr;
}

TEST_F(AICharacterCombatTest, TheCoverGaitIsCachedOnceWhenFacingTheGoal) {
    struct Case {
        const char* state;
        Vec3 goalDirection;
        const char* cached;
    } cases[] = {
        {"Run", {0.0f, -1.0f, 0.0f}, "Run"},
        {"Walk", {0.0f, -1.0f, 0.0f}, "Walk"},
        {"Run", {0.342f, -0.94f, 0.0f}, nullptr}, // 20 degrees off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // -1 stands for nothing cached. Without this reset the state cached by the first case
        // would stay in place for the others.
        npc.cachedMoveState = -1;
        npc.Enter(c.state);
        npc.goalDirection = c.goalDirection;
        npc.CacheCoverMoveState();
        EXPECT_EQ(npc.cachedMoveState, c.cached ? StateIndex(npc, c.cached) : -1);
    }
    // Once set it stays, whatever the gait.
    npc.cachedMoveState = StateIndex(npc, "Walk");
    npc.Enter("Run");
    npc.goalDirection = South;
    npc.CacheCoverMoveState();
    EXPECT_EQ(npc.cachedMoveState, StateIndex(npc, "Walk"));
}

TEST(AICharacterCombat, APathIsClearWhenNeitherSideRayMeetsAWall) {
    GroundLevel level{FlatGround(),
                      ground_fixture::Block(3.0f, 1.0f, 1.0f, ground_fixture::Solid, 4.0f)};
    MoveMachine machine;
    MoveNpc npc(machine);
    npc.Place({0.0f, 0.0f, 0.0f}, South);
    // A path to the spot the character already stands on has no length and no direction, and is
    // reported as not clear.
    EXPECT_FALSE(npc.IsPathClearTo(npc.Position()));
    EXPECT_TRUE(npc.IsPathClearTo({0.0f, -5.0f, 0.0f}));
    EXPECT_FALSE(npc.IsPathClearTo({0.0f, 5.0f, 0.0f}));
    // The wall ends at x = 2: a ray beside it still hits when the other passes.
    EXPECT_FALSE(npc.IsPathClearTo({2.1f, 5.0f, 0.0f}));
    EXPECT_TRUE(npc.IsPathClearTo({6.0f, 5.0f, 0.0f}));
}

} // namespace

namespace {

// A cover machine that refuses the fire event until it is ready, then takes it.
class CoverFireController : public ground_fixture::RecordingController {
public:
    using RecordingController::RecordingController;
    // The base is called first so that the event is recorded even when it is refused. Only event
    // 26 has its answer replaced, by the ready flag; other events keep the base's answer.
    int32_t HandleTimedEvent(int32_t event, int32_t time) override {
        const int32_t taken = RecordingController::HandleTimedEvent(event, time);
        return event == 26 ? int32_t(ready) : taken;
    }
    bool ready = false;
};

TEST_F(AICharacterCombatTest, FromCoverTheCharacterPeeksOutFiresAndStopsByControllerEvents) {
    CoverFireController recorder(&npc);
    Npc enemy;
    npc.target = &enemy;
    weapon.weaponType = 1;
    weapon.freeShootBurstMin = weapon.freeShootBurstMax = 1;
    npc.own.freeShootDelayMin = npc.own.freeShootDelayMax = 50;
    // A chance of 100 makes the peek certain, and the equal bounds fix it at 100 ms, which is two
    // frames of 50 ms. The shot delay of 50 ms then takes one frame more.
    npc.own.peekingChance = 100.0f;
    npc.own.peekingMin = npc.own.peekingMax = 100;
    npc.frameMs = 50.0f;
    const Vec3 normal{0.0f, 1.0f, 0.0f};
    CoverSegment point;
    point.position = {2.0f, 3.0f, npc.Position().z};
    point.normal = &normal;
    point.flags = 1; // leans out of side 1 only
    npc.coverPoint = &point;
    npc.coverSource = &enemy;
    npc.SetMoveMode(Actor::ModeCover);
    npc.SetMoveAction(AICharacter::MoveShoot);
    npc.UpdateMoveAction();
    // The events tell the course of the shot: 7 starts the peek, 13 ends it and steps out, 26 asks
    // for fire and 27 stops it.
    EXPECT_EQ(recorder.events, std::vector<int32_t>{7});
    EXPECT_EQ(npc.peekTimerMs, 100);
    // The cover pose is taken at the point.
    EXPECT_FLOAT_EQ(npc.Position().x, 2.0f);
    EXPECT_FLOAT_EQ(npc.Position().y, 3.0f);
    npc.UpdateMoveAction();
    npc.UpdateMoveAction(); // the peek ends: out of cover
    EXPECT_EQ(recorder.events, (std::vector<int32_t>{7, 13}));
    npc.UpdateMoveAction(); // the delay ends: fire, refused by a state not ready for it
    EXPECT_EQ(recorder.events.back(), 26);
    // A refused fire event neither ends the action nor uses up the burst; it is sent again at each
    // update until the controller takes it.
    npc.UpdateMoveAction(); // tried again at the next step
    EXPECT_EQ(recorder.events, (std::vector<int32_t>{7, 13, 26, 26}));
    EXPECT_FALSE(npc.moveActionDone);
    recorder.ready = true;
    npc.UpdateMoveAction(); // taken
    EXPECT_EQ(recorder.events.back(), 26);
    npc.OnShotFired();
    npc.UpdateMoveAction(); // the burst is spent: stop firing
    EXPECT_EQ(recorder.events.back(), 27);
    EXPECT_TRUE(npc.moveActionDone);
    npc.coverPoint = nullptr;
    npc.coverSource = nullptr;
    npc.SetMoveMode(Actor::ModeGround);
    npc.target = nullptr;
}

} // namespace

namespace {

float RotationDot(const Quat& a, const Quat& b) {
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

TEST_F(AICharacterCombatTest, TheTurningSoundLoopsWhileTheBodyTurnsTowardTheTarget) {
    Npc enemy;
    enemy.SetTransform({5.0f, 0.0f, npc.Position().z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    npc.target = &enemy;
    weapon.weaponType = 1;
    weapon.freeShootBurstMin = weapon.freeShootBurstMax = 1;
    // The eight updates of this test add up to 400 ms, far below the delay, so the shot is never
    // fired and turning is all that happens.
    npc.own.freeShootDelayMin = npc.own.freeShootDelayMax = 5000;
    npc.own.turnSpeed = 0.5f;
    npc.own.turnSound = PooledString("Turn_Loop");
    npc.frameMs = 50.0f;
    npc.attackState = npc.GetStateDef(StateIndex(npc, "Run"));
    npc.SetMoveAction(AICharacter::MoveShoot);
    npc.UpdateMoveAction(); // the burst is drawn
    // A quarter turn toward the target, halved each frame: the sound plays until the body is
    // within a few degrees, then fades out.
    std::vector<bool> playing;
    for (int i = 0; i < 7; ++i) {
        npc.UpdateMoveAction();
        playing.push_back(npc.GetCurrentSoundLabel() == PooledString("Turn_Loop"));
    }
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, false, false, false}));
    // Seven halvings bring 90 degrees down to about 0.7, whose cosine is within 0.0001 of 1.
    EXPECT_NEAR(npc.Forward().x, 1.0f, 1e-3f);
    EXPECT_FALSE(npc.moveActionDone);
    npc.target = nullptr;
}

TEST_F(AICharacterCombatTest, AnAimedShotFromCoverTurnsTheMuzzlesLineOntoTheTarget) {
    Npc enemy;
    enemy.SetTransform({2.0f, 12.0f, npc.Position().z}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    npc.target = &enemy;
    npc.targetPosition = {2.0f, 12.0f, 1.4f};
    weapon.weaponType = 1;
    weapon.aimShootBurstMin = weapon.aimShootBurstMax = 1;
    // The long delay keeps the character waiting with its aim held, so the rotation can be checked
    // before a shot changes the state.
    npc.own.aimShootDelayMin = npc.own.aimShootDelayMax = 5000;
    npc.own.peekingChance = 0.0f;
    npc.AllocateSlots(1);
    npc.SetWeapon(0, &weapon);
    npc.SelectWeapon(0, false, false);
    ASSERT_NE(npc.WeaponHandler::GetCurrent(), nullptr);
    // A muzzle well to one side of the body: aiming differs from plainly facing the target.
    SceneNode muzzle;
    muzzle.SetPositionRotation({1.2f, 3.0f, 1.4f}, Quat{});
    // The node is used outside a scene, so its world matrix is brought up to date by hand; the aim
    // is worked out from the muzzle's world position and rotation.
    muzzle.RefreshWorldMatrix();
    npc.WeaponHandler::GetCurrent()->muzzleNodes.push_back(&muzzle);
    npc.aimedShot = true;
    npc.frameMs = 50.0f;
    const Vec3 normal{0.0f, 1.0f, 0.0f};
    CoverSegment point;
    point.position = {2.0f, 3.0f, npc.Position().z};
    point.normal = &normal;
    point.flags = 1;
    npc.coverPoint = &point;
    npc.coverSource = &enemy;
    npc.SetMoveMode(Actor::ModeCover);
    npc.SetMoveAction(AICharacter::MoveShoot);
    for (int i = 0; i < 3; ++i) npc.UpdateMoveAction(); // the pose, the peek's end, the aim
    const Vec3 forward{0.0f, 1.0f, 0.0f};               // the forward axis without a render scene
    Vec3 direction;
    QuaternionRotateVector(direction, muzzle.GetWorldRotation(), forward);
    // The expected rotation comes from the character's own ComputeAimRotation with the same muzzle
    // and target. The test thus checks that the action applies this result, not that the formula
    // itself is right.
    const Quat aimed = npc.ComputeAimRotation({1.2f, 3.0f, 1.4f}, direction, npc.targetPosition);
    Quat facing;
    QuaternionLookRotation(facing, Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    // These two conditions give the last check its meaning: the aim must differ from plainly
    // facing the target, and the body must not have reached it yet.
    ASSERT_LT(RotationDot(aimed, facing), 0.9999f) << "the offset muzzle needs a turn of its own";
    ASSERT_LT(RotationDot(*npc.GetRotation(), aimed), 0.9999f) << "still in the cover pose";
    npc.UpdateMoveAction(); // waiting for the shot, aiming at the full turn speed
    EXPECT_GT(RotationDot(*npc.GetRotation(), aimed), 0.99999f);
    // The weapon instance holds a pointer to the local muzzle node, so the list is emptied before
    // the node goes out of scope.
    npc.WeaponHandler::GetCurrent()->muzzleNodes.clear();
    npc.coverPoint = nullptr;
    npc.coverSource = nullptr;
    npc.SetMoveMode(Actor::ModeGround);
    npc.target = nullptr;
}

} // namespace
