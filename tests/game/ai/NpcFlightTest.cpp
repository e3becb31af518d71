// Flying, crawling and hovering NPCs on written collision meshes: the take-off, the height band
// and the landing, a crawler that leaves its route, a crawler meeting a wall, and the hoverer's
// height above its target.
#include "engine/core/Quat.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "game/combat/WeaponDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/RootMotionState.h"
#include "tests/game/characters/ActorGroundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace ground_fixture;

constexpr float StepSeconds = 0.1f;

// An NPC of its own definition with its two bodies in the level's world, a model whose root
// motion the test sets, its AI off (the test sets the AI state) and a controller that records
// the events it is sent.
class AirNpc : public Npc {
public:
    AirNpc() : recorder(this) {
        def.walkSpeedFactor = 1.0f;
        definition = &def;
        EnsureTransform();
        SetModel(&model);
        model.rootMotion = std::make_unique<RootMotionState>();
        GiveGroundBodies(*this);
        aiEnabled = false;
        accumulatedSeconds = StepSeconds;
        accumulatedMs = 1000.0f * StepSeconds;
    }
    ~AirNpc() override {
        RemoveGroundBodies(*this);
        SetModel(nullptr);
    }
    void Place(const Vec3& at) { StandOnGround(*this, at); }
    const Vec3& At() const { return *GetPosition(); }

    NPCDef def;
    AnimatedModelInstance model{nullptr};
    RecordingController recorder;
};

// The floor and a wall whose face x = 0 looks toward +x.
void BuildFloorAndWall(GroundLevel& level) {
    level.Add(FlatGround());
    CollisionWriter wall;
    wall.AddBox({-0.5f, 0.0f, 5.0f}, {1.0f, 20.0f, 10.0f}, Solid);
    level.Add(wall);
    level.Build();
}

class NpcFlightTest : public ::testing::Test {
protected:
    void Start(Npc& npc, const char* state) {
        machine.Start(npc, state);
        ASSERT_TRUE(npc.currentState);
    }

    OneMachine machine{"air",
                       {GroundState("Crawl"),
                        GroundState("LeapOff", {{"navigationActionList", 80}, {"StateLabel", 80}}),
                        GroundState("Dive", {{"navigationActionList", 44}})}};
};

TEST_F(NpcFlightTest, ATakeOffRisesAStepAtATimeAndCruisesFromTheFirstStepStartingAtTheBand) {
    GroundLevel level{FlatGround(0.0f, Solid, 50.0f)};
    AirNpc npc;
    npc.def.flyHeightMin = 6.0f;
    npc.def.flyHeightMax = 10.0f;
    npc.def.flySpeed = 3.0f;
    npc.Place({0.0f, 0.0f, 0.0f});
    npc.flightStage = 2;
    int steps = 0;
    while (npc.flightStage == 2 && steps < 30) {
        const float before = npc.heightAboveGround;
        const float z = npc.At().z;
        npc.MoveFlight(100);
        ++steps;
        if (before >= 6.0f) {
            EXPECT_EQ(npc.flightStage, 3) << before;
            EXPECT_NEAR(npc.At().z, z, 1e-4f); // the switching step does not rise
        } else {
            EXPECT_EQ(npc.flightStage, 2) << before;
            EXPECT_NEAR(npc.At().z - z, 0.3f, 1e-4f);
            EXPECT_NEAR(npc.heightAboveGround, npc.At().z, 1e-3f);
        }
        // Forward along the facing at the flying speed too.
        EXPECT_NEAR(npc.GetVelocity().y, -0.3f, 1e-4f);
    }
    EXPECT_EQ(npc.flightStage, 3);
    EXPECT_GE(npc.heightAboveGround, 6.0f);
    EXPECT_LT(npc.heightAboveGround, 6.3f + 1e-3f);
    EXPECT_TRUE(npc.shadowHidden); // above 5 units
    EXPECT_TRUE(npc.IsAirborne());
}

TEST_F(NpcFlightTest, TheHeightBandAndTheLandingMoveByTheFlyingStep) {
    // FlySpeed 3 in 100 ms steps: 0.3 units.
    const struct {
        int32_t stage;
        float height;
        int32_t stageAfter;
        float heightAfter;
    } cases[] = {
        {2, 5.7f, 2, 6.0f},   {2, 6.0f, 3, 6.0f}, // taking off
        {3, 5.0f, 3, 5.3f},   {3, 8.0f, 3, 8.0f}, // cruising: below the band, inside
        {3, 10.5f, 3, 10.2f},                     // above it
        {4, 1.2f, 4, 0.9f},   {4, 1.0f, 1, 1.0f}, // landing: down at 1.0, not 0
        {1, 3.0f, 1, 3.0f},                       // landed: nothing
    };
    for (const auto& k : cases) {
        AirNpc npc;
        npc.def.flyHeightMin = 6.0f;
        npc.def.flyHeightMax = 10.0f;
        npc.def.flySpeed = 3.0f;
        npc.pendingMotion.position = {0.0f, 0.0f, k.height};
        npc.flightStage = k.stage;
        npc.heightAboveGround = k.height;
        npc.AdjustFlightHeight();
        EXPECT_EQ(npc.flightStage, k.stageAfter) << k.stage << " " << k.height;
        EXPECT_NEAR(npc.heightAboveGround, k.heightAfter, 1e-4f) << k.stage << " " << k.height;
        EXPECT_NEAR(npc.pendingMotion.position.z, k.heightAfter, 1e-4f);
    }
}

TEST_F(NpcFlightTest, ALandedFlyerWalks) {
    GroundLevel level{FlatGround()};
    AirNpc npc;
    npc.def.flySpeed = 3.0f;
    npc.Place({0.0f, 0.0f, 0.0f});
    npc.flightStage = 1;
    npc.model.rootMotion->delta = {0.0f, -0.1f, 0.0f};
    npc.MoveFlight(100);
    EXPECT_NEAR(npc.At().y, -0.1f, 1e-4f);
    EXPECT_NEAR(npc.At().z, 0.0f, 1e-4f);
    EXPECT_FALSE(npc.IsAirborne());
}

TEST_F(NpcFlightTest, ACrawlerOffItsRouteLeapsOffAWallButWalksOnFromAGentleSlope) {
    const float tilt = std::sqrt(1.0f - 0.95f * 0.95f);
    const struct {
        Vec3 up;
        bool leaps;
    } cases[] = {{{1.0f, 0.0f, 0.0f}, true}, {{tilt, 0.0f, 0.95f}, false}};
    for (const auto& k : cases) {
        GroundLevel level;
        BuildFloorAndWall(level);
        AirNpc npc;
        Start(npc, "Crawl");
        npc.Place({0.1f, 0.0f, 3.0f});
        npc.SetMoveMode(Actor::ModeCrawl);
        npc.upDir = k.up;
        npc.gravityDir = {-k.up.x, -k.up.y, -k.up.z};
        npc.ai.state = 0;
        npc.MoveCrawl(100);
        EXPECT_EQ(npc.IsLeaping(), k.leaps) << k.up.z;
        if (k.leaps) {
            EXPECT_EQ(npc.GetMoveMode(), Actor::ModeCrawl);
            EXPECT_EQ(npc.currentState->action, 80);
            // Onto the floor, out from the wall.
            EXPECT_NEAR(npc.surfaceMove.point.z, 0.0f, 1e-3f);
            EXPECT_GT(npc.surfaceMove.point.x, 1.0f);
            EXPECT_NEAR(npc.surfaceMove.normal.z, 1.0f, 1e-2f);
        } else {
            EXPECT_EQ(npc.GetMoveMode(), Actor::ModeGround);
            EXPECT_NEAR(npc.upDir.z, 1.0f, 1e-6f);
        }
    }
}

TEST_F(NpcFlightTest, ACrawlerAtTheEndOfItsSurfaceClimbsRoundSharpBendsOrStays) {
    // A crawler on its route stepping 0.4 toward -y: into a wall at right angles, over the far
    // edge of a block's top, and in the air with nothing to crawl on near it.
    const struct {
        const char* name;
        std::vector<CollisionWriter> pieces;
        Vec3 start;
        int32_t event;
        float normalY; // of the surface the climb goes to
    } cases[] = {
        {"wall", {FlatGround(), Block(-0.5f, 10.0f, 1.0f)}, {0.0f, 0.0f, 0.0f}, 44, 1.0f},
        {"edge", {FlatGround(), Block(5.0f, 2.0f, 5.5f)}, {0.0f, -0.4f, 2.0f}, 45, 1.0f},
        {"air", {FlatGround()}, {0.0f, 0.0f, 10.0f}, -1, 0.0f},
    };
    for (const auto& k : cases) {
        GroundLevel level;
        for (const CollisionWriter& piece : k.pieces) level.Add(piece);
        level.Build();
        AirNpc npc;
        Start(npc, "Crawl");
        npc.Place(k.start);
        npc.SetMoveMode(Actor::ModeCrawl);
        npc.ai.state = 4; // on its route: keeps crawling
        const Quat before = *npc.GetRotation();
        npc.model.rootMotion->delta = {0.0f, -0.4f, 0.0f};
        npc.MoveCrawl(100);
        EXPECT_EQ(npc.recorder.Sent(44), k.event == 44) << k.name;
        EXPECT_EQ(npc.recorder.Sent(45), k.event == 45) << k.name;
        // The old rotation and place: the climbing animation takes it round, and without a
        // surface it waits where it was.
        const Quat& after = *npc.GetRotation();
        EXPECT_NEAR(std::fabs(after.x * before.x + after.y * before.y + after.z * before.z +
                              after.w * before.w),
                    1.0f, 1e-4f)
            << k.name;
        EXPECT_NEAR(npc.At().y, k.start.y, 1e-4f) << k.name;
        EXPECT_NEAR(npc.At().z, k.start.z, 1e-4f) << k.name;
        if (k.event >= 0) {
            EXPECT_NEAR(std::fabs(npc.surfaceMove.normal.y), 1.0f, 1e-2f) << k.name;
        }
    }
}

TEST_F(NpcFlightTest, AHovererClosesThirtyPercentOfTheGapAboveItsTargetsBand) {
    // FlySpeed 5 in 100 ms steps along a facing 0.6 downward: 0.3 down a step if unbounded.
    const struct {
        bool hasTarget;
        float targetZ;
        std::vector<float> heights;
    } cases[] = {
        {true, 0.0f, {9.6f, 7.92f}},   // 12 above, band 4: 30 % toward 4 a step
        {true, 9.0f, {11.7f, 11.4f}},  // inside the band: the plain step
        {false, 0.0f, {12.0f, 12.0f}}, // no target: the vertical part is dropped
    };
    for (const auto& k : cases) {
        GroundLevel level{FlatGround(-20.0f)};
        AirNpc target;
        target.Place({0.0f, -50.0f, k.targetZ});
        AirNpc npc;
        Start(npc, "Dive");
        npc.def.flySpeed = 5.0f;
        npc.def.flyHeightMax = 4.0f;
        npc.Place({0.0f, 0.0f, 12.0f});
        npc.SetMoveMode(Actor::ModeHover);
        if (k.hasTarget) npc.target = &target;
        for (size_t i = 0; i < k.heights.size(); ++i) {
            npc.facingDir = {0.0f, -0.8f, -0.6f};
            npc.MoveHover(100);
            EXPECT_NEAR(npc.At().z, k.heights[i], 1e-3f) << k.targetZ << " step " << i;
            EXPECT_NEAR(npc.At().y, -0.4f * float(i + 1), 1e-3f);
        }
    }
}

TEST_F(NpcFlightTest, AHovererUnderACeilingStaysAtItsHeightAndFliesOn) {
    // Climbing 0.3 a step inside its band; a ceiling 1.4 above the body's top stops the climb.
    for (const bool ceiling : {false, true}) {
        GroundLevel level;
        level.Add(FlatGround(-20.0f));
        CollisionWriter roof;
        roof.AddBox({0.0f, 0.0f, 3.9f}, {20.0f, 20.0f, 1.0f}, Solid);
        if (ceiling) level.Add(roof);
        level.Build();
        AirNpc target;
        target.Place({0.0f, -50.0f, 0.0f});
        AirNpc npc;
        Start(npc, "Dive");
        npc.def.flySpeed = 5.0f;
        npc.def.flyHeightMax = 4.0f;
        npc.Place({0.0f, 0.0f, 2.0f});
        npc.SetMoveMode(Actor::ModeHover);
        npc.target = &target;
        npc.facingDir = {0.0f, -0.8f, 0.6f};
        npc.MoveHover(100);
        if (ceiling)
            EXPECT_LE(npc.At().z, 2.0f + 1e-3f);
        else
            EXPECT_NEAR(npc.At().z, 2.3f, 1e-3f);
        EXPECT_NEAR(npc.At().y, -0.4f, 1e-3f) << ceiling;
    }
}

TEST_F(NpcFlightTest, AHoveringDiveRestsAfterFiveUnits) {
    GroundLevel level{FlatGround(-20.0f)};
    AirNpc npc;
    Start(npc, "Dive");
    npc.def.flySpeed = 5.0f;
    npc.Place({0.0f, 0.0f, 5.0f});
    npc.SetMoveMode(Actor::ModeHover);
    for (int i = 0; i < 9; ++i) npc.MoveHover(100);
    EXPECT_FALSE(npc.recorder.Sent(46));
    EXPECT_NEAR(npc.hoverDistance, 4.5f, 1e-4f);
    npc.MoveHover(100);
    EXPECT_TRUE(npc.recorder.Sent(46));
    EXPECT_EQ(npc.busyMs, 700);
    EXPECT_EQ(npc.hoverDistance, 0.0f);
}

} // namespace

namespace {

TEST_F(NpcFlightTest, AWallCrawlerWithAMeleeWeaponLeapsAtANearTargetAsItsAttack) {
    const struct {
        float targetX;
        int32_t prepared;
    } cases[] = {{2.0f, -1}, {8.0f, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.targetX);
        GroundLevel level;
        BuildFloorAndWall(level);
        WeaponDef claws;
        claws.weaponType = 0;
        AirNpc prey;
        prey.Place({k.targetX, 0.0f, 0.0f});
        AirNpc npc;
        Start(npc, "Crawl");
        npc.Place({0.1f, 0.0f, 2.0f});
        npc.SetMoveMode(Actor::ModeCrawl);
        npc.upDir = {1.0f, 0.0f, 0.0f};
        npc.gravityDir = {-1.0f, 0.0f, 0.0f};
        npc.currentWeapon = &claws;
        npc.target = &prey;
        npc.targetPosition = prey.GetNodePosition();
        EXPECT_EQ(npc.PrepareAttack(), k.prepared);
        const bool leaps = k.prepared < 0;
        EXPECT_EQ(npc.IsLeaping(), leaps);
        // The leap's state becomes the attack; the character keeps its state until it attacks.
        ASSERT_EQ(npc.attackState != nullptr, leaps);
        if (leaps) {
            EXPECT_EQ(npc.attackState->action, 80);
        }
        EXPECT_NE(npc.currentState->action, 80);
        npc.target = nullptr;
    }
}

} // namespace
