/*
 * Checks how a bone controller lays a second animation over the pose of a base animation. The
 * fixture attaches the controller to the model before it sets the base animation, so the
 * controller is in place when the animation binds. SetBlendAnimation samples the layer into tables
 * for each bone that has both tracks, and PoseAt then sets a time and evaluates, which mixes the
 * tables into the nodes by blendWeight. The tests read the nodes and the controller's own fields
 * to see whether the layer went on, stayed off or was taken back.
 */
#include "scene/animation/BoneController.h"
#include "tests/scene/animation/AnimatedModelFixtures.h"

namespace {

constexpr uint32_t BaseLengthMs = 2000;
constexpr uint32_t LayerLengthMs = 1000;
const Vec3 BaseSpine{0, 1, 0};

// The vehicles' controller: the blend layer and nothing else.
struct BlendOnlyController : BoneController {
    void Update() override { ApplyBlend(); }
    void OnAnimationBound() override { RestoreBlendPose(); }
};

// An animation that counts the rotations sampled from it.
struct CountingAnimation {
    struct Counted : Animation {
        // Counts the call and hands it on, so the sampled values stay those of the plain animation
        // and only the number of calls is added.
        int32_t SampleRotation(Quat& out, int32_t track, uint32_t timeMs) override {
            ++rotationSamples;
            return Animation::SampleRotation(out, track, timeMs);
        }
        int32_t rotationSamples = 0;
    };
    explicit CountingAnimation(const std::vector<uint8_t>& data)
        : bytes(data), stream(bytes.data(), uint32_t(bytes.size()), PooledString("layer.anim")) {
        animation.SetStream(&stream);
        animation.Load();
    }
    // Declared before the stream, which points into these bytes: members are built in this order
    // and destroyed in reverse.
    std::vector<uint8_t> bytes;
    MemoryStream stream;
    Counted animation;
};

// The base holds the spine and the head; the layer moves the spine along x by 1 per 100 ms
// while turning it by 1 radian, and animates the head's child, which the base does not.
AnimationDescription Base() {
    AnimationDescription d;
    d.nodes = {HeldNode("Bip01_Spine", BaseSpine, TurnZ(0.0f), BaseLengthMs),
               HeldNode("Bip01_Head", {0, 0, 2}, TurnZ(0.3f), BaseLengthMs)};
    return d;
}

AnimationDescription Layer(uint32_t lengthMs = LayerLengthMs) {
    AnimationNodeDescription spine = HeldNode("Bip01_Spine", {}, TurnZ(1.0f), lengthMs);
    // Only the last key moves: x goes from 0 to lengthMs / 100, so a layer of 1000 ms ends at 10
    // and stands at 5 after 500 ms.
    spine.position.values.back() = Vec3{float(lengthMs) / 100.0f, 0, 0};
    AnimationDescription d;
    d.nodes = {spine, HeldNode("Bip01_HeadNub", {5, 5, 5}, TurnZ(0.7f), lengthMs)};
    return d;
}

class BoneControllerTest : public AnimatedModelTest {
protected:
    void SetUp() override {
        base = Make(Base());
        model = Instance(BipModel());
        model->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
        model->SetController(controller);
        ASSERT_EQ(model->SetAnimation(base, 0, true), 1);
    }
    void PoseAt(int32_t timeMs) {
        model->SetTime(timeMs);
        model->EvaluatePose(true);
    }
    SceneNode& Spine() { return *model->GetNode(BipSpine); }

    Animation* base = nullptr;
    AnimatedModelInstance* model = nullptr;
    std::shared_ptr<BlendOnlyController> controller = std::make_shared<BlendOnlyController>();
};

TEST_F(BoneControllerTest, BindKeepsTheBipBonesInNodeOrder) {
    std::vector<SceneNode*> nodes;
    for (const BoneRecord& record : controller->bones) nodes.push_back(record.node);
    EXPECT_EQ(nodes,
              (std::vector<SceneNode*>{model->GetNode(BipChainRoot), &Spine(),
                                       model->GetNode(BipHead), model->GetNode(BipHeadChild)}));
    EXPECT_EQ(controller->bones[0].blendTrack, -1);
}

TEST_F(BoneControllerTest, TheLayerMixesByWeightFromTablesOfFiftyMilliseconds) {
    controller->SetBlendAnimation(Make(Layer()), 1);
    EXPECT_EQ(controller->blendWeight, 1.0f);
    // Bone 1 is the spine. With steps of 50 ms, 1000 ms give 20 entries, the last at 950 ms.
    ASSERT_EQ(controller->bones[1].positions.size(), LayerLengthMs / BoneController::LayerStepMs);
    struct Case {
        int32_t t;
        float weight;
        Vec3 position;
        float turn;
        bool applied;
    };
    // At 525 ms the entries 5.0 and 5.5 give x 5.25; half weight mixes that with the base's (0, 1,
    // 0) into (2.625, 0.5, 0) and halves the turn of 1 radian. The rows share one controller and
    // run in order, so the 700 ms row also shows that the layer returns after 1001 ms switched it
    // off.
    const Case cases[] = {
        {0, 1.0f, {0, 0, 0}, 1.0f, true},
        {525, 1.0f, {5.25f, 0, 0}, 1.0f, true}, // between the entries of 500 and 550
        {525, 0.0f, BaseSpine, 0.0f, true},
        {525, 0.5f, {2.625f, 0.5f, 0}, 0.5f, true},
        {1000, 1.0f, {9.5f, 0, 0}, 1.0f, true}, // the last entry, 950 ms, as it is
        {1001, 1.0f, BaseSpine, 0.0f, false},   // past the layer: the base pose
        {700, 1.0f, {7.0f, 0, 0}, 1.0f, true},
    };
    for (const Case& c : cases) {
        const std::string what = "t " + std::to_string(c.t) + " w " + std::to_string(c.weight);
        controller->blendWeight = c.weight;
        PoseAt(c.t);
        EXPECT_EQ(controller->blendApplied, c.applied) << what;
        ExpectNear(Spine().GetPosition(), c.position, what);
        ExpectSameRotation(Spine().rotation, TurnZ(c.turn), what, 1e-5f);
        // The head has no layer track, its child no base track: both keep the base's pose.
        ExpectNear(model->GetNode(BipHead)->GetPosition(), {0, 0, 2}, what);
        ExpectNear(model->GetNode(BipHeadChild)->GetPosition(), {0, 0, 0.25f}, what);
    }
}

TEST_F(BoneControllerTest, SettingTheSameLayerAgainChangesNothingAndTheBaseTurnsItOff) {
    CountingAnimation layer(WriteAnimation(Layer()));
    controller->SetBlendAnimation(&layer.animation, 7);
    const int32_t tableLength = int32_t(LayerLengthMs / BoneController::LayerStepMs);
    EXPECT_EQ(layer.animation.rotationSamples, tableLength) << "one bone has both tracks";
    PoseAt(500);
    controller->blendWeight = 0.25f;
    // Same animation and same key: no sampling, and the weight of 0.25 is not put back to 1. No
    // pose is evaluated in between, so the spine still stands at the x of 5 it got with full
    // weight.
    controller->SetBlendAnimation(&layer.animation, 7);
    EXPECT_EQ(layer.animation.rotationSamples, tableLength);
    EXPECT_EQ(controller->blendWeight, 0.25f);
    EXPECT_TRUE(controller->blendApplied) << "the layered pose was not restored";
    ExpectNear(Spine().GetPosition(), {5, 0, 0}, "still layered");

    controller->SetBlendAnimation(&layer.animation, 8);
    EXPECT_EQ(layer.animation.rotationSamples, 2 * tableLength) << "a new key samples again";
    ExpectNear(Spine().GetPosition(), BaseSpine, "restored before sampling");
    PoseAt(500);
    ASSERT_TRUE(controller->blendApplied);
    controller->SetBlendAnimation(base, 0);
    EXPECT_FALSE(controller->blendActive);
    EXPECT_FALSE(controller->blendApplied);
    ExpectNear(Spine().GetPosition(), BaseSpine, "the base animation as a layer is no layer");
    PoseAt(600);
    ExpectNear(Spine().GetPosition(), BaseSpine, "and stays off");
}

TEST_F(BoneControllerTest, AnAnimationSwitchSuspendsTheLayer) {
    controller->SetBlendAnimation(Make(Layer()), 1);
    PoseAt(500);
    ASSERT_TRUE(controller->blendApplied);
    AnimationDescription other = Base();
    // Two values again, to match the two key times the node already has.
    other.nodes[0].position.values = {{0, 4, 0}, {0, 4, 0}};
    ASSERT_EQ(model->SetAnimation(Make(other), 0, true), 1);
    EXPECT_FALSE(controller->blendApplied) << "restored as the new animation binds";
    // 500 ms lies within the layer's length, so only the suspension can keep the layer off here.
    PoseAt(500);
    EXPECT_FALSE(controller->blendApplied);
    ExpectNear(Spine().GetPosition(), {0, 4, 0}, "the new animation alone");
}

TEST_F(BoneControllerTest, ALayerOfNoLengthLeavesThePose) {
    // 0 ms divided into steps gives 0 entries. The layer still counts as active, so applying it
    // has to cope with an empty table.
    controller->SetBlendAnimation(Make(Layer(0)), 1);
    EXPECT_TRUE(controller->blendActive);
    EXPECT_TRUE(controller->bones[1].positions.empty());
    PoseAt(0);
    ExpectNear(Spine().GetPosition(), BaseSpine, "no table, no change");
    ExpectSameRotation(Spine().rotation, TurnZ(0.0f), "no table, no change");
}

} // namespace
