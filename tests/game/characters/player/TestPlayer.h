#pragma once
// The player of the player tests, with its two bodies in the level's world.
#include "game/characters/Player.h"
#include "tests/game/characters/ActorGroundWalker.h"

class TestPlayer : public Player {
public:
    TestPlayer() {
        EnsureTransform();
        ground_fixture::GiveGroundBodies(*this);
    }
    ~TestPlayer() override { ground_fixture::RemoveGroundBodies(*this); }
};
