// Aim targets: the size from the model's box, the aim point, the near-ray test, the list's
// bookkeeping and the player's auto-aim along a camera looking straight down from (0, 0, 10).
#include "game/combat/AimTarget.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/RecordingRenderer.h"
#include "world/World.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class Character : public Actor {
public:
    explicit Character(Vec3 at = {}, Kind kind = Kind::Npc) : Actor(nullptr, kind) {
        SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        definition = &def;
        SetEnabled(true);
        SetupAimTarget(this);
        aimSize = AimTarget::MinSize;
    }
    NPCDef def;
};

// A placed object whose model has the box given.
class Boxed : public WorldObject {
public:
    Boxed(const Vec3& lo, const Vec3& hi) {
        model.boundsMin = lo;
        model.boundsMax = hi;
    }
    ModelInstance* GetModelInstance() const override { return &model; }
    mutable ModelInstance model;
};

class Target : public AimTarget {};

TEST(AimTargetTest, TheSizeIsTheBoxDiagonalSquaredAtLeastAQuarter) {
    const struct {
        float diagonal, size;
    } cases[] = {{0.3f, 0.25f}, {0.5f, 0.25f}, {2.0f, 4.0f}, {0.0f, 0.25f}};
    for (const auto& k : cases) {
        // A box along x only: its diagonal is its length.
        Boxed object({1.0f, 2.0f, 3.0f}, {1.0f + k.diagonal, 2.0f, 3.0f});
        Target t;
        t.SetupAimTarget(&object);
        EXPECT_NEAR(t.aimSize, k.size, 1e-5f) << k.diagonal;
        EXPECT_EQ(t.aimNode, nullptr);
        EXPECT_EQ(t.GetAimOwner(), &object);
    }
    Target none;
    none.SetupAimTarget(nullptr);
    EXPECT_EQ(none.aimSize, 0.0f);
}

TEST(AimTargetTest, WithoutAChestDummyTheAimPointIsAboveTheOwner) {
    Character c({2.0f, -3.0f, 4.0f});
    const Vec3 p = c.GetTargetPoint();
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, -3.0f);
    EXPECT_FLOAT_EQ(p.z, 5.3f);
    AimTarget::aimTargets.ClearAll();
}

TEST(AimTargetTest, TheNearRayTestMeasuresFromTheSegmentAndRefusesWhatLiesBehindItsStart) {
    Character c({0.0f, 0.0f, -1.3f}); // aim point at the origin, size 0.25
    const struct {
        Vec3 a, b;
        float scale;
        bool near;
        float d2; // -1: left unchanged
        const char* what;
    } cases[] = {
        {{-5, 0.4f, 0}, {5, 0.4f, 0}, 1.0f, true, 0.16f, "across, 0.4 away"},
        {{-5, 0.6f, 0}, {5, 0.6f, 0}, 1.0f, false, 0.36f, "across, 0.6 away"},
        {{-5, 0.6f, 0}, {5, 0.6f, 0}, 2.0f, true, 0.36f, "the scale widens it"},
        {{-5, 0, 0}, {-1, 0, 0}, 3.0f, true, 1.0f, "beyond the end: from the end"},
        {{0.01f, 0, 0}, {5, 0, 0}, 1.0f, false, -1.0f, "just behind the start"},
        {{2, 0, 0}, {2, 0, 0}, 9.0f, false, -1.0f, "a segment without length"},
    };
    for (const auto& k : cases) {
        float d2 = -1.0f;
        EXPECT_EQ(c.IsNearRay(k.a, k.b, d2, k.scale), k.near) << k.what;
        EXPECT_NEAR(d2, k.d2, 1e-5f) << k.what;
    }
    AimTarget::aimTargets.ClearAll();
}

TEST(AimTargetTest, LeavingTheListDropsTheLockAndGoingDropsTheAutoAimTarget) {
    auto c = std::make_unique<Character>();
    PlayerController pc;
    pc.lockTarget = c.get();
    pc.autoAimTarget = c.get();
    std::vector<const AimTarget*> forgotten;
    static std::vector<const AimTarget*>* sink;
    sink = &forgotten;
    AimTarget::unregisteredHook = [](const AimTarget* t) { sink->push_back(t); };
    c->UnregisterAimTarget();
    EXPECT_EQ(pc.lockTarget, nullptr);
    EXPECT_EQ(pc.autoAimTarget, c.get()) << "a disabled target stays the last auto-aim result";
    EXPECT_EQ(AimTarget::aimTargets.size(), 0u);
    c->RegisterAimTarget();
    c->RegisterAimTarget();
    EXPECT_EQ(AimTarget::aimTargets.size(), 1u) << "in the list once";
    const AimTarget* gone = c.get();
    c.reset();
    EXPECT_EQ(pc.autoAimTarget, nullptr);
    EXPECT_EQ(AimTarget::aimTargets.size(), 0u);
    EXPECT_EQ(forgotten.back(), gone) << "homing shots forget it";
    AimTarget::unregisteredHook = nullptr;
}

// The camera at (0, 10, 0) looks along -y (the camera manager's view) through the middle of a
// 32 x 64 viewport; the player stands at the origin, so the search runs from (0, -1, 0) on.
class AutoAimTest : public ::testing::Test {
protected:
    void SetUp() override {
        system.renderer->viewport = {0, 0, 32, 64};
        SetSquareLens(camera, 1.0f, 100.0f);
        camera.Update();
        // The World deletes the camera manager with itself.
        new CameraManager(&camera);
        camera.Update();
        world.SetPlayer(&player);
        AimTarget::aimAssistHook = [] { return assist; };
    }
    void TearDown() override {
        AimTarget::aimAssistHook = nullptr;
        assist = {};
        system.renderer->camera = nullptr;
        targets.clear();
        AimTarget::aimTargets.ClearAll();
    }
    // A target whose aim point is at (x, y, z).
    Character& At(float x, float y, float z) {
        return *targets.emplace_back(std::make_unique<Character>(Vec3{x, y, z - 1.3f}));
    }
    AimTarget* Find(float range = 20.0f, bool* enemyNear = nullptr) {
        return FindAimTargetOnRay(player, 16.0f, 32.0f, range, enemyNear);
    }

    static inline AimTarget::AimAssist assist;
    RecordingSystem system;
    CameraNode camera{Vec3{0, 10, 0}, Quat{}};
    World world;
    Character player{{0.0f, 0.0f, 0.0f}, Actor::Kind::Player};
    PlayerController pc{&player};
    std::vector<std::unique_ptr<Character>> targets;
};

TEST_F(AutoAimTest, TheSearchStartsOneUnitBeyondThePlayerAndRunsForTheRange) {
    Character& ahead = At(0.0f, -5.0f, 0.0f);
    EXPECT_EQ(Find(), &ahead);
    EXPECT_EQ(Find(3.0f), nullptr) << "4 units on, beyond a range of 3 (and 0.5 of size)";
    Character& level = At(0.0f, -0.5f, 0.2f);
    ahead.SetEnabled(false);
    EXPECT_EQ(Find(), nullptr) << "between the player and the start is behind the start";
    level.SetHidden(true);
    EXPECT_EQ(Find(), nullptr);
}

TEST_F(AutoAimTest, WithAimAssistOffTheScaleIsATenthOnFootAndAFifthRiding) {
    assist = {false, 5.0f};
    // Size 0.25: within 0.05 on foot and 0.1 riding.
    Character& t = At(0.07f, -5.0f, 0.0f);
    EXPECT_EQ(Find(), nullptr);
    Character horse{{0.0f, 0.0f, 0.0f}, Actor::Kind::Vehicle};
    player.ridden = &horse;
    EXPECT_EQ(Find(), &t);
    player.ridden = nullptr;
    assist = {true, 1.0f};
    EXPECT_EQ(Find(), &t) << "on, the factor itself";
}

TEST_F(AutoAimTest, TheNearerToTheRayWinsAndTiesGoToTheLaterTarget) {
    At(0.3f, -5.0f, 0.0f);
    Character& near = At(0.1f, -5.0f, 0.0f);
    EXPECT_EQ(Find(), &near);
    Character& twin = At(0.1f, -5.0f, 0.0f);
    EXPECT_EQ(Find(), &twin);
}

TEST_F(AutoAimTest, TheLastResultBoundsTheNextSearch) {
    Character& deep = At(0.1f, -8.0f, 0.0f);
    Character& shallow = At(0.3f, -5.0f, 0.0f);
    EXPECT_EQ(Find(), &deep) << "nearer to the ray";
    // Held by the last result, a target must also lie no farther along the ray than it.
    pc.autoAimTarget = &shallow;
    EXPECT_EQ(Find(), &shallow);
    shallow.SetEnabled(false);
    EXPECT_EQ(Find(), nullptr) << "a last result out of play still bounds the search";
}

TEST_F(AutoAimTest, ABashableNpcWithinTwoUnitsIsAnEnemyNear) {
    const struct {
        float x;
        bool bashing, dying, near;
    } cases[] = {{1.9f, true, false, true},
                 {2.1f, true, false, false},
                 {1.0f, false, false, false},
                 {1.0f, true, true, false}};
    for (const auto& k : cases) {
        Character& npc = At(k.x, 0.0f, 1.3f);
        npc.def.enableBashing = k.bashing;
        npc.dying = k.dying;
        bool enemyNear = !k.near;
        Find(20.0f, &enemyNear);
        EXPECT_EQ(enemyNear, k.near) << k.x;
        targets.clear();
    }
}

TEST_F(AutoAimTest, DeadDyingAndTheActorItselfAreNoCandidates) {
    Character& t = At(0.0f, -5.0f, 0.0f);
    t.dying = true;
    EXPECT_EQ(Find(), nullptr);
    t.dying = false;
    t.dead = true;
    EXPECT_EQ(Find(), nullptr);
    player.SetTransform({0.0f, -3.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    EXPECT_EQ(FindAimTargetOnRay(t, 16.0f, 32.0f, 20.0f, nullptr), nullptr);
}

TEST_F(AutoAimTest, AMeleeWeaponSearchesTenUnits) {
    Character& t = At(0.0f, -10.5f, 0.0f); // 9.5 beyond the start
    EXPECT_EQ(FindAutoAimTarget(player, nullptr), &t);
    t.SetTransform({0.0f, -12.8f, -1.3f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    EXPECT_EQ(FindAutoAimTarget(player, nullptr), nullptr);
}

TEST_F(AutoAimTest, AWallBetweenTheCameraAndTheTargetHidesIt) {
    Character& t = At(0.0f, -5.0f, 0.0f);
    {
        // Walls facing the camera: one beyond the target does not hide it.
        CollisionWorld collision;
        collision.AddTriangle({0, -6, 50}, {50, -6, -50}, {-50, -6, -50}, 1);
        collision.RebuildTree();
        EXPECT_EQ(Find(), &t);
    }
    {
        CollisionWorld collision;
        collision.AddTriangle({0, -2, 50}, {50, -2, -50}, {-50, -2, -50}, 1);
        collision.RebuildTree();
        EXPECT_EQ(Find(), nullptr);
    }
}

// With a render scene the camera has its up and right axes: the sight rays aim 0.1 below, right
// and left of the target point, and the first ray that hits anything decides.
TEST_F(AutoAimTest, TheFirstSightRayThatHitsSomethingDecides) {
    RenderScene scene;
    const Vec3 up = camera.GetWorldUp(), right = camera.GetWorldRight();
    ASSERT_NEAR(up.z, 1.0f, 1e-4f);
    ASSERT_NEAR(std::fabs(right.x), 1.0f, 1e-4f);
    Character& t = At(0.0f, -5.0f, 0.0f);
    // A patch of wall at y = -2 (12 of the 15 units from the camera), facing either way, around
    // where a ray toward point + 0.1 o passes: o scaled by 0.08 there.
    auto patch = [](CollisionWorld& c, float x, float z) {
        const Vec3 a{x - 0.02f, -2.0f, z - 0.02f}, b{x + 0.02f, -2.0f, z - 0.02f},
            d{x, -2.0f, z + 0.02f};
        c.AddTriangle(a, b, d, 1);
        c.AddTriangle(d, b, a, 1);
    };
    const struct {
        Vec3 o; // where the patch stands, in offsets
        bool seen;
        const char* what;
    } cases[] = {
        {{0, 0, -1}, false, "the first ray, below the point, is blocked"},
        {right, false, "the first misses; the second, to the right, is blocked"},
        {{-right.x, 0, 0}, false, "the third, to the left, is blocked"},
        {{0, 0, 1}, true, "no ray passes above the point"},
    };
    for (const auto& k : cases) {
        CollisionWorld collision;
        patch(collision, 0.08f * k.o.x, 0.08f * k.o.z);
        collision.RebuildTree();
        EXPECT_EQ(Find() == &t, k.seen) << k.what;
    }
}

TEST_F(AutoAimTest, TheCrosshairWidensWhileRidingOrOnceALockHasCharged) {
    Character& t = At(0.7f, -5.0f, 0.0f); // size 0.25: within 0.5, or 1.0 at twice the scale
    EXPECT_FALSE(t.IsUnderCrosshair());
    pc.fullChargeTimeMs = 300;
    pc.chargeTimeMs = 299;
    EXPECT_FALSE(t.IsUnderCrosshair());
    pc.chargeTimeMs = 300;
    EXPECT_TRUE(t.IsUnderCrosshair());
    pc.chargeTimeMs = 0;
    pc.fullChargeTimeMs = 0;
    EXPECT_FALSE(t.IsUnderCrosshair()) << "a lock needs at least 1 ms of charge";
    Character horse{{0.0f, 0.0f, 0.0f}, Actor::Kind::Vehicle};
    player.ridden = &horse;
    EXPECT_TRUE(t.IsUnderCrosshair());
    player.ridden = nullptr;
    assist = {false, 0.5f};
    EXPECT_FALSE(At(0.3f, -5.0f, 0.0f).IsUnderCrosshair()) << "the factor applies, switch or not";
}

} // namespace
