#pragma once
// The locomotion tests' NPC (AICharacterMoveNpc.h) with the collision level pieces of the
// ground tests, and a run of a move action to its end.
#include "tests/game/ai/AICharacterMoveNpc.h"
#include "tests/game/characters/ActorGroundFixture.h"

#include <gtest/gtest.h>

namespace move_fixture {

// Runs the move action and moves, frame by frame, until it finishes (true) or 40 frames have
// passed; the action plays movingState until it finishes.
inline bool RunAction(MoveNpc& npc, const char* movingState, float step = 0.2f) {
    for (int frame = 0; frame < 40; ++frame) {
        npc.UpdateMoveAction();
        if (npc.moveActionDone) return true;
        EXPECT_STREQ(npc.StateName(), movingState);
        npc.Move(step);
    }
    return false;
}

} // namespace move_fixture
