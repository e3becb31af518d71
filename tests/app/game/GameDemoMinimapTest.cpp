// The demo level's minimap drawn on Mesa, as the demo's frames show it at the top left: the
// player's arrow with the horse's icon beside it and the opening quest's goal, read from the
// sprite frames it paints (the frames' pixels cannot tell one icon from another).
#include "gui/SpritePaintLog.h"
#include "gui/hud/Minimap.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"

#include <cmath>
#include <vector>

namespace {

constexpr int Width = 960;
constexpr int Height = 640;
// The minimap's frames of the HUD sheet: its fixed frame, the player's arrow, a vehicle without
// a rider and a quest step's goal.
constexpr int32_t FixedFrame = 162;
constexpr int32_t PlayerArrowFrame = 23;
// The disc's radius and "beside" the arrow, in the HUD's units.
constexpr float DiscRadius = 55.0f;
constexpr float BesideDistance = 12.0f;

class GameDemoMinimapTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
    }
    void TearDown() override {
        SetSpritePaintLog(nullptr);
        DemoGameTest::TearDown();
    }
    // The paint of the frame by the sprite that paints the minimap's fixed frame, or null.
    const SpritePaint* Painted(int32_t frame) const {
        const Sprite* hud = nullptr;
        for (const SpritePaint& p : paints)
            if (p.frame == FixedFrame) hud = p.sprite;
        for (const SpritePaint& p : paints)
            if (hud && p.sprite == hud && p.frame == frame) return &p;
        return nullptr;
    }
    static float Distance(const SpritePaint& a, const SpritePaint& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    GlTestBed gl{Width, Height};
    std::vector<SpritePaint> paints;
};

TEST_F(GameDemoMinimapTest, ThePlayersArrowHasTheHorsesIconBesideItAndTheQuestsGoalInTheDisc) {
    game = &bed.Start(true);
    GameStateStack::ChangeState(new GS_Continue());
    for (int frames = 0; frames < MaxFrames && !GS_GamePlay::GetInstance(); ++frames) Frame();
    ASSERT_NE(GS_GamePlay::GetInstance(), nullptr);
    Frame();
    SetSpritePaintLog(&paints);
    Frame();
    const SpritePaint* fixed = Painted(FixedFrame);
    const SpritePaint* arrow = Painted(PlayerArrowFrame);
    const SpritePaint* horse = Painted(Minimap::VehicleFrame);
    const SpritePaint* goal = Painted(Minimap::QuestStepFrame);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(horse, nullptr) << "the saddled horse stands beside the player";
    ASSERT_NE(goal, nullptr) << "the opening quest's step leads to the sheriff's office";
    EXPECT_LT(Distance(*arrow, *fixed), 1.0f) << "the arrow stands at the disc's centre";
    EXPECT_LT(Distance(*horse, *arrow), BesideDistance);
    EXPECT_GT(Distance(*goal, *arrow), BesideDistance);
    EXPECT_LT(Distance(*goal, *arrow), DiscRadius);
}

} // namespace
