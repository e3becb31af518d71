#include "app/android/ScaledTouch.h"

#include "app/android/Glue.h"
#include "app/game/TouchSpace.h"
#include "gui/TouchManager.h"
#include "platform/VirtualResolution.h"

namespace {
enum class Kind { Move, Down, Up };

void Forward(Kind kind, int x, int y, int pointer) {
    GlueAppHold app; // keeps the game and its touch manager alive until the push is done
    if (!app) return;
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    const int scaledX = int(float(x) / float(TouchScale(GetVirtualWidth())));
    switch (kind) {
    case Kind::Move:
        touches->PushTouchMove(pointer, scaledX, y);
        break;
    case Kind::Down:
        touches->PushTouchDown(pointer, scaledX, y);
        break;
    case Kind::Up:
        touches->PushTouchUp(pointer, scaledX, y);
        break;
    }
}
} // namespace

void ScaledTouchMove(int x, int y, int pointer) {
    Forward(Kind::Move, x, y, pointer);
}

void ScaledTouchDown(int x, int y, int pointer) {
    Forward(Kind::Down, x, y, pointer);
}

void ScaledTouchUp(int x, int y, int pointer) {
    Forward(Kind::Up, x, y, pointer);
}

// Called on the game thread, where the touch manager lives as long as the game.
void ClearGameTouches() {
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
}
