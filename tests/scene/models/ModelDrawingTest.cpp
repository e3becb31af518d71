#include "scene/models/ModelInstance.h"

#include "render/driver/RenderItem.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshLodInstance.h"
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
const Pixel Cleared{0, 0, 0, 0};

ModelMeshDescription ColouredBox(uint32_t colour) {
    ModelMeshDescription mesh;
    mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasColors | ModelHasTexCoords0;
    mesh.boundsMin = {-4, -4, -4};
    mesh.boundsMax = {4, 4, 4};
    mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 0}, {4, 4, 4}));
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
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        bed.CopyGameShaders();
        // The vertex colours show through a white texture.
        DdsTexture white;
        white.width = white.height = 4;
        white.levelColours.assign(3, Rgba8{255, 255, 255, 255});
        const std::vector<uint8_t> dds = BuildDds(white);
        bed.Write("white.dds", std::string(dds.begin(), dds.end()));
        bed.renderer->SetViewport({0, 0, Side, Side});
        scene.SetCamera(&camera);
        RenderScene::SetCurrent(&scene);
    }
    void TearDown() override {
        if (instance) scene.RemoveRenderable(instance);
        RenderScene::SetCurrent(nullptr);
        if (bed.renderer) bed.renderer->camera = nullptr;
        ModelManager::Destroy();
        ShutdownMeshData();
    }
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
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        bed.renderer->BeginFrame();
        scene.Render();
        bed.renderer->EndFrame();
    }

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
    EXPECT_EQ(box->lod, 1);
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
    EXPECT_TRUE(Near(ReadPixel(1, 1), Cleared));

    camera.SetPosition({0, 0, 30});
    DrawFrame();
    EXPECT_EQ(box->lod, 2);
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), GreenPixel));
    EXPECT_TRUE(Near(ReadPixel(Side / 2 + 6, Side / 2), Cleared));
}

TEST_F(ModelDrawingTest, AfterTheGraphicsAreReloadedTheNextFrameDrawsTheSame) {
    ModelInstance* box = Place("box.zor", LodBox(), {0, 0, -15});
    ASSERT_NE(box, nullptr);
    DrawFrame();
    ASSERT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
    ModelManager::GetInstance()->ReloadGraphics();
    EXPECT_EQ(box->GetMeshGroup(0)->GetLodMesh(1)->GetRecord(0).renderItem, nullptr);
    DrawFrame();
    EXPECT_TRUE(Near(ReadPixel(Side / 2, Side / 2), RedPixel));
}

TEST_F(ModelDrawingTest, AStaticModelsItemsGetItsHighlightOnEverySubmission) {
    ModelInstance* box = Place("box.zor", LodBox(), {0, 0, -15});
    ASSERT_NE(box, nullptr);
    DrawFrame();
    box->highlight = 1;
    box->sortGroup = 2;
    DrawFrame(); // the node has not moved
    const RenderItem* item = box->GetMeshGroup(0)->GetLodMesh(1)->GetRecord(0).renderItem;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->rimLight);
    EXPECT_EQ(item->lod, 1 + 4 * 2);
}
