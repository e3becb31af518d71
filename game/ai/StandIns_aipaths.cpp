// Stand-in for the driving set-up that the route and race driving brings; it only enters the
// follow-points state.
#include "game/ai/NpcAiController.h"

void NpcAiController::StartFollowPoints() {
    SetState(StateFollowPoints);
}
