// The player on the built level, at rest with his weapon drawn and at low health: the demo's
// definitions name no draw, idle or warning sound, so none plays, and no nameless sound reaches
// the sound manager (which would report it missing).
#include "game/quests/Inventory.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr float LowHealthShare = 0.1f;

using GameDemoNamelessSoundTest = DemoGameplayTest;

TEST_F(GameDemoNamelessSoundTest, NeitherTheDrawnWeaponNorThePlayerAtRestAsksForANamelessSound) {
    ASSERT_NE(SoundManager::GetInstance(), nullptr);
    PlayedSounds played(*SoundManager::GetInstance());
    Frames(100);
    EXPECT_EQ(std::count(played.Labels().begin(), played.Labels().end(), std::string()), 0);
}

// At low health the quick-buy offer of the tonic warns him, but his definition names no warning
// sound: none is asked for.
TEST_F(GameDemoNamelessSoundTest, TheLowHealthWarningWithoutASoundAsksForNone) {
    PassTheStartScene();
    Frames(60);
    PlayedSounds played(*SoundManager::GetInstance());
    player->health = player->maxHealth * LowHealthShare;
    Frames(100);
    ASSERT_NE(Inventory::GetInstance()->GetPendingItem(), nullptr) << "the offer warns him";
    EXPECT_EQ(std::count(played.Labels().begin(), played.Labels().end(), std::string()), 0);
}

} // namespace
