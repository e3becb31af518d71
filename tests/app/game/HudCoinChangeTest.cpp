// The coin change that the inventory hands the HUD, over the demo level: "+N" or "-N" under the
// coins counter for two seconds of play; a gain rises and fades, a spend holds half a second,
// then sinks and fades.
#include "game/characters/PlayerController.h"
#include "game/quests/Inventory.h"
#include "gui/TextRenderer.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int32_t CoinsYellow = 6;

class HudCoinChangeTest : public DemoGameplayTest {
protected:
    void Play(int32_t ms) {
        for (int32_t t = 0; t < ms; t += Game::NominalStepMs) Frame();
    }
};

TEST_F(HudCoinChangeTest, AGainRisesAndFadesForTwoSeconds) {
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_NE(inventory, nullptr);
    Frame();
    ASSERT_TRUE(inventory->AddMoney(25, Inventory::Coins));
    const auto first = DrawnInNextFrame("+25");
    ASSERT_TRUE(first.has_value()) << "drawn in the next frame";
    EXPECT_EQ(first->colour, CoinsYellow);
    Play(PlayerController::CoinChangeShownMs / 2);
    const auto halfway = DrawnInNextFrame("+25");
    ASSERT_TRUE(halfway.has_value());
    EXPECT_LT(halfway->y, first->y) << "it rises";
    EXPECT_LT(halfway->alpha, first->alpha) << "and fades";
    EXPECT_EQ(halfway->x, first->x);
    Play(PlayerController::CoinChangeShownMs);
    EXPECT_FALSE(DrawnInNextFrame("+25").has_value()) << "gone after two seconds";

    // Cash is no coin change.
    ASSERT_TRUE(inventory->AddMoney(3, Inventory::Cash));
    EXPECT_FALSE(DrawnInNextFrame("+3").has_value());
}

TEST_F(HudCoinChangeTest, ASpendHoldsThenSinksAndFades) {
    Inventory* inventory = Inventory::GetInstance();
    ASSERT_TRUE(inventory->AddMoney(50, Inventory::Coins));
    Play(PlayerController::CoinChangeShownMs);
    ASSERT_TRUE(inventory->AddMoney(-10, Inventory::Coins));
    const auto first = DrawnInNextFrame("-10");
    ASSERT_TRUE(first.has_value());
    Play(PlayerController::CoinChangeHoldMs / 2);
    const auto held = DrawnInNextFrame("-10");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->y, first->y) << "still during its hold";
    EXPECT_EQ(held->alpha, first->alpha);
    Play(PlayerController::CoinChangeShownMs / 2);
    const auto sinking = DrawnInNextFrame("-10");
    ASSERT_TRUE(sinking.has_value());
    EXPECT_GT(sinking->y, first->y) << "it sinks";
    EXPECT_LT(sinking->alpha, first->alpha);
    // A refused spend changes nothing on the HUD.
    Play(PlayerController::CoinChangeShownMs);
    EXPECT_FALSE(inventory->AddMoney(-1000000, Inventory::Coins));
    EXPECT_FALSE(DrawnInNextFrame("-1000000").has_value());
}

} // namespace
