// The routes the game rules set reach the HUD's minimap through the map routes, in play on the
// demo level: a race started over two of the town's road nodes is the minimap's race, its
// countdown's end makes its course the map route, and its end takes both away.
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceDef.h"
#include "gui/hud/Minimap.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <gtest/gtest.h>

namespace {

// Frames enough for the race's countdown at the game's step.
constexpr int CountdownFrames = 400;

class GameplayMapRoutesTest : public DemoGameplayTest {};

TEST_F(GameplayMapRoutesTest, ARacesRouteReachesTheMinimapAndItsEndClearsIt) {
    Frame();
    Minimap* minimap = Minimap::GetInstance();
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(MapRoutes::GetInstance(), minimap) << "the HUD's minimap keeps the routes";
    EXPECT_TRUE(minimap->questRouteActive) << "the opening quest's route shows";

    const PathNetwork* roads = World::GetInstance()->GetRoadNetwork();
    ASSERT_NE(roads, nullptr);
    ASSERT_GE(roads->GetNodes().size(), 2u);
    RaceDef race;
    race.circuitPoints = {roads->GetNodes()[0], roads->GetNodes()[1]};
    race.BuildCourse();
    ASSERT_GE(race.path.size(), 2u);
    race.StartRace();
    ASSERT_TRUE(race.isRunning);
    EXPECT_EQ(minimap->race, &race);

    for (int frames = 0; frames < CountdownFrames && race.countdownMs > 999; ++frames) Frame();
    ASSERT_LE(race.countdownMs, 999) << "the countdown ran out in play";
    Frame();
    EXPECT_EQ(minimap->mapRoute.points.size(), race.path.size()) << "the course is the map route";
    EXPECT_EQ(minimap->mapRoute.polar.size(), race.path.size());

    race.EndRace();
    EXPECT_EQ(minimap->race, nullptr);
    EXPECT_TRUE(minimap->mapRoute.points.empty());
    Frame();
    EXPECT_TRUE(minimap->mapRoute.points.empty());
}

} // namespace
