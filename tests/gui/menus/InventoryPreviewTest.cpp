// The inventory's preview model: the player dressed in the selected clothes keeps his turn and
// his preview animation's time across clothes, then idles; a horse without an enabled coat
// keeps its body; a missing model gives no preview.
#include "engine/core/FileSystem.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/VehicleDef.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiElement.h"
#include "gui/menus/InventoryMenu.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/Mesh.h"
#include "scene/models/MeshData.h"
#include "scene/models/MeshLodInstance.h"
#include "scene/models/ModelManager.h"
#include "tests/gui/menus/InventoryViewFixture.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/RecordingRenderer.h"
#include "tools/lib/AnimationWriter.h"
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A root and one boxed node for each name.
std::vector<uint8_t> ModelWithNodes(const std::vector<std::string>& names) {
    ModelDescription model;
    ModelNodeDescription root;
    root.name = "root";
    root.parent = -1;
    model.nodes.push_back(root);
    for (size_t i = 0; i < names.size(); ++i) {
        ModelNodeDescription node;
        node.name = names[i];
        node.parent = 0;
        model.nodes.push_back(node);
        ModelMeshDescription mesh;
        mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 1}, {0.5f, 0.5f, 1}));
        mesh.subMeshes[0].material = "cloth";
        mesh.subMeshes[0].textures = {"t_d.dds"};
        ModelMeshGroupDescription group;
        group.node = uint32_t(i + 1);
        group.meshes.push_back({0, mesh});
        model.groups.push_back(group);
    }
    return WriteModel(model);
}

// An animation of a hat node over lengthMs (one that moves the root alone binds nothing).
std::vector<uint8_t> RootAnimation(uint16_t lengthMs) {
    AnimationDescription animation;
    AnimationNodeDescription root;
    root.name = "Mc_HAT1";
    root.position.times = {0, lengthMs};
    root.position.values = {Vec3{0, 0, 0}, Vec3{0, 0, 1}};
    animation.nodes.push_back(root);
    return WriteAnimation(animation);
}

std::vector<std::string> CoatNodes() {
    std::vector<std::string> names;
    for (int k = 1; k <= 10; ++k) names.push_back("Mc_COAT" + std::to_string(k));
    names.push_back("Mc_HAT1");
    names.push_back("Mc_HAT2");
    return names;
}

// The names of the nodes that still carry meshes.
std::vector<std::string> Kept(const ModelInstance& model, const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (uint32_t n = 1; n < model.GetNodeCount(); ++n)
        for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g)
            if (const MeshLodInstance* group = model.GetMeshGroup(g);
                group && group->node == model.GetNode(n) && n - 1 < names.size())
                kept.push_back(names[n - 1]);
    return kept;
}

class InventoryPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("hero.zor", ModelWithNodes(CoatNodes()));
        files->Add("horse.zor", ModelWithNodes({"Horse_BODY1", "Horse_BODY2", "Horse_Mane"}));
        files->Add(InventoryMenu::ClothesPreviewAnimation, RootAnimation(1000));
        files->Add(InventoryMenu::ClothesIdleAnimation, RootAnimation(2000));
        menu.playerModelName = "hero.zor";
        menu.playerVariants[2] = 1; // the second hat
        for (int32_t part : {0, 9}) {
            coats.push_back(std::make_unique<ItemDef>());
            coats.back()->outfitSlot = 1;
            coats.back()->outfitPart = part;
            coats.back()->animationSpeed = 1.0f;
        }
    }
    void TearDown() override {
        menu.ReleasePreviewModel();
        ModelManager::Destroy();
        ShutdownMeshData();
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }
    void Select(const ItemDef* item) {
        menu.selection = 0;
        menu.SetPreviewItem(item);
        menu.BuildPreviewModel();
    }
    std::shared_ptr<CountingFileSource> files;
    InventoryMenu menu;
    std::vector<std::unique_ptr<ItemDef>> coats;
};

TEST_F(InventoryPreviewTest, ClothesKeepTheTurnAndTheAnimationTime) {
    menu.SetTab(3);
    Select(coats[0].get());
    ASSERT_NE(menu.previewModel, nullptr);
    // Coat 1 (and coat 10, whose name holds "_COAT1") and the second hat.
    EXPECT_EQ(Kept(*menu.previewModel, CoatNodes()),
              (std::vector<std::string>{"Mc_COAT1", "Mc_COAT10", "Mc_HAT2"}));
    ASSERT_NE(menu.previewModel->player, nullptr);
    EXPECT_FALSE(menu.previewModel->player->looping);
    menu.AdvancePreview(300);
    EXPECT_EQ(menu.previewModel->player->time, 300);
    menu.previewAngle = 1.25f;

    Select(coats[1].get());
    ASSERT_NE(menu.previewModel, nullptr);
    EXPECT_EQ(Kept(*menu.previewModel, CoatNodes()),
              (std::vector<std::string>{"Mc_COAT10", "Mc_HAT2"}));
    EXPECT_FLOAT_EQ(menu.previewAngle, 1.25f);
    EXPECT_EQ(menu.previewModel->player->time, 300);

    // The preview ends: the idle takes over, and restarts each time it ends.
    for (int i = 0; i < 1000 && !menu.previewModel->player->finished; ++i) menu.AdvancePreview(100);
    ASSERT_TRUE(menu.previewModel->player->finished);
    const int32_t end = menu.previewModel->player->time;
    menu.AdvancePreview(100); // a finished preview stands still
    EXPECT_EQ(menu.previewModel->player->time, end);
    menu.UpdateClothesTab();
    EXPECT_FALSE(menu.previewModel->player->finished);
    AnimationSource* idle = AnimationCache::GetInstance()->GetAnimation(
        PooledString(InventoryMenu::ClothesIdleAnimation));
    EXPECT_EQ(menu.previewModel->GetAnimation(), idle);

    // Another tab's item resets the turn.
    menu.SetTab(1);
    coats[0]->modelName = PooledString("horse.zor");
    Select(coats[0].get());
    EXPECT_FLOAT_EQ(menu.previewAngle, 0);
}

TEST_F(InventoryPreviewTest, AHorseWithoutAnEnabledCoatKeepsItsBody) {
    NPCTemplate coatsOff;
    VehicleDef vehicle;
    vehicle.npcTemplate = &coatsOff;
    ItemDef horse;
    horse.modelName = PooledString("horse.zor");
    horse.vehicle = &vehicle;
    menu.SetTab(2);
    Select(&horse);
    ASSERT_NE(menu.previewModel, nullptr);
    const std::vector<std::string> names{"Horse_BODY1", "Horse_BODY2", "Horse_Mane"};
    EXPECT_EQ(Kept(*menu.previewModel, names), names);
    // With the second coat enabled, only it shows.
    coatsOff.bodyVariants[1] = true;
    Select(&horse);
    EXPECT_EQ(Kept(*menu.previewModel, names),
              (std::vector<std::string>{"Horse_BODY2", "Horse_Mane"}));
    vehicle.npcTemplate = nullptr;
}

TEST_F(InventoryPreviewTest, MissingModelOrNoSelectionGivesNoPreview) {
    ItemDef missing;
    missing.modelName = PooledString("nowhere.zor");
    menu.SetTab(1);
    Select(&missing);
    EXPECT_EQ(menu.previewModel, nullptr);
    menu.AdvancePreview(40);
    menu.UpdateClothesTab();
    menu.DrawPreview();
    // No selection keeps what is shown.
    ItemDef shown;
    shown.modelName = PooledString("horse.zor");
    Select(&shown);
    ASSERT_NE(menu.previewModel, nullptr);
    menu.selection = InventoryMenu::NoSelection;
    menu.SetPreviewItem(&missing);
    menu.BuildPreviewModel();
    EXPECT_NE(menu.previewModel, nullptr);
    menu.ReleasePreviewModel();
    EXPECT_EQ(menu.previewModel, nullptr);
    EXPECT_EQ(ModelManager::GetInstance()->GetInstanceCount(), 0u);
}

// Drawn on the inventory's page in front of a camera at the origin looking down -z.
class InventoryPreviewDrawTest : public InventoryPreviewTest {
protected:
    void SetUp() override {
        InventoryPreviewTest::SetUp();
        inventory_view_fixture::WriteLayouts(bed);
        bed.Start();
        system.renderer->viewport = {0, 0, 960, 640};
        system.renderer->makesItems = true;
        SetSquareLens(camera, 0.1f, 100.0f);
        scene.SetCamera(&camera);
    }
    void TearDown() override {
        page().ReleasePreviewModel();
        system.renderer->camera = nullptr;
        InventoryPreviewTest::TearDown();
    }
    InventoryMenu& page() { return bed.Get<InventoryMenu>(); }
    // The page's menu on the weapons tab showing the model, turning 9 units a draw.
    InventoryMenu& Showing(const char* model) {
        shown.modelName = PooledString(model);
        InventoryMenu& menu = page();
        menu.SetTab(4);
        menu.selection = 0;
        menu.SetPreviewItem(&shown);
        menu.BuildPreviewModel();
        menu.spinSpeed = 9;
        return menu;
    }
    ItemDef shown;
    MenuTestBed bed;
    RecordingSystem system;
    CameraNode camera{Vec3{}, Quat{}};
    RenderScene scene;
};

TEST_F(InventoryPreviewDrawTest, ThePreviewStandsOnItsFramesRayAndTurns) {
    InventoryMenu& menu = Showing("horse.zor");
    ASSERT_NE(menu.previewModel, nullptr);
    menu.DrawPreview();
    EXPECT_NEAR(menu.previewAngle, 0.1f, 1e-6f);
    // The box centre in the world: on the frame's ray 2.5 units out, the model scaled to the
    // tab's size by its largest face diagonal.
    SceneNode* root = menu.previewModel->GetNode(0);
    const Vec3 boxCentre{(menu.previewBoxMin.x + menu.previewBoxMax.x) / 2,
                         (menu.previewBoxMin.y + menu.previewBoxMax.y) / 2,
                         (menu.previewBoxMin.z + menu.previewBoxMax.z) / 2};
    const Vec3 d{menu.previewBoxMax.x - menu.previewBoxMin.x,
                 menu.previewBoxMax.y - menu.previewBoxMin.y,
                 menu.previewBoxMax.z - menu.previewBoxMin.z};
    const float diagonal =
        std::max({std::hypot(d.x, d.y), std::hypot(d.y, d.z), std::hypot(d.x, d.z)});
    const float s = 0.9f / diagonal;
    Vec3 turned;
    QuaternionRotateVector(turned, root->GetWorldRotation(),
                           {boxCentre.x * s, boxCentre.y * s, boxCentre.z * s});
    const Vec3 p{root->worldMatrix.m[12], root->worldMatrix.m[13], root->worldMatrix.m[14]};
    // The frame's centre in -1 .. 1 of the 480 x 320 units, y up, from the frame as the page
    // lays it out.
    const GuiElement* frame = menu.GetElement(inventory_view_fixture::PreviewFrame);
    const float nx = (frame->GetX() - 240 + frame->GetContentWidth() / 2) / 240;
    const float ny = (160 - frame->GetY() - frame->GetHeight() / 2) / 160;
    const Vec3 f = camera.GetWorldForward(), r = camera.GetWorldRight(), u = camera.GetWorldUp();
    EXPECT_NEAR(p.x + turned.x, 2.5f * f.x + 1.5f * nx * r.x + 0.85f * ny * u.x, 1e-4f);
    EXPECT_NEAR(p.y + turned.y, 2.5f * f.y + 1.5f * nx * r.y + 0.85f * ny * u.y, 1e-4f);
    EXPECT_NEAR(p.z + turned.z, 2.5f * f.z + 1.5f * nx * r.z + 0.85f * ny * u.z, 1e-4f);
    EXPECT_NEAR(root->GetScale().x, s, 1e-6f);
    // Each mesh of the model goes to the renderer once, at its node's placed transform.
    const ModelInstance& model = *menu.previewModel;
    ASSERT_EQ(system.renderer->submitted.size(), size_t(model.GetMeshGroupCount()));
    for (const RenderItem* item : system.renderer->submitted) {
        bool atANode = false;
        for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g)
            atANode = atANode || item->GetTransform() == &model.GetMeshGroup(g)->node->worldMatrix;
        EXPECT_TRUE(atANode);
    }
}

TEST_F(InventoryPreviewDrawTest, AModelWithoutSizeIsNotDrawn) {
    files->Add("empty.zor", ModelWithNodes({}));
    InventoryMenu& menu = Showing("empty.zor");
    ASSERT_NE(menu.previewModel, nullptr);
    menu.previewBoxMin = menu.previewBoxMax = {1, 1, 1};
    menu.DrawPreview();
    // Neither placed nor scaled; the turn still counts the draw.
    EXPECT_EQ(menu.previewModel->GetNode(0)->GetScale().x, 1);
    EXPECT_TRUE(system.renderer->submitted.empty());
}

} // namespace
