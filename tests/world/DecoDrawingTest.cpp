// A deco drawn by the engine's renderer with the game's techniques: its texture animation moves
// the texture over the model's faces.
#include "world/Deco.h"

#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/objects/camera/FollowCamera.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tests/world/LevelFixture.h"
#include "tools/lib/AnimationWriter.h"
#include "tools/lib/DdsWriter.h"
#include "world/CameraTarget.h"
#include "world/World.h"

#include <vector>

namespace {

constexpr int Side = 32;

// A box in front of the camera whose faces show a striped texture: every other row of 4x4
// blocks is pale, so the pattern repeats every quarter of the texture's height.
ModelDescription StripedBox() {
    ModelDescription model;
    model.nodes = {Node("root", -1)};
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasColors | ModelHasTexCoords0;
    mesh.boundsMin = {-4, -4, -4};
    mesh.boundsMax = {4, 4, 4};
    mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {4, 4, 4}));
    mesh.subMeshes[0].colors.assign(mesh.subMeshes[0].vertexCount, 0xFFFFFFFFu);
    mesh.subMeshes[0].material = "water";
    mesh.subMeshes[0].textures = {"stripes.dds"};
    ModelMeshGroupDescription group;
    group.meshes = {{0, mesh}};
    model.groups.push_back(group);
    return model;
}

// The water material's texture runs along v by its whole height every second.
std::vector<uint8_t> ScrollAnimation() {
    AnimationDescription animation;
    AnimationTextureDescription water;
    water.name = "water";
    AnimationLayerDescription layer;
    layer.uvOffset.times = {AnimationKeyTime(0), AnimationKeyTime(1000)};
    layer.uvOffset.values = {UvValue{0, 0}, UvValue{0, 1}};
    water.layers.push_back(layer);
    animation.textures.push_back(water);
    return WriteAnimation(animation);
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class DecoDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        DdsTexture stripes;
        stripes.width = stripes.height = 32;
        stripes.levelColours = {Rgba8{0, 0, 255, 255}};
        stripes.stripeColour = Rgba8{255, 255, 0, 255};
        bed.Write("stripes.dds", Text(BuildDds(stripes)));
        bed.Write("box.zor", Text(WriteModel(StripedBox())));
        bed.Write("scroll.anim", Text(ScrollAnimation()));
        bed.renderer->SetViewport({0, 0, Side, Side});
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
    }
    void TearDown() override {
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        level.owned.clear();
        RenderScene::SetCurrent(nullptr);
        if (bed.renderer) bed.renderer->camera = nullptr;
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
    }
    Deco* MakeWater() {
        auto label = [&](const char* name, const char* value) {
            PropertyRecordDesc property{'p', level.S(name), false, PropertyTypeMask(1), {}};
            PropertyValueDesc v;
            v.second = level.S(value);
            property.values.push_back(v);
            return property;
        };
        EntityRecordDesc record;
        record.position[2] = -15.0f;
        record.properties = {label("Model", "box.zor"), label("TexAnimation", "scroll.anim")};
        level.Install();
        auto* deco = new Deco();
        level.owned.emplace_back(deco);
        EXPECT_TRUE(level.ReadInto(*deco, record));
        deco->LoadProperties();
        deco->FinishInit();
        return deco;
    }
    // The pixels of the middle column, bottom first.
    std::vector<Pixel> DrawColumn(Deco& deco) {
        deco.Draw();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        bed.renderer->BeginFrame();
        scene.Render();
        bed.renderer->EndFrame();
        std::vector<Pixel> column;
        for (int y = 0; y < Side; ++y) column.push_back(ReadPixel(Side / 2, y));
        return column;
    }
    static int Differences(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += Near(a[i], b[i], 40) ? 0 : 1;
        return count;
    }

    TechniqueTestBed bed;
    CameraNode camera; // at the origin, looking down -z
    RenderScene scene;
    BasicLevelFixture<World> level;
};

} // namespace

TEST_F(DecoDrawingTest, TheTextureAnimationMovesTheStripesAndWrapsWithTheirPeriod) {
    Deco* water = MakeWater();
    ASSERT_NE(water->GetModel(), nullptr);
    const std::vector<Pixel> start = DrawColumn(*water);
    // The box fills the middle of the view with both colours of the texture.
    int pale = 0;
    for (const Pixel& p : start) pale += Near(p, {255, 255, 0, 255}, 40) ? 1 : 0;
    EXPECT_GT(pale, 4);
    EXPECT_LT(pale, Side - 4);

    // An eighth of the height moves each pale row onto a blue one.
    water->Update(125);
    const std::vector<Pixel> moved = DrawColumn(*water);
    EXPECT_GT(Differences(start, moved), Side / 2);
    // A quarter brings the pattern back.
    water->Update(125);
    EXPECT_LE(Differences(start, DrawColumn(*water)), 2);
}
// The default orbit camera stands 5 along +y from a focus 2 above its target and looks back
// along -y: a model ahead and above that line of sight shows in the upper half of the frame.
TEST_F(DecoDrawingTest, TheFollowCameraKeepsTheWorldsUpAtTheTop) {
    Deco* water = MakeWater();
    water->GetModel()->GetNode(0)->SetPosition({0, -25, 8});
    CameraManager manager(&camera);
    CameraTarget target; // at the origin
    CameraSettings follow = FollowCamera(&target);
    FollowWith(manager, follow);
    DrawColumn(*water);
    int top = 0, bottom = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const Pixel p = ReadPixel(x, y);
            if (p[0] + p[1] + p[2] > 30) ++(y >= Side / 2 ? top : bottom);
        }
    EXPECT_GT(top, 10) << bottom;
    EXPECT_EQ(bottom, 0);
}
