// The world markers over the demo level drawn on Mesa: which marks show, at what scale, and how
// the turning icon gives way under lock-on.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"

#include <vector>

namespace {

constexpr int Width = 960;
constexpr int Height = 640;

class GameplayMarkersTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        game = &bed.Start(true);
        GameStateStack::ChangeState(new GS_Continue());
        for (int frames = 0; frames < MaxFrames && !GS_GamePlay::GetInstance(); ++frames) Frame();
        gameplay = GS_GamePlay::GetInstance();
        ASSERT_NE(gameplay, nullptr);
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
        Frame();
        SetSpritePaintLog(&paints);
    }
    void TearDown() override {
        SetSpritePaintLog(nullptr);
        DemoGameTest::TearDown();
    }
    // The marker icons of the next frame.
    std::vector<SpritePaint> MarkerPaints() {
        paints.clear();
        Frame();
        std::vector<SpritePaint> icons;
        const Sprite* markerSprite = SpriteBank::GetInstance()->GetSprite(1);
        for (const SpritePaint& p : paints)
            if (p.sprite == markerSprite && (p.frame == 89 || p.frame == 139 || p.frame == 140))
                icons.push_back(p);
        return icons;
    }

    // Under a message the controller does not step and keeps a lock-on it did not take; the
    // camera's place and view are noted after one frame there.
    void HoldTheView() {
        gameplay->SetHudMode(GS_GamePlay::HudMessage);
        Frame();
        CameraNode* camera = CameraManager::GetInstance()->GetCameraNode();
        ASSERT_NE(camera, nullptr);
        forward = camera->GetWorldForward();
        eye = camera->GetWorldPosition();
    }
    // The point that far along the camera's view (behind it when negative).
    Vec3 Ahead(float along) const {
        return {eye.x + forward.x * along, eye.y + forward.y * along, eye.z + forward.z * along};
    }

    GlTestBed gl{Width, Height};
    Vec3 forward;
    Vec3 eye;
    GS_GamePlay* gameplay = nullptr;
    Player* player = nullptr;
    std::vector<SpritePaint> paints;
};

TEST(MarkerScaleTest, IconsShrinkToHalfBetweenFiveAndTwentyUnits) {
    const struct {
        float distance, scale;
    } cases[] = {{0.0f, 1.0f}, {5.0f, 1.0f}, {12.5f, 0.75f}, {20.0f, 0.5f}, {400.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GS_GamePlay::MarkerScale(c.distance), c.scale) << c.distance;
}

TEST_F(GameplayMarkersTest, TheTurningIconFadesOutUnderLockOnAndBackInAfter) {
    PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    gameplay->GetMarkers()[0] = {player, 89};
    controller->lockTarget = player;
    const int32_t stepMs = int32_t(game->GetStepTime().ms);
    ASSERT_GT(stepMs, 0);
    const int fadeFrames = (500 + stepMs - 1) / stepMs;
    // Under a message the controller does not step, so it keeps the lock-on it did not take.
    gameplay->SetHudMode(GS_GamePlay::HudMessage);
    for (int i = 0; i + 1 < fadeFrames; ++i) Frame();
    EXPECT_GT(gameplay->markerAlpha, 0.0f) << "the fade takes 500 ms";
    EXPECT_LT(gameplay->markerAlpha, 1.0f);
    // The first frame under the message still projects with the view of the frame before.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(gameplay->markerAlpha, 0.0f);
    controller->lockTarget = nullptr;
    for (int i = 0; i < fadeFrames; ++i) Frame();
    EXPECT_FLOAT_EQ(gameplay->markerAlpha, 1.0f);
    gameplay->GetMarkers()[0] = {};
}

TEST_F(GameplayMarkersTest, AMarkBehindTheCameraIsNotDrawnAndLeavesTheFadeAlone) {
    HoldTheView();
    // A plain object three units ahead of the camera, then three units behind it.
    for (const float along : {3.0f, -3.0f}) {
        SCOPED_TRACE(along);
        Entity mark;
        mark.SetTransform(Ahead(along), Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        gameplay->GetMarkers()[0] = {&mark, 89};
        PlayerController::GetInstance()->lockTarget = &mark;
        gameplay->markerAlpha = 0.5f;
        Frame();
        if (along > 0.0f)
            EXPECT_LT(gameplay->markerAlpha, 0.5f) << "the shown lock-on target fades its icon";
        else
            EXPECT_GT(gameplay->markerAlpha, 0.5f) << "an unseen one does not";
        PlayerController::GetInstance()->lockTarget = nullptr;
        gameplay->GetMarkers()[0] = {};
    }
}

TEST_F(GameplayMarkersTest, AWallHidesTheMarkUnlessTheWallIsTheMarkedObjectsOwn) {
    HoldTheView();
    Entity mark;
    mark.SetTransform(Ahead(6.0f), Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    // A block half way, big enough to stop the edge probes too.
    CollisionBody wall(CollisionBody::KindBox, 0x1, Ahead(3.0f), Quat{}, Vec3{3.0f, 3.0f, 3.0f});
    CollisionWorld* collision = CollisionWorld::GetInstance();
    collision->AddObject(&wall);
    collision->RebuildTree();
    gameplay->GetMarkers()[0] = {&mark, 89};
    PlayerController::GetInstance()->lockTarget = &mark;
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        wall.owner = own ? static_cast<void*>(&mark) : nullptr;
        gameplay->markerAlpha = 0.5f;
        Frame();
        if (own)
            EXPECT_LT(gameplay->markerAlpha, 0.5f)
                << "the marked object's own body does not hide it";
        else
            EXPECT_GT(gameplay->markerAlpha, 0.5f) << "another object hides the mark";
    }
    PlayerController::GetInstance()->lockTarget = nullptr;
    gameplay->GetMarkers()[0] = {};
    collision->RemoveObject(&wall);
}

} // namespace
