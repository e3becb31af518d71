// The street race over the built first level, driven by Game frames: riding into its line west
// of the bridge starts it from the line's script; the field of two town riders lines up on its
// grid, the countdown runs with its figure and sounds, the riders set off along the road and up
// the main street, and the race HUD lists them. A player who keeps to the course ahead of them
// wins, and the win's script pays him and ends the race; one who stays behind loses it and the
// line opens again.
#include "game/ai/Npc.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/objects/RaceDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

const Vec3 AtTheLine{-50.0f, 10.0f, 0.0f};
constexpr int32_t HudWidth = 480, HudHeight = 320;
// The on-foot HUD's horse call button, in HUD units.
constexpr int HorseCallX = 450, HorseCallY = 295;
// The win's purse in coins.
constexpr int32_t PurseCoins = 25;
constexpr int CountdownFrames = 80;
constexpr int RaceFrames = 1500;

class GameDemoRaceTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        race = dynamic_cast<RaceDef*>(Named("StreetRace"));
        horse = dynamic_cast<Vehicle*>(Named("Horse"));
        ASSERT_TRUE(race && horse);
        player->health = player->maxHealth = 1000.0f; // no fall, no quick-buy prompt
    }
    // The player in the saddle of his horse, standing at the place.
    void RideTo(const Vec3& at) {
        if (!player->IsRiding()) player->Mount(horse);
        ASSERT_TRUE(player->IsRiding());
        player->SetMountPosition(at);
        horse->Stop();
    }
    static int Count(const std::vector<std::string>& labels, const char* label) {
        return int(std::count(labels.begin(), labels.end(), std::string(label)));
    }
    bool Controls() const {
        const PlayerController* controller = PlayerController::GetInstance();
        return controller && controller->enabled;
    }
    // Into the line, and through the countdown to the start.
    void StartAtTheLine() {
        RideTo(AtTheLine);
        for (int i = 0; i < 5 && !race->isRunning; ++i) Frame();
        ASSERT_TRUE(race->isRunning) << "the line's script starts the race";
        for (int i = 0; i < CountdownFrames && race->countdownMs > 999; ++i) Frame();
        ASSERT_LE(race->countdownMs, 999);
    }

    // Whether the next frame draws a line that names one of the town's riders.
    bool DrawsANameOfTheField() {
        TextRenderer* texts = TextRenderer::GetInstance();
        texts->ClearDrawnTexts();
        Frame();
        for (const auto& line : texts->GetDrawnTexts())
            if (line.text.find("Jake") != std::string::npos ||
                line.text.find("Molly") != std::string::npos)
                return true;
        return false;
    }

    RaceDef* race = nullptr;
    Vehicle* horse = nullptr;
};

} // namespace

// The course runs from the line's node along the road over the bridge's end and the crossing,
// then up the main street to its north end, every point with a width; the race is idle.
TEST_F(GameDemoRaceTest, TheCourseRunsAlongTheRoadAndUpTheStreet) {
    EXPECT_FALSE(race->isRunning);
    const std::vector<Vec3>& course = race->GetPath();
    ASSERT_EQ(course.size(), 4u);
    const Vec3 expected[] = {{-46, 10, 0}, {-30, 10, 0}, {0, 10, 0}, {0, 30, 0}};
    for (size_t i = 0; i < course.size(); ++i) {
        EXPECT_NEAR(course[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(course[i].y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(race->pathWidths.size(), course.size());
    EXPECT_FLOAT_EQ(race->pathWidths.front(), 5.0f);
    EXPECT_EQ(race->racerTemplates.size(), 2u);
}

// Riding into the line: the grid, the player held and his controls off, the countdown's three
// beats and its figure, then the start sound, the riders on their way and the standings shown.
TEST_F(GameDemoRaceTest, TheLineStartsTheCountdownAndTheFieldSetsOff) {
    std::optional<PlayedSounds> played;
    played.emplace(*SoundManager::GetInstance());
    RideTo(AtTheLine);
    for (int i = 0; i < 5 && !race->isRunning; ++i) Frame();
    ASSERT_TRUE(race->isRunning);
    ASSERT_EQ(race->racers.size(), 2u);
    for (const RaceDef::Racer& r : race->racers) {
        ASSERT_TRUE(r.rider && r.mount);
        EXPECT_EQ(r.rider->ridden, r.mount) << "each rider on his own horse";
        EXPECT_LT(std::fabs(r.mount->GetPosition()->x - -46.0f), 5.0f) << "on the grid";
    }
    EXPECT_NE(race->racers[0].rider->nameTextId, race->racers[1].rider->nameTextId);
    EXPECT_FALSE(Controls()) << "held on the grid";
    EXPECT_FALSE(Named("RaceStartLine")->IsEnabled()) << "the line is shut while racing";

    std::optional<TextRenderer::DrawnText> figure;
    for (int i = 0; i < 20 && !figure; ++i) figure = DrawnInNextFrame("3");
    ASSERT_TRUE(figure) << "the countdown's figure";
    // In the middle of the screen (480 x 320 HUD units), above the rider.
    EXPECT_EQ(figure->x, HudWidth / 2);
    EXPECT_GT(figure->y, HudHeight / 4);
    EXPECT_LT(figure->y, HudHeight / 2);
    bool go = false, ranks = false;
    for (int i = 0; i < CountdownFrames + 30; ++i) {
        go |= DrawnInNextFrame("Go!").has_value();
        if (race->countdownMs <= 0) ranks |= DrawsANameOfTheField();
    }
    EXPECT_EQ(Count(played->Labels(), "sfx_ui_race_countdown"), 3);
    EXPECT_EQ(Count(played->Labels(), "sfx_ui_race_start"), 1);
    EXPECT_TRUE(go) << "the start text in the last second";
    EXPECT_EQ(race->GetRacerCount(), 2);
    EXPECT_TRUE(Controls());
    EXPECT_TRUE(ranks) << "the standings list the riders";

    // The riders ride: each leaves the grid eastward along the road.
    const float startX = race->racers[0].mount->GetPosition()->x;
    Frames(150);
    EXPECT_GT(race->racers[0].mount->GetPosition()->x, startX + 5.0f);
    EXPECT_GT(race->racers[0].rider->pathIndex, 2);
}

// The player keeps ahead along the course: he arrives first, the win's script shows its message,
// pays experience, coins and a gold pouch, ends the race, which lets the riders go, and saves.
TEST_F(GameDemoRaceTest, ArrivingFirstWinsThePurse) {
    const ItemDef* pouch = dynamic_cast<ItemDef*>(Named("GoldPouch"));
    ASSERT_NE(pouch, nullptr);
    Inventory* inventory = Inventory::GetInstance();
    const int32_t pouches = inventory->GetItemCount(pouch);
    const int32_t coins = inventory->GetCoins();
    const int32_t experience = player->experience;
    // The greeting dialog gone, the win's message has the screen.
    PassTheStartScene();
    Frames(60);
    StartAtTheLine();
    const std::vector<Vec3> course = race->GetPath();
    // A step of one unit a frame along each leg, ahead of the field.
    for (size_t leg = 1; leg < course.size() && race->isRunning; ++leg) {
        const Vec3 from = course[leg - 1], to = course[leg];
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        for (float t = 0.0f; t <= length && race->isRunning; t += 1.0f) {
            const float s = t / length;
            RideTo({from.x + s * (to.x - from.x), from.y + s * (to.y - from.y), 0.0f});
            Frame();
        }
    }
    for (int i = 0; i < 5 && race->isRunning; ++i) Frame();
    EXPECT_FALSE(race->isRunning) << "the win's script ended the race";
    EXPECT_TRUE(race->racers.empty());
    EXPECT_EQ(inventory->GetItemCount(pouch), pouches + 1);
    EXPECT_EQ(inventory->GetCoins(), coins + PurseCoins);
    EXPECT_NE(player->experience, experience) << "paid in experience";
    EXPECT_EQ(gameplay->GetMessageText(), "You won the street race!");
    EXPECT_TRUE(Controls());

    // The win's save keeps the purse for the next start.
    Frames(5);
    Restart();
    ASSERT_GT(RunToPlay(), 0);
    pouch = dynamic_cast<ItemDef*>(Named("GoldPouch"));
    inventory = Inventory::GetInstance();
    ASSERT_TRUE(pouch && inventory);
    EXPECT_EQ(inventory->GetItemCount(pouch), pouches + 1);
    EXPECT_EQ(inventory->GetCoins(), coins + PurseCoins);
}

// On the street after the start scene, the HUD's horse call button brings the horse under the
// player, who ends its quick mount in the saddle.
TEST_F(GameDemoRaceTest, TheHorseCallButtonPutsThePlayerInTheSaddle) {
    PassTheStartScene();
    Frames(60);
    ASSERT_FALSE(player->IsRiding());
    Tap(HorseCallX, HorseCallY);
    Frames(60);
    ASSERT_TRUE(player->IsRiding()) << "the call mounts the player on the spot";
    const auto* called = dynamic_cast<const Vehicle*>(player->ridden);
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->driver, player) << "in the saddle once the call's mount is over";
}

// A player who stays at the line loses once a rider has arrived: the loss's script ends the
// race and opens the line again, and riding into it starts a new race.
TEST_F(GameDemoRaceTest, TheFieldArrivingFirstLosesItAndTheLineOpensAgain) {
    StartAtTheLine();
    int frames = 0;
    for (; frames < RaceFrames && race->isRunning; ++frames) Frame();
    ASSERT_FALSE(race->isRunning) << "a rider arrived within " << frames << " frames";
    EXPECT_TRUE(race->racers.empty());
    EXPECT_TRUE(Named("RaceStartLine")->IsEnabled());
    RideTo({-40.0f, 10.0f, 0.0f});
    Frames(5);
    RideTo(AtTheLine);
    for (int i = 0; i < 5 && !race->isRunning; ++i) Frame();
    EXPECT_TRUE(race->isRunning) << "a second race";
}
