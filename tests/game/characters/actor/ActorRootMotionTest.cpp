/*
 * Runs real state switches on an actor whose model has a pivot node, and checks where the body
 * ends up. The fixture writes a small model into an in-memory file source, loads seven states and
 * starts the actor in Stand. Each case then resets the actor, poses the pivot by hand and forces a
 * switch. The first test covers the handover of the pivot pose on the ground and under the camera,
 * the second the flight states and the up direction. The same actor serves all cases of a test, so
 * what Reset does not restore carries over from case to case.
 */
#include "engine/core/FileSystem.h"
#include "engine/core/Transform.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"

#include <cmath>
#include <string>

namespace {

constexpr float HalfTurnSine = 0.70710678f; // sin and cos of 45 degrees

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Makes EnsureTransform callable from the tests, so that Reset can write the transform in place.
class PivotActor : public TestActor {
public:
    using TestActor::EnsureTransform;
};

// A character on a model with a pivot dummy whose old animation left the pivot moved; the test
// stands in for that animation by posing the pivot by hand.
class ActorRootMotionTest : public ActorStateTest {
protected:
    // The order matters: the file source and its model file come before CreateInstance, the states
    // before InitStateMachine, and the model before the pivot lookup. Reset comes last because it
    // needs both the transform and a running state machine.
    void SetUp() override {
        files = CountingFileSource::Install();
        ModelDescription model = PlainModel();
        model.nodes.push_back(Node("Pivot_Dummy", 0, 1));
        files->Add("body.zor", WriteModel(model));
        // Glide, Dive, Bank and Flap differ only in name and navigation number, and the flight
        // test expects a different result from each of them.
        Load({State("Stand"), State("Walk"),
              State("Pinned",
                    {{"StateType", ActorStateDef::Uncontrolled}, {"uncontrolledTypeList", 39}}),
              State("Glide", {{"navigationActionList", 51}}),
              State("Dive", {{"navigationActionList", 55}}),
              State("Bank", {{"navigationActionList", 59}}),
              State("Flap", {{"navigationActionList", 3}})});
        actor.InitStateMachine(registry.GetMachine(0));
        actor.SetModel(static_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString("body.zor"))));
        actor.pivotNode = actor.GetModel()->FindDummy(PooledString("Pivot_Dummy"), 0)->node;
        Reset();
    }
    // Standing at (10, 0, 0) unturned, on the ground.
    void Reset() {
        actor.SetMoveMode(Actor::ModeGround);
        // Reset leaves the pivot posed as the previous case had it. With this flag off, the switch
        // to Stand below does not add that old offset to the fresh position.
        actor.animMovesPivot = false;
        Transform& t = actor.EnsureTransform();
        t.position = {10.0f, 0.0f, 0.0f};
        t.rotation = Quat{};
        actor.PropagateTransform();
        actor.forceStateChange = true;
        ASSERT_EQ(actor.SetState(Index("Stand"), true), 1);
    }
    // The actor is a fixture member and outlives this call, so it gives up its model before the
    // manager and the caches are destroyed.
    void TearDown() override {
        actor.SetModel(nullptr);
        ModelManager::Destroy();
        AnimationCache::Destroy();
        ShutdownMeshData();
        FileSystem::DestroyInstance();
        ActorStateTest::TearDown();
    }

    RenderScene scene;
    std::shared_ptr<CountingFileSource> files;
    PivotActor actor;
};

TEST_F(ActorRootMotionTest, TheOldAnimationsPivotPoseBecomesTheTransform) {
    const Quat quarterTurn{0.0f, 0.0f, -HalfTurnSine, HalfTurnSine};
    const int32_t Ground = Actor::ModeGround, Camera = Actor::ModeCameraHold;
    // The expected position is the start (10, 0, 0) plus the pivot offset where a handover
    // happens: (1, 2, 0) gives (11, 2, 0). Otherwise it stays at the start.
    struct Case {
        const char* what;
        int32_t mode;
        bool movesPivot;
        const char* target;
        Vec3 pivot;
        bool turned; // the pivot, and so the body after the switch, a quarter turn about z
        Vec3 position;
    } cases[] = {
        // clang-format off
        {"the pivot offset moves the body",  Ground, true,  "Walk",   {1, 2, 0}, false, {11, 2, 0}},
        {"a turned pivot turns the body",    Ground, true,  "Walk",   {0, 0, 0}, true,  {10, 0, 0}},
        {"held by the camera",               Camera, true,  "Walk",   {1, 2, 0}, false, {10, 0, 0}},
        {"no root motion",                   Ground, false, "Walk",   {1, 2, 0}, false, {10, 0, 0}},
        {"a state keeping the transform",    Ground, true,  "Pinned", {1, 2, 0}, false, {10, 0, 0}},
        {"the same state hands over too",    Ground, true,  "Stand",  {0, 3, 0}, false, {10, 3, 0}},
        // clang-format on
    };
    for (const Case& k : cases) {
        Reset();
        actor.SetMoveMode(k.mode);
        actor.animMovesPivot = k.movesPivot;
        const Quat rotation = k.turned ? quarterTurn : Quat{};
        // Posed only after Reset, whose own state switch has to be over before the pose that is
        // tested exists.
        actor.pivotNode->SetPositionRotation(k.pivot, rotation);
        // The last case asks for Stand while already in Stand, so the switch has to be forced.
        actor.forceStateChange = true;
        ASSERT_EQ(actor.SetState(Index(k.target), true), 1) << k.what;
        const Transform& t = *actor.GetTransform();
        ExpectNear(t.position, k.position, k.what);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared: 1 means equal attitudes, whatever the sign.
        const float dot = t.rotation.x * rotation.x + t.rotation.y * rotation.y +
                          t.rotation.z * rotation.z + t.rotation.w * rotation.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << k.what;
        // The model's root follows the transform at once.
        const Vec3 root = actor.GetModel()->GetNode(0)->GetPosition();
        EXPECT_NEAR(root.x, t.position.x, 1e-4f) << k.what;
    }
}

TEST_F(ActorRootMotionTest, LeavingANonInterruptibleFlightStateSetsTheBodysUp) {
    struct Case {
        const char* what;
        const char* old;
        Vec3 position;
        Vec3 up;
    } cases[] = {
        {"gliding keeps the transform", "Glide", {10, 0, 0}, {0, 0, 1}},
        {"banking turns up along the flight attitude", "Bank", {10, 0, 0}, {1, 0, 0}},
        {"other flight takes the pivot's pose", "Flap", {11, 2, 0}, {0, 0, 1}},
        {"diving hands over as on the ground, up unchanged", "Dive", {11, 2, 0}, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        Reset();
        ASSERT_EQ(actor.SetState(Index(k.old), true), 1) << k.what;
        actor.currentState->flags |= ActorStateDef::NotInterruptible;
        // Mode and directions are written after the old state was entered, so that entering it
        // cannot overwrite them before the tested switch.
        actor.SetMoveMode(Actor::ModeCrawl);
        actor.sideDir = {0, 1, 0};
        actor.flightAttitude = {1, 0, 0};
        // Starts as neither world up nor the flight attitude, so an untouched up direction can be
        // told from the other two results.
        actor.upDir = {0, 1, 0};
        actor.animMovesPivot = true;
        actor.pivotNode->SetPositionRotation(Vec3{1, 2, 0}, Quat{});
        actor.forceStateChange = true;
        ASSERT_EQ(actor.SetState(Index("Walk"), true), 1) << k.what;
        const Transform& t = *actor.GetTransform();
        ExpectNear(t.position, k.position, k.what);
        ExpectNear(actor.upDir, k.up, k.what);
        // Gravity is expected opposite to up, so z is -1 for Glide and Flap and 0 for Bank. Dive
        // is the exception: up stays (0, 1, 0) while gravity still points down.
        EXPECT_NEAR(actor.gravityDir.z, k.old == std::string("Dive") ? -1.0f : -k.up.z, 1e-4f)
            << k.what;
        // The definition outlives the case, so the flag set through currentState is taken off
        // again, here by zeroing all its flags.
        actor.GetStateDef(Index(k.old))->flags = 0;
    }
}

} // namespace
