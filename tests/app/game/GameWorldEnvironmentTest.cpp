// The World tells the game's screens what leaves it, through the game's world environment: an
// object the destroy queue takes in the World's frame leaves the minimap, and the level's end
// takes the minimap with it.
#include "app/game/GameStateStack.h"
#include "gui/Minimap.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "world/World.h"

#include <algorithm>

namespace {

bool OnMinimap(const Entity* object) {
    const Minimap* minimap = Minimap::GetInstance();
    const auto first = minimap->icons.begin();
    return std::any_of(first, first + minimap->iconCount, [object](const MinimapIconEntry& icon) {
        return icon.owner == object || icon.painter == object;
    });
}

// The owner of this step's first vehicle icon, or null.
Entity* FirstVehicleOnMinimap() {
    const Minimap* minimap = Minimap::GetInstance();
    for (int32_t i = 0; i < minimap->iconCount; ++i)
        if (minimap->icons[size_t(i)].iconFrame == Minimap::VehicleFrame)
            return minimap->icons[size_t(i)].owner;
    return nullptr;
}

bool InWorld(const Entity* object) {
    const World* world = World::GetInstance();
    return std::find(world->entities.begin(), world->entities.end(), object) !=
           world->entities.end();
}

using GameWorldEnvironmentTest = DemoGameplayTest;

TEST_F(GameWorldEnvironmentTest, AnObjectTheWorldsFrameDestroysLeavesTheMinimap) {
    Frame();
    ASSERT_NE(Minimap::GetInstance(), nullptr);
    Entity* horse = FirstVehicleOnMinimap();
    ASSERT_NE(horse, nullptr) << "the saddled horse stands beside the player";
    // With a message on the HUD the World runs its frame and the minimap keeps its icons.
    gameplay->SetHudMode(GS_GamePlay::HudMessage);
    horse->SetVisible(false);
    World::GetInstance()->QueueDestroy(horse);
    ASSERT_TRUE(OnMinimap(horse));
    Frame();
    EXPECT_FALSE(InWorld(horse)) << "the destroy queue takes a hidden object at once";
    EXPECT_FALSE(OnMinimap(horse));
}

TEST_F(GameWorldEnvironmentTest, TheMinimapGoesWithTheWorld) {
    Frame();
    ASSERT_NE(Minimap::GetInstance(), nullptr);
    GameStateStack::DestroyAll();
    EXPECT_EQ(World::GetInstance(), nullptr);
    EXPECT_EQ(Minimap::GetInstance(), nullptr);
}

} // namespace
