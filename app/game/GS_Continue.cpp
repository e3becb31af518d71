#include "app/game/GS_Continue.h"

void GS_Continue::Update() {
    // From the third update on, the loader of the last level replaces this state; until the
    // level loader exists the state keeps waiting here.
    if (updateCount < 2) ++updateCount;
}
