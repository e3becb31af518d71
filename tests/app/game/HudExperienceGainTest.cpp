// The experience gain that the player's progress hands the HUD, over the demo level: "+N XP"
// beside the experience bar for two seconds of play, rising and fading as it goes.
#include "game/characters/PlayerController.h"
#include "gui/AnimatedGauge.h"
#include "gui/TextRenderer.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int32_t ShownMs = 2000;
constexpr int32_t BarYellow = 6;

using HudExperienceGainTest = DemoGameplayTest;

TEST_F(HudExperienceGainTest, AGainShowsBesideTheBarRisingAndFadingForTwoSeconds) {
    const PlayerController* controller = PlayerController::GetInstance();
    ASSERT_NE(controller, nullptr);
    Frame();
    player->AddExperience(30, false);
    const auto first = DrawnInNextFrame("+30 XP");
    ASSERT_TRUE(first.has_value()) << "drawn in the next frame";
    const AnimatedGauge& bar = controller->experienceGauge;
    EXPECT_GT(first->x, bar.x + bar.width) << "right of the bar";
    EXPECT_EQ(first->colour, BarYellow);
    EXPECT_EQ(first->font, AnimatedGauge::LabelFont);

    for (int32_t ms = 2 * Game::NominalStepMs; ms < ShownMs / 2; ms += Game::NominalStepMs) Frame();
    const auto halfway = DrawnInNextFrame("+30 XP");
    ASSERT_TRUE(halfway.has_value());
    EXPECT_LT(halfway->y, first->y) << "it rises";
    EXPECT_LT(halfway->alpha, first->alpha) << "and fades";
    EXPECT_EQ(halfway->x, first->x);

    // A second gain takes its place and starts again.
    player->AddExperience(5, false);
    const auto second = DrawnInNextFrame("+5 XP");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->y, first->y);

    for (int32_t ms = 0; ms < ShownMs; ms += Game::NominalStepMs) Frame();
    EXPECT_FALSE(DrawnInNextFrame("+5 XP").has_value()) << "gone after two seconds";
    EXPECT_EQ(controller->xpGainElapsedMs, controller->xpGainDisplayMs);
}

} // namespace
