// The player at rest on the built level, his weapon drawn: the demo's definitions name neither
// a draw sound nor an idle sound, so neither plays, and no nameless sound reaches the sound
// manager (which would report it missing).
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using GameDemoNamelessSoundTest = DemoGameplayTest;

TEST_F(GameDemoNamelessSoundTest, NeitherTheDrawnWeaponNorThePlayerAtRestAsksForANamelessSound) {
    ASSERT_NE(SoundManager::GetInstance(), nullptr);
    PlayedSounds played(*SoundManager::GetInstance());
    Frames(100);
    EXPECT_EQ(std::count(played.Labels().begin(), played.Labels().end(), std::string()), 0);
}

} // namespace
