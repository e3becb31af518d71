// The World tells the game's screens what leaves it, through the game's world environment: an
// object the destroy queue takes in the World's frame leaves the minimap, and the level's end
// takes the minimap with it.
#include "app/game/GameStateStack.h"
#include "gui/hud/Minimap.h"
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

bool InWorld(const Entity* object) {
    const World* world = World::GetInstance();
    return std::find(world->entities.begin(), world->entities.end(), object) !=
           world->entities.end();
}

using GameWorldEnvironmentTest = DemoGameplayTest;

TEST_F(GameWorldEnvironmentTest, AnObjectTheWorldsFrameDestroysLeavesTheMinimap) {
    Frame();
    Minimap* minimap = Minimap::GetInstance();
    ASSERT_NE(minimap, nullptr);
    // A plain level object with an icon of this step; the destroy queue takes it once hidden.
    World* world = World::GetInstance();
    Entity* crate = world->CreateObject(nullptr);
    world->entities.Add(crate);
    minimap->AddIcon(*player->GetPosition(), *player->GetPosition(), Minimap::QuestStepFrame,
                     crate);
    crate->SetVisible(false);
    world->QueueDestroy(crate);
    // With a message on the HUD the World runs its frame and the minimap keeps its icons.
    gameplay->SetHudMode(GS_GamePlay::HudMessage);
    ASSERT_TRUE(OnMinimap(crate));
    Frame();
    EXPECT_FALSE(InWorld(crate)) << "the destroy queue takes a hidden object at once";
    EXPECT_FALSE(OnMinimap(crate));
}

TEST_F(GameWorldEnvironmentTest, TheMinimapGoesWithTheWorld) {
    Frame();
    ASSERT_NE(Minimap::GetInstance(), nullptr);
    GameStateStack::DestroyAll();
    EXPECT_EQ(World::GetInstance(), nullptr);
    EXPECT_EQ(Minimap::GetInstance(), nullptr);
}

} // namespace
