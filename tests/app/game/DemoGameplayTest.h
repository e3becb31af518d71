#pragma once
// The demo game run into play, with the gameplay state and the player at hand.
#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "tests/app/game/DemoGameTest.h"
#include "world/World.h"

#include <gtest/gtest.h>

class DemoGameplayTest : public DemoGameTest {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(RunToPlay(), 0);
        gameplay = GS_GamePlay::GetInstance();
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        ASSERT_NE(player, nullptr);
    }

    GS_GamePlay* gameplay = nullptr;
    Player* player = nullptr;
};
