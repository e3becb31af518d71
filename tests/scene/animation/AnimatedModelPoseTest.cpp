/*
 * Checks how an instance poses its nodes from an animation: cross-fades, binding, controllers,
 * seeking, reloads and who triggers the evaluation. SetAnimation picks the animation and binds its
 * tracks to nodes by name, AdvanceTime moves the player and the fade, and EvaluatePose samples the
 * tracks, lets the controller adjust the result and then updates the world matrices. The fixture
 * leaves evaluation to the owner, so a test decides at which moment a pose is made.
 */
#include "scene/animation/BoneController.h"
#include "tests/scene/animation/AnimatedModelFixtures.h"

namespace {

constexpr float Quarter = 1.5707964f;

// A and B hold different poses on every bone, so each blended value lies between them.
AnimationDescription PoseA() {
    AnimationDescription d;
    // Bip01_HeadNub has positions of 5 here and 9 in PoseB that the model must not take over: as a
    // child of the head it keeps its rest position and only turns.
    d.nodes = {HeldNode("Bip01", {1, 0, 0}, TurnZ(0.0f)),
               HeldNode("Bip01_Spine", {0, 1, 0}, TurnZ(0.2f)),
               HeldNode("Bip01_HeadNub", {5, 5, 5}, TurnZ(0.3f)),
               HeldNode("prop", {2, 2, 2}, TurnZ(0.4f))};
    return d;
}

AnimationDescription PoseB() {
    AnimationDescription d;
    d.nodes = {HeldNode("Bip01", {3, 0, 2}, TurnZ(Quarter)),
               HeldNode("Bip01_Spine", {0, 3, 0}, TurnZ(1.0f)),
               HeldNode("Bip01_HeadNub", {9, 9, 9}, TurnZ(1.1f)),
               HeldNode("prop", {4, 4, 4}, TurnZ(1.2f))};
    return d;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float w) {
    return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}

Quat Slerp(const Quat& a, const Quat& b, float w) {
    Quat out;
    QuaternionSlerp(out, a, b, w);
    return out;
}

class AnimatedPoseTest : public AnimatedModelTest {
protected:
    void SetUp() override {
        a = Make(PoseA());
        b = Make(PoseB());
        model = Instance(BipModel());
        model->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
    }
    SceneNode& NodeAt(uint32_t i) { return *model->GetNode(i); }
    // A played and posed, then B started with a 200 ms fade.
    void SwitchFromAToB() {
        // A failing ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
        model->AdvanceTime(40);
        // A fade needs a pose made since the last switch; without this one fadeDuration would be 0
        // and B would appear at once.
        model->EvaluatePose(false);
        ASSERT_EQ(model->SetAnimation(b, 200, true), 1);
    }

    Animation* a = nullptr;
    Animation* b = nullptr;
    AnimatedModelInstance* model = nullptr;
};

TEST_F(AnimatedPoseTest, CrossFadeBlendsRotationsAndChainRootPositionsAndSnapsTheRest) {
    // Node 0 stands moved and turned: chain roots fade in world space and come back to the
    // parent's frame, carried along as far as node 0 moves during the fade.
    NodeAt(BipRoot).SetPositionRotation({10, 0, 0}, TurnZ(0.5f));
    SwitchFromAToB();
    // Node 0 moves 5 units after the fade has begun. The expected local positions do not mention
    // it, because the captured start of the fade is carried along.
    NodeAt(BipRoot).SetPosition({15, 0, 0});
    const Vec3 rest = model->GetRestPose()[BipHeadChild].position;
    int32_t previous = 0;
    for (const int32_t played : {0, 50, 100, 150, 200, 260}) {
        const std::string at = std::to_string(played) + " ms";
        // The weight of B, held at 1 from 200 ms on, so 260 ms gives the same pose as 200. At 50
        // ms it is 0.25 and the chain root stands at (1.5, 0, 0.5).
        const float w = float(std::min(played, 200)) / 200.0f;
        model->AdvanceTime(played - previous);
        previous = played;
        model->EvaluatePose(true);
        ExpectNear(NodeAt(BipChainRoot).GetPosition(), Lerp({1, 0, 0}, {3, 0, 2}, w), at);
        ExpectSameRotation(NodeAt(BipChainRoot).rotation, Slerp(TurnZ(0), TurnZ(Quarter), w), at);
        ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 3, 0}, at + ": members snap");
        ExpectSameRotation(NodeAt(BipSpine).rotation, Slerp(TurnZ(0.2f), TurnZ(1.0f), w), at);
        ExpectNear(NodeAt(BipProp).GetPosition(), {4, 4, 4}, at + ": plain nodes snap");
        ExpectSameRotation(NodeAt(BipProp).rotation, Slerp(TurnZ(0.4f), TurnZ(1.2f), w), at);
        ExpectNear(NodeAt(BipHeadChild).GetPosition(), rest, at + ": head children turn only");
        ExpectSameRotation(NodeAt(BipHeadChild).rotation, Slerp(TurnZ(0.3f), TurnZ(1.1f), w), at);
    }
}

TEST_F(AnimatedPoseTest, TheFadeRunsOnPlayedTimeAndStopsOnTheCulledOrWithoutFading) {
    SwitchFromAToB();
    // Fade time is played time: 50 ms at speed 2 adds 100 ms, half of the 200 ms fade.
    model->player->speed = 2.0f;
    model->AdvanceTime(50);
    EXPECT_EQ(model->fadeElapsed, 100);
    // Culling affects only the pose: the fade's progress is kept, and once the model is inside
    // again the half-way position (2, 0, 1) appears.
    model->cullState = Renderable::Culled;
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipChainRoot).GetPosition(), {3, 0, 2}, "culled: no fade");
    model->cullState = Renderable::Inside;
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipChainRoot).GetPosition(), {2, 0, 1}, "half way");
    model->AdvanceTime(1000);
    EXPECT_EQ(model->fadeElapsed, 200) << "limited to the fade's length";
    SwitchFromAToB();
    model->player->speed = -1.0f;
    model->AdvanceTime(50);
    EXPECT_EQ(model->fadeElapsed, 0) << "played backwards: never below the start";
}

TEST_F(AnimatedPoseTest, ASingularParentFadesFromTheUntransformedSource) {
    // Zero scale leaves node 0's matrix without an inverse, so a world position cannot be taken
    // back into its frame. The start of the fade stays the captured (10, 0, 0), and half way to
    // (3, 0, 2) is (6.5, 0, 1).
    NodeAt(BipRoot).SetTransform({10, 0, 0}, Quat{}, {0, 0, 0});
    SwitchFromAToB();
    model->AdvanceTime(100);
    model->EvaluatePose(true);
    // The captured world position is node 0's own: the chain collapses onto it.
    ExpectNear(NodeAt(BipChainRoot).GetPosition(), Lerp({10, 0, 0}, {3, 0, 2}, 0.5f), "singular");
}

TEST_F(AnimatedPoseTest, NoFadeWithoutAPoseOrWhenFadingIsOff) {
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    // A was set but never posed, so there is nothing to fade from and the requested 200 ms are
    // dropped.
    ASSERT_EQ(model->SetAnimation(b, 200, true), 1);
    EXPECT_EQ(model->fadeDuration, 0) << "nothing was posed since the switch";
    // Poses B first, so that the missing fade below comes from fadeEnabled alone.
    model->EvaluatePose(true);
    model->fadeEnabled = 0;
    ASSERT_EQ(model->SetAnimation(a, 200, true), 1);
    EXPECT_EQ(model->fadeDuration, 0);
    // Without fading a switch writes unkeyed channels at once; these are all keyed.
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipChainRoot).GetPosition(), {1, 0, 0}, "A at once");
}

TEST_F(AnimatedPoseTest, DummyNodesAndTheChildrenOfNodeZeroOfAnAttachedModelSnap) {
    AnimationDescription withDummy = PoseA();
    withDummy.nodes.push_back(HeldNode("movement_dummy", {1, 0, 0}, TurnZ(0.0f)));
    AnimationDescription toB = PoseB();
    toB.nodes.push_back(HeldNode("movement_dummy", {3, 0, 0}, TurnZ(1.0f)));
    // SwitchFromAToB plays the members a and b, so the extended poses take their place; the
    // fixture keeps the earlier animations alive.
    a = Make(withDummy);
    b = Make(toB);
    model->isAttached = 1;
    SwitchFromAToB();
    model->AdvanceTime(100);
    // Half way through the fade, blended positions would be (2, 0, 0) for the dummy and (2, 0, 1)
    // for the chain root; B's own values show that neither was blended. The spine's turn still is:
    // between 0.2 and 1.0 it stands at 0.6.
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipMovementDummy).GetPosition(), {3, 0, 0}, "dummy");
    ExpectSameRotation(NodeAt(BipMovementDummy).rotation, TurnZ(1.0f), "dummy");
    ExpectNear(NodeAt(BipChainRoot).GetPosition(), {3, 0, 2}, "chain root under node 0");
    ExpectSameRotation(NodeAt(BipChainRoot).rotation, TurnZ(Quarter), "chain root under node 0");
    ExpectSameRotation(NodeAt(BipSpine).rotation, Slerp(TurnZ(0.2f), TurnZ(1.0f), 0.5f),
                       "deeper bones still fade");
}

TEST_F(AnimatedPoseTest, WithoutFadingABindingWritesTheConstantChannelsAtOnce) {
    AnimationDescription constants;
    AnimationNodeDescription spine = HeldNode("Bip01_Spine", {}, TurnZ(0.0f));
    // Dropping the keys leaves a channel with one constant value. The prop is the mixed case: its
    // rotation is constant, its position still has keys.
    spine.position = {};
    spine.position.constant = {0, 4, 0};
    AnimationNodeDescription prop = HeldNode("prop", {6, 6, 6}, {});
    prop.rotation = {};
    prop.rotation.constant = TurnZ(0.7f);
    constants.nodes = {spine, prop};
    Animation* held = Make(constants);
    // With fading on, the switch leaves the nodes as they are and the constants wait for the first
    // pose. With it off they are written inside SetAnimation, while keyed channels still wait, so
    // prop stays at its rest position in both rounds.
    for (const bool fading : {true, false}) {
        auto instance = Instance(BipModel());
        instance->fadeEnabled = fading ? 1 : 0;
        ASSERT_EQ(instance->SetAnimation(held, 0, true), 1);
        const std::string what = fading ? "fading: at the first pose" : "not fading: at once";
        ExpectNear(instance->GetNode(BipSpine)->GetPosition(), fading ? Vec3{} : Vec3{0, 4, 0},
                   what);
        ExpectSameRotation(instance->GetNode(BipProp)->rotation, fading ? Quat{} : TurnZ(0.7f),
                           what);
        ExpectNear(instance->GetNode(BipProp)->GetPosition(), {7, 7, 7}, "keyed: at the pose");
    }
}

// Records what the instance asks of its controller, and bends the spine after sampling.
struct RecordingController : BoneController {
    void Bind() override { calls += "bind "; }
    void OnAnimationBound() override { calls += "bound "; }
    void Update() override {
        calls += "update ";
        instance->GetNode(BipSpine)->SetPosition({0, 0, 42});
    }
    std::string calls;
};

TEST_F(AnimatedPoseTest, TheControllerAdjustsBonesAfterSamplingBeforeTheMatrices) {
    auto first = std::make_shared<RecordingController>();
    model->SetController(first);
    EXPECT_EQ(first->instance, model);
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    model->EvaluatePose(true);
    // The first word comes from SetController, the second from SetAnimation and the third from
    // EvaluatePose.
    EXPECT_EQ(first->calls, "bind bound update ");
    ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 0, 42}, "the controller has the last word");
    // Elements 12 to 14 hold the position. The nodes above the spine add nothing in z, so 42
    // arrives unchanged; matrices built before Update would show 0.
    const float* world = NodeAt(BipSpine).worldMatrix.m;
    EXPECT_NEAR(world[14], 42.0f, 1e-4f) << "and its change is in the world matrix";
    auto second = std::make_shared<RecordingController>();
    model->SetController(second);
    // The test's own shared_ptr keeps the replaced controller alive, so its instance can still be
    // read.
    EXPECT_EQ(first->instance, nullptr) << "the old controller lets go";
    model->SetController(nullptr);
    EXPECT_EQ(second->instance, nullptr);
}

TEST_F(AnimatedPoseTest, ReRequestingTheCurrentAnimation) {
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    model->player->looping = false;
    model->AdvanceTime(300);
    model->EvaluatePose(false);
    // With false as the third argument a running animation is left alone, and the 100 ms fade is
    // ignored as well.
    ASSERT_EQ(model->SetAnimation(a, 100, false), 1);
    EXPECT_EQ(model->player->time, 300) << "running: nothing changes";
    EXPECT_EQ(model->fadeDuration, 0);
    EXPECT_EQ(model->posedSinceSwitch, 1);
    model->AdvanceTime(5000);
    ASSERT_TRUE(model->player->finished);
    // A pose was made since the last switch, so a fade can start; posedSinceSwitch then drops to 0
    // until the next pose.
    ASSERT_EQ(model->SetAnimation(a, 100, false), 1);
    EXPECT_EQ(model->player->time, 1000) << "finished: stays on its last frame";
    EXPECT_EQ(model->fadeDuration, 100) << "and fades from the pose it holds";
    EXPECT_EQ(model->posedSinceSwitch, 0);
}

TEST_F(AnimatedPoseTest, NodeZeroIsNeverBoundAndUnanimatedNodesReturnToTheirRestPose) {
    AnimationDescription withRoot = PoseA();
    withRoot.nodes.insert(withRoot.nodes.begin(), HeldNode("root", {50, 50, 50}, TurnZ(1)));
    withRoot.nodes.push_back(HeldNode("no_such_node", {1, 1, 1}, TurnZ(1)));
    Animation* rooted = Make(withRoot);
    NodeAt(BipRoot).SetPosition({-1, -2, -3});
    ASSERT_EQ(model->SetAnimation(rooted, 0, true), 1);
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipRoot).GetPosition(), {-1, -2, -3}, "node 0 untouched");
    ExpectNear(NodeAt(BipProp).GetPosition(), {2, 2, 2}, "prop posed by the animation");
    for (uint32_t entry : model->GetBindings()) EXPECT_NE(entry >> 16, 0u);
    // Six tracks come in; the ones for node 0 and for the unknown name are left out, which leaves
    // four.
    EXPECT_EQ(model->GetBindings().size(), 4u) << "unknown names are ignored";

    AnimationDescription spineOnly;
    spineOnly.nodes = {HeldNode("Bip01_Spine", {0, 8, 0}, TurnZ(0))};
    // The switch has to reset what the new animation does not drive: prop, posed at (2, 2, 2)
    // before, has no track here.
    ASSERT_EQ(model->SetAnimation(Make(spineOnly), 0, true), 1);
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipProp).GetPosition(), {7, 7, 7}, "prop back to its rest pose");
    ExpectNear(NodeAt(BipRoot).GetPosition(), {-1, -2, -3}, "node 0 is never reset");
}

TEST_F(AnimatedPoseTest, AnAnimationThatNamesNoNodeButNodeZeroIsRefused) {
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    AnimationDescription rootOnly;
    rootOnly.nodes = {HeldNode("root", {1, 1, 1}, TurnZ(1), 400),
                      HeldNode("nobody", {1, 1, 1}, TurnZ(1), 400)};
    // The player's range is changed although the binding is refused, so a refused call is not
    // without effect: rangeEnd is 400, the length of the rejected animation, while a stays
    // current.
    EXPECT_EQ(model->SetAnimation(Make(rootOnly), 100, true), 0);
    EXPECT_EQ(model->GetAnimation(), a);
    EXPECT_EQ(model->player->rangeEnd, 400) << "the new range stays";
    model->SetAnimation(nullptr, 0, false);
    EXPECT_EQ(model->GetAnimation(), nullptr);
    const Vec3 held = NodeAt(BipProp).GetPosition();
    model->AdvanceTime(40);
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipProp).GetPosition(), held, "no animation: the last pose stays");
}

TEST_F(AnimatedPoseTest, TracksFromIndex256OnSampleTheirOwnKeys) {
    AnimationDescription many;
    for (int i = 0; i < 300; ++i)
        many.nodes.push_back(HeldNode(("filler" + std::to_string(i)).c_str(), {0, 0, 0}, {}));
    // Track 24 is what 280 becomes in eight bits. It holds a real node's pose, so a cut index
    // would move the spine to (1, 1, 1) instead of (0, 6, 0).
    many.nodes[280 & 0xFF] = HeldNode("prop", {1, 1, 1}, TurnZ(0));
    many.nodes[280] = HeldNode("Bip01_Spine", {0, 6, 0}, TurnZ(0));
    ASSERT_EQ(model->SetAnimation(Make(many), 0, true), 1);
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 6, 0}, "track 280, not track 24");
    ExpectNear(NodeAt(BipProp).GetPosition(), {1, 1, 1}, "track 24");
}

TEST_F(AnimatedPoseTest, TheEvaluationModeDecidesWhoPosesTheModel) {
    AnimationDescription moving;
    moving.nodes = {MovingNode("prop", {0, 0, 0}, {10, 0, 0}, 1000)};
    Animation* slide = Make(moving);
    const struct {
        int32_t mode;
        float afterAdvance, afterUpdate, afterEvaluate;
    } cases[] = {
        {AnimatedModelInstance::EvaluateAtOnce, 1, 1, 1},
        {AnimatedModelInstance::EvaluateInUpdate, 0, 1, 1},
        {AnimatedModelInstance::EvaluateByOwner, 0, 0, 1},
    };
    for (const auto& c : cases) {
        auto instance = Instance(BipModel());
        instance->deferredEvaluation = c.mode;
        ASSERT_EQ(instance->SetAnimation(slide, 0, true), 1);
        // Puts prop at x = 0, the start of its track; without this pose it would still stand at
        // its rest position of 7 and the expected zeros would fail.
        instance->EvaluatePose(true);
        // 10 units over 1000 ms make 1 unit in 100 ms; the mode decides at which of the following
        // calls that unit shows.
        instance->AdvanceTime(100);
        const std::string mode = "mode " + std::to_string(c.mode);
        EXPECT_NEAR(instance->GetNode(BipProp)->GetPosition().x, c.afterAdvance, 1e-4f) << mode;
        instance->Update();
        EXPECT_NEAR(instance->GetNode(BipProp)->GetPosition().x, c.afterUpdate, 1e-4f) << mode;
        instance->EvaluatePose(false);
        EXPECT_NEAR(instance->GetNode(BipProp)->GetPosition().x, c.afterEvaluate, 1e-4f) << mode;
    }
}

TEST_F(AnimatedPoseTest, SettingTheTimeSeeksAndPosesAtOnceOnlyWhenAskedTo) {
    AnimationDescription moving;
    moving.nodes = {MovingNode("prop", {0, 0, 0}, {10, 0, 0}, 1000)};
    model->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;
    model->SetTime(500);
    EXPECT_EQ(model->player, nullptr) << "no animation: ignored";
    ASSERT_EQ(model->SetAnimation(Make(moving), 0, true), 1);
    model->SetTime(500);
    EXPECT_NEAR(NodeAt(BipProp).GetPosition().x, 5.0f, 1e-4f);
    // A negative time is ignored rather than limited to 0: the player stays at 500, while the 0
    // below is taken.
    model->SetTime(-5);
    EXPECT_EQ(model->player->time, 500);
    model->SetTime(0);
    EXPECT_NEAR(NodeAt(BipProp).GetPosition().x, 0.0f, 1e-4f);
}

TEST_F(AnimatedPoseTest, AReloadedAnimationIsBoundAgain) {
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    model->EvaluatePose(true);
    a->Unload();
    a->Load();
    // Cleared by hand so that (0, 1, 0) can only come from a new pose. The count of four below
    // shows that the bindings were replaced, not added to.
    NodeAt(BipSpine).SetPosition({0, 0, 0});
    model->EvaluatePose(true);
    ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 1, 0}, "rebound after the reload");
    EXPECT_EQ(model->GetBindings().size(), 4u);
}

TEST_F(AnimatedPoseTest, AReloadThatFailsKeepsTheLastPose) {
    ASSERT_EQ(model->SetAnimation(a, 0, true), 1);
    model->EvaluatePose(true);
    a->Unload();
    ByteBuffer gone;
    // SetUp made a first, so it is animations[0]. With its bytes gone from the stream, the reload
    // started by sampling fails.
    animations[0]->stream.TakeBytes(gone);
    model->AdvanceTime(40);
    model->EvaluatePose(false); // the reload fails inside the first sample
    ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 1, 0}, "kept after the failed reload");
    model->AdvanceTime(40);
    model->EvaluatePose(false);
    EXPECT_TRUE(model->GetBindings().empty()) << "nothing left to bind";
    ExpectNear(NodeAt(BipSpine).GetPosition(), {0, 1, 0}, "still kept");
    // Runs with no bindings left; the test only asks that the call returns.
    model->EvaluateDummyNodes();
}

} // namespace
