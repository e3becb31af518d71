// The HUD's arrow toward a hostile character off the screen, drawn on Mesa on the demo level: a
// character at the test's place, marked as preying on the player so the minimap gives it the
// hostile frame, gets an arrow at the screen's edge while it is behind or beside the camera and
// near enough, and none on the screen or past the level's outer minimap range.
#include "game/characters/CharacterDef.h"
#include "game/characters/RelationTable.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/SpritePaintLog.h"
#include "scene/graph/CameraNode.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/app/game/DemoNpc.h"
#include "tests/support/GlTestBed.h"

#include <optional>
#include <vector>

namespace {

constexpr int Width = 960;
constexpr int Height = 640;
// The arrow's frame of the HUD sheet.
constexpr int32_t ArrowFrame = 154;
// How far inside the left and right edges the arrow stands, in pixels.
constexpr float LeftInset = 50.0f;
constexpr float RightInset = 20.0f;

class GameDemoEdgeArrowTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
    }
    void TearDown() override {
        SetSpritePaintLog(nullptr);
        DemoGameTest::TearDown();
    }
    // The arrow's paint of one frame with the character at a place, or none.
    std::optional<SpritePaint> ArrowWith(DemoNpc& npc, const Vec3& at) {
        npc.SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        Frame();
        paints.clear();
        SetSpritePaintLog(&paints);
        Frame();
        SetSpritePaintLog(nullptr);
        for (const SpritePaint& p : paints)
            if (p.frame == ArrowFrame) return p;
        return std::nullopt;
    }

    GlTestBed gl{Width, Height};
    std::vector<SpritePaint> paints;
};

TEST_F(GameDemoEdgeArrowTest, AHostileBehindOrBesideTheCameraGetsAnEdgeArrowOnScreenOrFarNone) {
    ASSERT_GT(RunToPlay(true), 0);
    Frame();
    auto* player = dynamic_cast<Actor*>(World::GetInstance()->GetPlayer());
    ASSERT_NE(player, nullptr);
    const CameraNode* camera = CameraManager::GetInstance()->GetCameraNode();
    ASSERT_NE(camera, nullptr);
    auto* npc = new DemoNpc(player->GetNodePosition());
    npc->def.relations.Reset(player->GetDefinition()->GetDefinitionIndex() + 1);
    npc->def.relations.Mark(player->GetDefinition()->GetDefinitionIndex(), RelationTable::Preys);
    npc->SetupAimTarget(npc); // as a level's character binds it when it is placed
    ASSERT_TRUE(npc->IsHostile());

    const Vec3 eye = camera->GetWorldPosition();
    const Vec3 forward = camera->GetWorldForward();
    const Vec3 right = camera->GetWorldRight();
    const auto at = [&](float ahead, float aside) {
        return Vec3{eye.x + forward.x * ahead + right.x * aside,
                    eye.y + forward.y * ahead + right.y * aside, player->GetNodePosition().z};
    };

    EXPECT_FALSE(ArrowWith(*npc, at(12.0f, 0.0f))) << "ahead of the camera, on the screen";

    const std::optional<SpritePaint> beside = ArrowWith(*npc, at(1.0f, 25.0f));
    ASSERT_TRUE(beside) << "beside the camera, to its right";
    EXPECT_FLOAT_EQ(beside->x, Width - RightInset) << "at the right edge";

    // Behind the camera the projection lands on the other side; the arrow is mirrored back.
    const std::optional<SpritePaint> behindLeft = ArrowWith(*npc, at(-3.0f, -25.0f));
    ASSERT_TRUE(behindLeft) << "behind the camera and to its left";
    EXPECT_FLOAT_EQ(behindLeft->x, LeftInset) << "at the left edge";

    EXPECT_FALSE(ArrowWith(*npc, at(-150.0f, 0.0f))) << "past the outer minimap range";
}

} // namespace
