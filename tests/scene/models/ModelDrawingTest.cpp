/*
 * Draws small coloured boxes through the render scene into a 32 x 32 viewport and reads single
 * pixels back, so loading, level of detail, skinning and GPU resources are tested together. Place
 * writes a model file, has the manager make an instance, moves its root node and adds it to the
 * scene; DrawFrame then clears and renders. The fixture remembers only the last placed instance,
 * so a test that adds others removes them itself. The later tests drop GPU objects by a reload, a
 * new context or housekeeping, and check what is rebuilt or kept.
 */
#include "scene/models/ModelInstance.h"

#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderItem.h"
#include "render/effects/TechniqueRegistry.h"
#include "render/effects/TextureManager.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/SkinnedMesh.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/PixelCheck.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/DdsWriter.h"

namespace {

constexpr int Side = 32;
constexpr uint32_t Red = 0xFF0000FFu; // as the vertex bytes R, G, B, A
constexpr uint32_t Green = 0xFF00FF00u;
const Pixel RedPixel{255, 0, 0, 255};
const Pixel GreenPixel{0, 255, 0, 255};
// Alpha 0 sets an untouched pixel apart from anything drawn, since both box colours have alpha
// 255. It matches the clear colour in DrawFrame.
const Pixel Cleared{0, 0, 0, 0};

ModelMeshDescription ColouredBox(uint32_t colour) {
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasColors | ModelHasTexCoords0;
    // Matches the box below, which is centred on the origin with half size 4.
    mesh.boundsMin = {-4, -4, -4};
    mesh.boundsMax = {4, 4, 4};
    mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {4, 4, 4}));
    // One colour per vertex. The count is known only after MakeBoxSubMesh has filled the sub-mesh.
    mesh.subMeshes[0].colors.assign(mesh.subMeshes[0].vertexCount, colour);
    mesh.subMeshes[0].material = colour == Red ? "red_paint" : "green_paint";
    mesh.subMeshes[0].textures = {"white.dds"};
    return mesh;
}

// A red box in slot 0 and a green one in slot 2 on the root node.
ModelDescription LodBox() {
    ModelDescription model;
    model.nodes = {Node("root", -1)};
    ModelMeshGroupDescription group;
    group.meshes = {{0, ColouredBox(Red)}, {2, ColouredBox(Green)}};
    model.groups.push_back(group);
    return model;
}

// Models drawn by the engine's renderer through a render scene, with the game's techniques.
class ModelDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed check here ends SetUp and skips the test body, but TearDown still runs, which
        // is why it tests instance and bed.renderer before using them.
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        // The vertex colours show through a white texture.
        DdsTexture white;
        white.width = white.height = 4;
        // A 4 x 4 texture has three levels, 4, 2 and 1 texels wide, and each needs its colour.
        white.levelColours.assign(3, Rgba8{255, 255, 255, 255});
        const std::vector<uint8_t> dds = BuildDds(white);
        bed.Write("white.dds", std::string(dds.begin(), dds.end()));
        bed.renderer->SetViewport({0, 0, Side, Side});
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
    }
    void TearDown() override {
        // The order matters: the scene lets go of the instance first, then the manager goes, and
        // the mesh registry goes last because the manager's models point at its meshes. All of it
        // happens while the bed still exists.
        if (instance) scene.RemoveRenderable(instance);
        RenderScene::SetCurrent(nullptr);
        // The camera is a member declared after the bed and so is destroyed before it. The
        // renderer must not keep a pointer to it.
        if (bed.renderer) bed.renderer->camera = nullptr;
        ModelManager::Destroy();
        ShutdownMeshData();
    }
    // Returns null if the manager cannot make the instance, so callers assert on the result. A
    // second call overwrites the remembered instance without taking the earlier one out of the
    // scene.
    ModelInstance* Place(const char* name, const ModelDescription& description, const Vec3& at) {
        const std::vector<uint8_t> bytes = WriteModel(description);
        bed.Write(name, std::string(bytes.begin(), bytes.end()));
        instance = ModelManager::GetInstance()->CreateInstance(PooledString(name));
        if (!instance) return nullptr;
        instance->GetNode(0)->SetPosition(at);
        scene.AddRenderable(instance);
        return instance;
    }
    void DrawFrame() {
        // These are the values of the Cleared pixel, alpha included.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        bed.renderer->BeginFrame();
        scene.Render();
        bed.renderer->EndFrame();
    }

    // Members are destroyed in reverse order, so the scene and camera go first and the bed last.
    TechniqueTestBed bed;
    CameraNode camera; // at the origin, looking down -z
    RenderScene scene;
    ModelInstance* instance = nullptr;
};

} // namespace

TEST_F(ModelDrawingTest, AModelCoversItsPixelsAndSwitchesToItsLodMeshFarAway) {
    ModelInstance* box = Place("box.zor", LodBox(), {0, 0, -15});
    ASSERT_NE(box, nullptr);
    box->maxLod = 5;
    DrawFrame();
    // At 15 units the box is well inside the first switching distance and keeps level 1, which
    // shows the red mesh of slot 0.
    EXPECT_EQ(box->lod, 1);
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
    EXPECT_TRUE(Near(ReadPixel(1, 1), Cleared));

    // The box is now 45 units away, past the first switching distance of 30 plus its radius, so
    // one frame moves it to level 2 and the green mesh.
    camera.SetPosition({0, 0, 30});
    DrawFrame();
    EXPECT_EQ(box->lod, 2);
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), GreenPixel));
    // Six pixels right of the centre lies inside the box as seen from 15 units, but outside the
    // much smaller one seen from 45.
    EXPECT_TRUE(Near(ReadPixel(Side / 2 + 6, Side / 2), Cleared));
}

// Each face is two triangles on one diagonal: the face seen head-on fills a square to near its
// four corners and nothing beside it, which a face drawn without its indices does not.
TEST_F(ModelDrawingTest, TheFaceInViewIsDrawnWholeFromItsIndices) {
    ASSERT_NE(Place("box.zor", LodBox(), {0, 0, -15}), nullptr);
    DrawFrame();
    // Pixels 7 and 24 lie equally far from the middle of the 32-pixel view. One triangle alone
    // reaches only three corners of the face, so testing all four needs both triangles, whichever
    // diagonal they share.
    constexpr int Near0 = 7;
    constexpr int Far0 = Side - 8;
    for (int x : {Near0, Far0}) {
        for (int y : {Near0, Far0}) {
            EXPECT_TRUE(Near(ReadPixel(x, y), RedPixel)) << "at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(Near(ReadPixel(2, Side / 2), Cleared));
    EXPECT_TRUE(Near(ReadPixel(Side - 3, Side / 2), Cleared));
}

TEST_F(ModelDrawingTest, AfterTheGraphicsAreReloadedTheNextFrameDrawsTheSame) {
    ModelInstance* box = Place("box.zor", LodBox(), {0, 0, -15});
    ASSERT_NE(box, nullptr);
    DrawFrame();
    // Without a red pixel before the reload, the same check after it would prove nothing.
    ASSERT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
    ModelManager::GetInstance()->ReloadGraphics();
    // The reload drops the render item at once, and it is the next frame that makes a new one.
    EXPECT_EQ(box->GetMeshGroup(0)->GetLodMesh(1)->GetRecord(0).renderItem, nullptr);
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
}

TEST_F(ModelDrawingTest, AStaticModelsItemsGetItsHighlightOnEverySubmission) {
    ModelInstance* box = Place("box.zor", LodBox(), {0, 0, -15});
    ASSERT_NE(box, nullptr);
    DrawFrame();
    // Set after the first frame has already made the item. With the node unmoved, nothing but the
    // submission itself can carry the new values over.
    box->highlight = 1;
    box->sortGroup = 2;
    DrawFrame(); // the node has not moved
    const RenderItem* item = box->GetMeshGroup(0)->GetLodMesh(1)->GetRecord(0).renderItem;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->rimLight);
    // The item's lod joins two values: level 1 plus four times sort group 2 gives 9.
    EXPECT_EQ(item->lod, 1 + 4 * 2);
}

namespace {

// A red box of half size 1.5 skinned wholly on node 1 ("bone", a child of the root).
ModelDescription SkinnedBox() {
    ModelDescription model;
    model.nodes = {Node("root", -1), Node("bone", 0)};
    ModelSubMeshDescription box = MakeBoxSubMesh({0, 0, 0}, {1.5f, 1.5f, 1.5f});
    box.colors.assign(box.vertexCount, Red);
    box.material = "skin";
    box.textures = {"white.dds"};
    ModelBoneDescription bone{1, {}, {}};
    // Each vertex gets a single influence of weight 1 and none is rigid, so the whole box moves
    // with the bone.
    for (uint16_t v = 0; v < box.vertexCount; ++v) {
        // Positions and normals are stored as four floats per vertex, so vertex 2 starts at
        // element 8. The fourth float is not needed here.
        const float* p = &box.positions[size_t(v) * 4];
        const float* n = &box.normals[size_t(v) * 4];
        bone.influences.push_back({v, {p[0], p[1], p[2]}, {n[0], n[1], n[2]}, {1, 0, 0}, 1.0f});
    }
    box.bones = {bone};
    ModelMeshDescription mesh;
    mesh.skinned = true;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasColors | ModelHasTexCoords0;
    mesh.subMeshes.push_back(box);
    ModelMeshGroupDescription group;
    group.meshes.push_back({0, mesh});
    model.groups.push_back(group);
    return model;
}

} // namespace

TEST_F(ModelDrawingTest, ASkinnedMeshFollowsItsBoneAndIsSkinnedOncePerPose) {
    ModelInstance* model = Place("bip.zor", SkinnedBox(), {0, 0, 0});
    ASSERT_NE(model, nullptr);
    SceneNode* bone = model->GetNode(1);
    // The root stays at the camera's position, so only the bone's move brings the box into view.
    bone->SetPosition({0, 0, -15});
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
    // The cast gives null if the skinned mesh was built as a plain one.
    auto* skinned = dynamic_cast<SkinnedMesh*>(model->GetMeshGroup(0)->GetLodMesh(1));
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->GetSkinCount(), 1u);
    DrawFrame(); // the pose did not change
    EXPECT_EQ(skinned->GetSkinCount(), 1u);

    bone->SetPosition({3, 0, -15});
    DrawFrame();
    EXPECT_EQ(skinned->GetSkinCount(), 2u);
    // With half size 1.5 around x = 3 the box spans 1.5 to 4.5, so it has left the centre pixel
    // and shows to the right of it.
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), Cleared));
    EXPECT_TRUE(Near(ReadPixel(24, Side / 2), RedPixel));

    // New buffers after a reload are skinned again although the pose is the same.
    ModelManager::GetInstance()->ReloadGraphics();
    DrawFrame();
    EXPECT_EQ(skinned->GetSkinCount(), 3u);
    EXPECT_TRUE(Near(ReadPixel(24, Side / 2), RedPixel));
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), Cleared));
}

TEST_F(ModelDrawingTest, ASkinnedSubMeshWithABoneOutsideTheNodeTableIsSkipped) {
    ModelDescription description = SkinnedBox();
    // The model has only nodes 0 and 1. The file still loads, and the bad bone costs just its
    // sub-mesh.
    description.groups[0].meshes[0].second.subMeshes[0].bones[0].node = 7;
    ModelInstance* model = Place("stray.zor", description, {0, 0, 0});
    ASSERT_NE(model, nullptr);
    // The same bone position shows a red centre in the test above, so a cleared pixel here means
    // the sub-mesh was left out, not out of view.
    model->GetNode(1)->SetPosition({0, 0, -15});
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), Cleared));
}

TEST_F(ModelDrawingTest, AfterANewGraphicsContextTheNextFrameDrawsTheSameForPlainAndSkinnedModels) {
    ModelInstance* box = Place("box.zor", LodBox(), {-3, 0, -15});
    ASSERT_NE(box, nullptr);
    const std::vector<uint8_t> bytes = WriteModel(SkinnedBox());
    bed.Write("bip.zor", std::string(bytes.begin(), bytes.end()));
    // Made by hand because Place would overwrite the remembered box. TearDown does not know this
    // instance, so the test removes it at the end.
    ModelInstance* bip = ModelManager::GetInstance()->CreateInstance(PooledString("bip.zor"));
    ASSERT_NE(bip, nullptr);
    bip->GetNode(1)->SetPosition({3, 0, -15});
    scene.AddRenderable(bip);
    DrawFrame();
    // These checks show the box on the left and the skinned model on the right before the context
    // goes, so the same three pixels can be compared afterwards.
    ASSERT_TRUE(Near(ReadPixel(1, 1), Cleared));
    ASSERT_TRUE(Near(ReadPixel(9, Side / 2), RedPixel));
    ASSERT_TRUE(Near(ReadPixel(24, Side / 2), RedPixel));

    // The context goes and a new one comes, as the host reports it; the skinned model does not
    // move.
    ASSERT_TRUE(bed.gl.surface.RecreateContext());
    GpuStateCache::AdvanceGeneration();
    // What the game does to rebuild its GPU objects.
    ModelManager::GetInstance()->ReloadGraphics();
    TextureManager::GetInstance()->UnloadAll();
    bed.renderer->ReleaseGpuResources();
    TechniqueRegistry::GetInstance()->UnloadAll();
    bed.renderer->RestoreGpuResources();
    uint32_t cursor = 0;
    TechniqueRegistry::GetInstance()->ReloadFrom(cursor, 100000);
    // The viewport is state of the context, so the new one has to be given it again.
    bed.renderer->SetViewport({0, 0, Side, Side});
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(9, Side / 2), RedPixel));
    EXPECT_TRUE(Near(ReadPixel(24, Side / 2), RedPixel));
    EXPECT_TRUE(Near(ReadPixel(1, 1), Cleared));
    scene.RemoveRenderable(bip);
}

TEST_F(ModelDrawingTest, HousekeepingGivesBackAtMostItsBudgetPerPass) {
    ModelManager& manager = *ModelManager::GetInstance();
    const std::vector<uint8_t> bytes = WriteModel(LodBox());
    bed.Write("a.zor", std::string(bytes.begin(), bytes.end()));
    bed.Write("b.zor", std::string(bytes.begin(), bytes.end()));
    std::vector<ModelInstance*> drawn;
    // Two instances share the model a.zor and the third has b.zor to itself, so instances and
    // models can be told apart when they give things back.
    for (const char* name : {"a.zor", "a.zor", "b.zor"}) {
        drawn.push_back(manager.CreateInstance(PooledString(name)));
        ASSERT_NE(drawn.back(), nullptr);
        drawn.back()->GetNode(0)->SetPosition({0, 0, -15});
        scene.AddRenderable(drawn.back());
    }
    DrawFrame();
    // Taken out of the scene they are no longer drawn, but the manager still holds them with their
    // render items.
    for (ModelInstance* model : drawn) scene.RemoveRenderable(model);
    manager.housekeepingEnabled = 1;
    manager.idleFrames = 2;
    // Three frames without them exceed the two idle frames allowed, so all three are due when the
    // pass comes.
    for (int i = 0; i < 3; ++i) DrawFrame();
    auto items = [](const ModelInstance* model) {
        return model->GetMeshGroup(0)->GetLodMesh(1)->GetRecord(0).renderItem != nullptr;
    };
    auto geometry = [](const ModelInstance* model) {
        return model->GetModel()->meshGroups[0].meshes[0]->subMeshes[0]->GetGeometryIfBuilt() !=
               nullptr;
    };
    // One call short of a full period, so nothing may have been given back yet although all three
    // are idle.
    for (int i = 0; i < ModelManager::HousekeepingPeriod - 1; ++i) manager.Update(1);
    EXPECT_TRUE(items(drawn[0]) && items(drawn[1]) && items(drawn[2]));
    manager.Update(1); // the tenth call: one pass
    // Only the first instance loses its item: the budget allows one instance per pass.
    EXPECT_FALSE(items(drawn[0]));
    EXPECT_TRUE(items(drawn[1]) && items(drawn[2]));
    // One model gave its geometry back even though the instances used up the budget.
    EXPECT_NE(geometry(drawn[0]), geometry(drawn[2]));
    // Another full period brings one more pass, which takes the second instance and leaves the
    // third.
    for (int i = 0; i < ModelManager::HousekeepingPeriod; ++i) manager.Update(1);
    EXPECT_FALSE(items(drawn[1]));
    EXPECT_TRUE(items(drawn[2]));
}

TEST_F(ModelDrawingTest, AimOverlaysTakeTheScreensScaleOnceAndOtherModelsKeepTheirs) {
    // The scale is shared by all instances, so it is put back to 1 at the end for later tests.
    // 0.84375 is 27/32, which a float holds exactly, so the scales can be compared with EXPECT_EQ.
    ModelInstance::SetAimOverlayScale(0.84375f);
    const struct {
        const char* name;
        float startScale;
        float drawnScale;
    } cases[] = {
        {"aim_sniperrifle.zor", 1.0f, 0.84375f},
        {"aim_scopedrevolver.zor", 1.0f, 0.84375f},
        {"aim_scopedrevolver.zor", 2.0f, 2.0f}, // already changed: left alone
        {"crate.zor", 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        ModelInstance* model = Place(c.name, LodBox(), {0, 0, -15});
        ASSERT_NE(model, nullptr) << c.name;
        model->GetNode(0)->SetScale({c.startScale, 1, 1});
        DrawFrame();
        // Applied twice, the scale would come out near 0.71 instead of 0.84375.
        DrawFrame(); // a second frame finds x changed and leaves it
        EXPECT_EQ(model->GetNode(0)->GetScale().x, c.drawnScale) << c.name;
        EXPECT_EQ(model->GetNode(0)->GetScale().y, 1.0f) << c.name;
        scene.RemoveRenderable(model);
        // The instance has just been removed, so TearDown must not find it and remove it again.
        instance = nullptr;
    }
    ModelInstance::SetAimOverlayScale(1.0f);
}
