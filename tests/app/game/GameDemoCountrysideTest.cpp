// The countryside's level objects at work in play, driven by Game frames on the built game data
// after the ride out of town: the roadside scrub's scatter batch, filled and drawn on a device
// that scatters, with the scatter material's pass; the ranch props' draw cutoff, which hides
// them from farther than 120 while the ranch house shows; the player's shot shaking the view
// with the level's soft shake; a soul flying to the player in the level's look and paying its
// coin.
#include "game/ai/population/ProcArea.h"
#include "game/ai/population/ProcItem.h"
#include "game/ai/population/ScatterBatch.h"
#include "game/objects/MaterialDef.h"
#include "game/objects/Soul.h"
#include "game/objects/SoulDef.h"
#include "game/objects/SoulPool.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "render/driver/Material.h"
#include "render/driver/RenderStateBase.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/app/game/DemoTravelTest.h"
#include "world/Deco.h"

#include <algorithm>
#include <cmath>

namespace {

// South of the ranch (its trough at 76, 8), within and beyond the props' cutoff of 120.
constexpr Vec3 NearTheRanch{76, -30, 0}, FarFromTheRanch{76, -124, 0};
constexpr int AimKeyCode = 310, FireKeyCode = 311;

class GameDemoCountrysideTest : public DemoTravelTest {
protected:
    void SetUp() override {
        DemoTravelTest::SetUp();
        if (HasFatalFailure()) return;
        // As on a device whose chip scatters: the game's start has installed the desktop's
        // setting, and the countryside's areas read it when they load.
        ProcArea::scatterEnabled = true;
        RideOut();
    }
    void TearDown() override {
        ProcArea::scatterEnabled = false;
        DemoTravelTest::TearDown();
    }
    template <class T>
    static T* NamedAs(const char* name) {
        return dynamic_cast<T*>(Named(name));
    }
};

TEST_F(GameDemoCountrysideTest, TheScrubsBatchIsFilledWithBushesAndRocksAndDrawn) {
    auto* area = NamedAs<ProcArea>("ScrubArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOutline().size(), 4u) << "the area and its three chained corners";
    ScatterBatch* batch = area->GetBatch();
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->GetItems().size(), 2u);
    EXPECT_EQ(batch->GetItems()[0], NamedAs<ProcItem>("ScrubBush"));
    EXPECT_EQ(batch->GetItems()[1], NamedAs<ProcItem>("ScrubRock"));
    EXPECT_GT(batch->GetItems()[0]->GetLevel(1).VertexCount(), 0u) << "the bush's finest level";

    // The scrub lies ahead of the view where the road comes in: the batch is rebuilt from the
    // camera and draws its props.
    Frames(10);
    EXPECT_GT(batch->rebuildCount, 0u);
    EXPECT_GT(batch->DrawnIndexCount(), 0u) << "props in view";

    // The scatter material, its one pass with the white texture and drawn on both faces.
    auto* material = NamedAs<MaterialDef>("ScatterMaterial");
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(batch->GetMaterial(), &material->GetMaterial());
    ASSERT_GE(material->GetMaterial().GetPassCount(), 1u);
    ASSERT_EQ(material->GetPassTextureNames(0).size(), 1u);
    EXPECT_STREQ(material->GetPassTextureNames(0)[0].c_str(), "white.dds");
    EXPECT_FALSE(material->GetMaterial().GetRenderState(0)->HasFlag(RenderStateBase::Culling));
}

TEST_F(GameDemoCountrysideTest, TheRanchPropsAreCutBeyondTheirCutoffAndTheHouseIsNot) {
    auto* trough = NamedAs<Deco>("RanchTrough");
    auto* house = NamedAs<Deco>("RanchHouse");
    ASSERT_TRUE(trough && trough->GetModel() && house && house->GetModel());
    const AnimatedModelInstance& troughModel = *trough->GetModel();
    EXPECT_EQ(troughModel.distanceCull, 1);
    EXPECT_FLOAT_EQ(troughModel.cullDistance, 120.0f);
    EXPECT_FLOAT_EQ(troughModel.lodDistances[0], 40.0f);
    EXPECT_FLOAT_EQ(troughModel.lodDistances[1], 50.0f) << "a switch of 0 keeps the model's";

    // South of the ranch, looking north at it: near, the props are drawn; from farther than the
    // cutoff they are not, and the house, which has no cutoff, still is.
    PlaceAt(NearTheRanch);
    Frames(40);
    EXPECT_LT(troughModel.cameraDistance, 120.0f);
    EXPECT_NE(troughModel.cullState, Renderable::Culled);
    PlaceAt(FarFromTheRanch);
    Frames(40);
    EXPECT_GT(troughModel.cameraDistance, 120.0f);
    EXPECT_EQ(troughModel.cullState, Renderable::Culled);
    EXPECT_NE(house->GetModel()->cullState, Renderable::Culled) << "the house has no cutoff";
}

TEST_F(GameDemoCountrysideTest, ThePlayersShotShakesTheViewWithTheLevelsSoftShake) {
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(Named("CameraEffect_shakeSoft"), nullptr);
    ASSERT_EQ(World::GetInstance()->GetShakeEffects()[0], Named("CameraEffect_shakeSoft"));
    ASSERT_EQ(cameras->shakeTotalMs, 0);

    game->OnKeyDown(AimKeyCode);
    Frames(30);
    game->OnKeyDown(FireKeyCode);
    float largest = 0.0f;
    int32_t total = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        total = std::max(total, cameras->shakeTotalMs);
        largest = std::max(largest, std::fabs(cameras->shakeOffset));
    }
    game->OnKeyUp(FireKeyCode);
    game->OnKeyUp(AimKeyCode);
    EXPECT_EQ(total, 200) << "the soft shake's length";
    EXPECT_GT(largest, 0.0f) << "the view moved";
}

TEST_F(GameDemoCountrysideTest, ASoulTakesTheLevelsLookFliesToThePlayerAndPaysACoin) {
    SoulPool* souls = SoulPool::GetInstance();
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(souls && inventory);
    const auto* look = NamedAs<SoulDef>("SoulDef");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(souls->GetSlot(0).soulTemplate, look);
    EXPECT_NE(look->trail, nullptr) << "the ribbon's definition";
    EXPECT_STREQ(look->collectSound.c_str(), "sfx_ui_item_buy");

    // Nothing in the game releases souls yet: the test does, as a flying reward's caller would.
    const int32_t coins = inventory->GetCoins();
    const Vec3& at = *ThePlayer()->GetPosition();
    ASSERT_TRUE(souls->Spawn({at.x + 3, at.y + 3, at.z + 1}));
    const Soul& soul = souls->GetSlot(0);
    EXPECT_TRUE(soul.active);
    EXPECT_NE(soul.trail, nullptr) << "a ribbon taken for the soul";
    int frames = 0;
    for (; frames < 200 && soul.active; ++frames) Frame();
    EXPECT_FALSE(soul.active) << "collected within " << frames << " frames";
    EXPECT_EQ(inventory->GetCoins(), coins + 1);
}

} // namespace
