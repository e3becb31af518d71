/*
 * Covers root motion taken from the "movement_dummy" track, and texture matrices driven by
 * material animations. In the first group an evaluation stores how far the dummy travelled since
 * the one before, so the tests step the model by fixed times and read rootMotion->delta. In the
 * second, AdvanceTime moves the material player and Render writes the sampled matrices into the
 * material's samplers. A material id reset to NoMaterialId is the sign that a matrix was written.
 */
#include "render/driver/Material.h"
#include "tests/scene/animation/AnimatedModelFixtures.h"

namespace {

// The dummy travels 2 units along x per 1000 ms loop.
AnimationDescription Walk() {
    AnimationDescription d;
    d.nodes = {MovingNode("movement_dummy", {0, 0, 0}, {2, 0, 0}, 1000),
               HeldNode("Bip01_Spine", {0, 1, 0}, TurnZ(0.5f))};
    return d;
}

class AnimatedMotionTest : public AnimatedModelTest {
protected:
    // Returns a model that has taken its first 40 ms step, with the dummy already found. The
    // return value rules out ASSERT here, because googletest's fatal assertions need a function
    // returning void.
    AnimatedModelInstance* Walking(Vec3 rootScale = {1, 1, 1}, Quat rootRotation = {}) {
        AnimatedModelInstance* model = Instance(BipModel());
        model->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;
        model->GetNode(BipRoot)->SetTransform({}, rootRotation, rootScale);
        EXPECT_EQ(model->SetAnimation(walk, 0, true), 1);
        model->AdvanceTime(40); // the first evaluation finds the dummy and re-bases
        EXPECT_NE(model->rootMotion, nullptr);
        return model;
    }
    // Make can be called in an initializer because the base class, with its animations vector, is
    // constructed first.
    Animation* walk = Make(Walk());
};

TEST_F(AnimatedMotionTest, EachStepYieldsTheTravelSinceThePreviousAndAWrapYieldsNothing) {
    AnimatedModelInstance* model = Walking();
    ExpectNear(model->rootMotion->delta, {0, 0, 0}, "re-based");
    // Walking took step 1, so step n ends at 40 * n ms and step 25 reaches 1000. One step is 2 *
    // 40 / 1000 = 0.08 units; at the wrap the dummy jumps from 1.92 back to 0, and that jump must
    // not come out as travel.
    for (int step = 2; step <= 30; ++step) {
        model->AdvanceTime(40);
        const bool wrapped = model->player->time == 0;
        ExpectNear(model->rootMotion->delta, {wrapped ? 0.0f : 0.08f, 0, 0},
                   "step " + std::to_string(step) + " at " + std::to_string(model->player->time));
        if (step == 25) {
            EXPECT_TRUE(wrapped) << "1000 ms is the wrap";
        }
    }
    model->EvaluatePose(true);
    ExpectNear(model->rootMotion->delta, {0.08f, 0, 0}, "the same time again keeps delta");
}

TEST_F(AnimatedMotionTest, TheDisplacementIsScaledAndTurnedIntoTheModelsFrame) {
    // TurnZ gives z as -sin, so this positive z is TurnZ(-1.5708): travel along +x comes out along
    // -y. In the scaled case, 0.5 turns 0.08 into 0.04.
    const Quat quarter{0, 0, 0.7071068f, 0.7071068f};
    const struct {
        Vec3 scale;
        Quat rotation;
        bool useReference;
        Vec3 delta;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, {}, false, {0.04f, 0, 0}},
        {{1, 1, 1}, quarter, false, {0, -0.08f, 0}},
        {{1, 1, 1}, quarter, true, {0.08f, 0, 0}}, // the reference rotation is the identity
    };
    for (const auto& c : cases) {
        AnimatedModelInstance* model = Walking(c.scale, c.rotation);
        model->rootMotionUseReference = c.useReference ? 1 : 0;
        model->AdvanceTime(40);
        ExpectNear(model->rootMotion->delta, c.delta, "case");
    }
}

TEST_F(AnimatedMotionTest, SwitchingOrHidingReBasesAndAModelWithoutTheDummyStopsLooking) {
    AnimatedModelInstance* model = Walking();
    model->AdvanceTime(40);
    // Hiding clears delta but not the place it is measured from: the step from 80 to 120 ms gives
    // 0.08 again.
    model->SetVisible(false);
    ExpectNear(model->rootMotion->delta, {0, 0, 0}, "hidden");
    model->SetVisible(true);
    model->AdvanceTime(40);
    ExpectNear(model->rootMotion->delta, {0.08f, 0, 0}, "from where it was hidden");
    model->SetAnimation(walk, 0, true);
    EXPECT_EQ(model->rootMotionResetPending, 1);
    model->AdvanceTime(40);
    ExpectNear(model->rootMotion->delta, {0, 0, 0}, "a switch re-bases");

    ModelDescription plain = BipModel();
    // The dummy is the last node, so the other indices stay valid; the spine track still lets the
    // animation bind.
    plain.nodes.pop_back();
    AnimatedModelInstance* still = Instance(plain);
    still->deferredEvaluation = AnimatedModelInstance::EvaluateAtOnce;
    ASSERT_EQ(still->SetAnimation(walk, 0, true), 1);
    still->AdvanceTime(40);
    EXPECT_EQ(still->rootMotion, nullptr);
    EXPECT_EQ(still->rootMotionEnabled, 0);
}

TEST_F(AnimatedMotionTest, DummyNodesAloneAreSampledAtThePlayersTime) {
    AnimatedModelInstance* model = Instance(BipModel());
    model->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
    ASSERT_EQ(model->SetAnimation(walk, 0, true), 1);
    // The dummy's position at 500 ms is 1, and the scale makes it 2. The spine's track holds (0,
    // 1, 0), but the node stays at its rest position, as only dummy nodes are sampled.
    model->positionScale = {2, 2, 2};
    model->SetTime(500);
    model->EvaluateDummyNodes();
    ExpectNear(model->GetNode(BipMovementDummy)->GetPosition(), {2, 0, 0}, "scaled by 2");
    ExpectNear(model->GetNode(BipSpine)->GetPosition(), {0, 0, 0}, "bones wait for the pose");
    EXPECT_EQ(model->rootMotion, nullptr) << "no root motion";
}

TEST_F(AnimatedMotionTest, APoseAtATimeSetsEveryNodeWithoutBinding) {
    AnimatedModelInstance* model = Instance(BipModel());
    AnimationDescription rooted = Walk();
    rooted.nodes.push_back(HeldNode("root", {0, 0, 9}, {}));
    Animation* pose = Make(rooted);
    model->ApplyPoseAt(pose, 0);
    // Moved by hand so that the next pose has to put it back. At 250 ms the dummy, which does have
    // a track, stands at 2 * 250 / 1000 = 0.5.
    model->GetNode(BipProp)->SetPosition({1, 2, 3});
    model->ApplyPoseAt(pose, 250);
    ExpectNear(model->GetNode(BipRoot)->GetPosition(), {0, 0, 9}, "node 0 too");
    ExpectNear(model->GetNode(BipMovementDummy)->GetPosition(), {0.5f, 0, 0}, "dummy");
    ExpectNear(model->GetNode(BipProp)->GetPosition(), {7, 7, 7}, "no track: rest pose");
    EXPECT_TRUE(model->GetBindings().empty());
}

// Texture animations on the plain model's "crate" material.
class MaterialAnimationTest : public AnimatedModelTest {
protected:
    void SetUp() override {
        model = Instance(PlainModel());
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on
        // material 0.
        ASSERT_EQ(model->GetMaterialCount(), 1u);
        // One pass with one sampler record, as a one-texture technique gives it.
        model->GetMaterial(0)->passSamplers.assign(1, std::vector<MaterialParameter>(1));
    }
    // Each layer scrolls u by 1 over 1000 ms and v by its index plus 1, so the v offset in element
    // 13 tells which layer wrote a matrix: at 500 ms layer 0 gives 0.5 and layer 1 gives 1.0.
    static AnimationDescription Scroll(const char* material, size_t layers) {
        AnimationDescription d;
        AnimationTextureDescription texture;
        texture.name = material;
        for (size_t l = 0; l < layers; ++l) {
            AnimationLayerDescription layer;
            layer.uvOffset.times = {AnimationKeyTime(0), AnimationKeyTime(1000)};
            layer.uvOffset.values = {{0, 0}, {1.0f, float(l + 1)}};
            texture.layers.push_back(layer);
        }
        d.textures.push_back(texture);
        return d;
    }
    const float* Matrix(uint32_t sampler) const {
        return model->GetMaterial(0)->passSamplers[0][sampler].textureMatrix.get();
    }

    AnimatedModelInstance* model = nullptr;
};

TEST_F(MaterialAnimationTest, TwoLayersOnOneSamplerWriteOnlyTheFirstSamplersMatrix) {
    ASSERT_EQ(model->SetMaterialAnimation(Make(Scroll("crate", 2))), 1);
    model->materialPlayer->looping = true;
    model->AdvanceTime(500);
    // Set between AdvanceTime and Render, so the reset checked below must come from Render.
    model->GetMaterial(0)->id = 42;
    model->Render();
    const float* matrix = Matrix(0);
    ASSERT_NE(matrix, nullptr);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(matrix[i], expected[i], 1e-3f) << i;
    EXPECT_EQ(model->GetMaterial(0)->id, NoMaterialId) << "identified anew";
    EXPECT_EQ(model->GetMaterial(0)->passSamplers[0].size(), 1u);

    // With one sampler the second layer had no place to go; with three it has one, and the third
    // sampler stays without a layer.
    model->GetMaterial(0)->passSamplers[0].resize(3);
    model->ApplyMaterialAnimation(true);
    ASSERT_NE(Matrix(1), nullptr);
    EXPECT_NEAR(Matrix(1)[13], 1.0f, 1e-3f) << "layer 1 on sampler 1";
    EXPECT_EQ(Matrix(2), nullptr) << "no layer 2: sampler 2 is left alone";
}

TEST_F(MaterialAnimationTest, TextureTracksFromIndex256OnSampleTheirOwnKeys) {
    AnimationDescription many;
    for (int i = 0; i < 300; ++i) {
        AnimationTextureDescription texture = Scroll("crate", 1).textures[0];
        texture.name = "filler" + std::to_string(i);
        texture.layers[0].uvOffset.values[1] = {1.0f, 9.0f};
        many.textures.push_back(texture);
    }
    // 280 cut to eight bits is 24, a filler whose v of 9 would give 4.5 at 500 ms instead of 1.5.
    many.textures[280].name = "crate";
    many.textures[280].layers[0].uvOffset.values[1] = {1.0f, 3.0f};
    ASSERT_EQ(model->SetMaterialAnimation(Make(many)), 1);
    ASSERT_EQ(model->GetMaterialBindings().size(), 1u);
    model->AdvanceTime(500);
    model->Render();
    ASSERT_NE(Matrix(0), nullptr);
    EXPECT_NEAR(Matrix(0)[13], 1.5f, 1e-3f) << "track 280, not track 24";
}

TEST_F(MaterialAnimationTest, AnAnimationNamingNoMaterialIsRefusedAndThePreviousStays) {
    Animation* crate = Make(Scroll("crate", 1));
    ASSERT_EQ(model->SetMaterialAnimation(crate), 1);
    EXPECT_EQ(model->SetMaterialAnimation(Make(Scroll("water", 1))), 0);
    EXPECT_EQ(model->GetMaterialAnimation(), crate);
    model->AdvanceTime(250);
    EXPECT_EQ(model->SetMaterialAnimation(crate), 1);
    EXPECT_EQ(model->materialPlayer->time, 250) << "running: not rewound";
    model->SetVisible(false);
    model->GetMaterial(0)->id = 42;
    model->Render();
    EXPECT_EQ(model->GetMaterial(0)->id, 42) << "hidden: nothing written";
}

TEST_F(MaterialAnimationTest, AReloadThatFailsWritesNoMatrixAgain) {
    Animation* crate = Make(Scroll("crate", 1));
    ASSERT_EQ(model->SetMaterialAnimation(crate), 1);
    model->AdvanceTime(500);
    model->Render();
    ASSERT_NE(Matrix(0), nullptr);
    crate->Unload();
    ByteBuffer gone;
    // Taking the bytes out of the stream leaves the reload nothing to read. crate is
    // animations[0], the first one this test made.
    animations[0]->stream.TakeBytes(gone);
    model->AdvanceTime(100);
    model->Render(); // the reload fails inside the first sample
    // Set after the render in which the reload fails, so that only the next render is judged.
    model->GetMaterial(0)->id = 42;
    model->AdvanceTime(100);
    model->Render();
    EXPECT_TRUE(model->GetMaterialBindings().empty()) << "nothing left to bind";
    EXPECT_EQ(model->GetMaterial(0)->id, 42) << "no layer left to serve";
}

} // namespace
